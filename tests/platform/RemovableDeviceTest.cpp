/*
 * Checks the lookup of removable disks against a small sysfs tree built in a sandbox, so the disks
 * of the machine do not matter. fakeSysfs() returns the root of that tree, and the sandbox has to
 * outlive the lookups made in it.
 */
#include "platform/RemovableDevice.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using velmora::platform::isRemovableBlockDevice;

namespace {

// A small sysfs: an USB stick sdb with partition sdb1, a fixed disk sda with sda1, and nvme0n1.
QString fakeSysfs(const velmora::test::Sandbox& sandbox) {
    const QString sys = sandbox.makeDir("sys");
    const struct {
        const char* device;
        const char* removable; // nullptr for a partition
        const char* dev;
    } nodes[] = {{"devices/pci/usb1/block/sdb", "1\n", "8:16"},
                 {"devices/pci/usb1/block/sdb/sdb1", nullptr, "8:17"},
                 {"devices/pci/ata1/block/sda", "0\n", "8:0"},
                 {"devices/pci/ata1/block/sda/sda1", nullptr, "8:1"},
                 {"devices/virtual/block/nvme0n1", "0\n", "259:0"}};
    QDir().mkpath(sys + "/dev/block");
    for (const auto& n : nodes) {
        const QString dir = sandbox.makeDir(QString("sys/") + n.device);
        if (n.removable)
            sandbox.writeFile(dir + "/removable", n.removable);
        else
            sandbox.writeFile(dir + "/partition", "1\n");
        // The number links to the folder of the device, as in the real sysfs. That of sdb1 lies
        // inside that of sdb and has no removable file, so 8:17 can get its answer only from the
        // disk above it.
        QFile::link(dir, sys + "/dev/block/" + n.dev);
    }
    return sys;
}

} // namespace

TEST(RemovableDevice, SysfsRemovableFlagOfTheDiskDecides) {
    velmora::test::Sandbox sandbox;
    const QString sys = fakeSysfs(sandbox);
    const struct {
        unsigned major, minor;
        // 0:42 has no link in the tree and has to count as not removable.
        bool removable;
    } cases[] = {{8, 16, true}, {8, 17, true},   {8, 0, false},
                 {8, 1, false}, {259, 0, false}, {0, 42, false}};
    for (const auto& c : cases)
        EXPECT_EQ(isRemovableBlockDevice(c.major, c.minor, sys), c.removable)
            << c.major << ':' << c.minor;
}

TEST(RemovableDevice, PathOnNoBlockDeviceIsNotRemovable) {
    velmora::test::Sandbox sandbox;
    // /proc is a virtual file system with no block device behind it.
    EXPECT_FALSE(velmora::platform::isOnRemovableDevice("/proc/self", fakeSysfs(sandbox)));
    EXPECT_FALSE(velmora::platform::isOnRemovableDevice("/no/such/path"));
}

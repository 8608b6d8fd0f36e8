#pragma once

#include "platform/NativeHandle.h"

#include <QByteArray>
#include <QVector>
#include <QtGlobal>

#include <functional>

namespace velmora::platform {

// What a path names, without following a symbolic link in its last component.
enum class PathKind { Missing, Folder, Link, Other };
PathKind pathKind(const QByteArray& path);

// The mounted file system an open file lies on: its device and the kernel's mount ID, so that a
// bind mount of a folder of the same device counts as a file system of its own too. On Windows
// the device is the volume's serial number.
struct MountIdentity {
    quint64 device = 0;
    quint64 mount = 0; // 0 where the kernel does not tell
    bool operator==(const MountIdentity&) const = default;
};
MountIdentity mountOf(NativeHandle fd);
// Lets a test stand a folder in for a mount point without mounting anything: the probe answers
// in place of mountOf. An empty probe restores the real one.
using MountProbe = std::function<MountIdentity(NativeHandle fd)>;
void setMountProbe(MountProbe probe);

struct FolderEntry {
    QByteArray name;       // exactly as the file system spells it (not always valid UTF-8)
    bool isFolder = false; // a real folder; a link to a folder is not one
};

// A folder opened for clearing. The last component of its path is never followed when it is a
// symbolic link (or, on Windows, a junction: the open fails), and everything below it is reached
// through the open folder, so a link inside can only ever be removed as a link, never followed.
// Deleting never crosses into another mounted file system (as rm --one-file-system): a folder
// mounted below keeps its contents, and what holds it cannot be removed.
class FolderHandle {
public:
    enum LastComponent { NoFollow, FollowLink };
    explicit FolderHandle(const QByteArray& path, LastComponent last = NoFollow);
    ~FolderHandle();
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // True when the folder is the root of a file system mounted on the folder above it.
    bool isMountRoot() const;

    // The entries of the folder in directory order ("." and ".." left out); false when the
    // folder could not be read to the end.
    bool entries(QVector<FolderEntry>* list) const;
    // True when the folder holds an entry of that name.
    bool contains(const QByteArray& name) const;
    // Deletes a file or a symbolic link of the folder; a folder is refused.
    bool removeFile(const QByteArray& name) const;
    // Deletes a subfolder with all its contents: files and links inside are deleted (a failure
    // is passed over), subfolders the same way, then the subfolder itself. A link or file of
    // that name is deleted as it is. A subfolder on another file system than this folder, at
    // any depth, is left whole. True when the entry is gone.
    bool removeTree(const QByteArray& name) const;

private:
    NativeHandle fd_ = -1;
};

// Deletes a folder with all its contents (see FolderHandle::removeTree); a symbolic link in
// place of the folder is deleted as a link, and a folder that is a mount point is left alone.
// True when the folder itself is gone.
bool removeFolderTree(const QByteArray& path);

} // namespace velmora::platform

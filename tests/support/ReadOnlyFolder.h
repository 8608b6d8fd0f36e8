#pragma once

#include <QString>

namespace velmora::test {

// Makes a folder refuse new files for as long as the object lives, even for root (who ignores
// mode bits): the mode drops to 0555 and, where the file system allows it, the folder is marked
// immutable. active() tells whether the folder really refuses writes here.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool active() const { return active_; }

private:
    bool setImmutable(bool on);

    QString folder_;
    bool immutable_ = false;
    bool active_ = false;
};

} // namespace velmora::test

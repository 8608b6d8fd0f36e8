#pragma once

#include <QByteArray>
#include <QVector>

namespace velmora::platform {

// What a path names, without following a symbolic link in its last component.
enum class PathKind { Missing, Folder, Link, Other };
PathKind pathKind(const QByteArray& path);

struct FolderEntry {
    QByteArray name;       // exactly as the file system spells it (not always valid UTF-8)
    bool isFolder = false; // a real folder; a link to a folder is not one
};

// A folder opened for clearing. The last component of its path is never followed when it is a
// symbolic link (the open fails), and everything below it is reached relative to the open
// folder, so a link inside can only ever be removed as a link, never followed.
class FolderHandle {
public:
    enum LastComponent { NoFollow, FollowLink };
    explicit FolderHandle(const QByteArray& path, LastComponent last = NoFollow);
    ~FolderHandle();
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;

    bool isOpen() const { return fd_ >= 0; }

    // The entries of the folder in directory order ("." and ".." left out); false when the
    // folder could not be read to the end.
    bool entries(QVector<FolderEntry>* list) const;
    // True when the folder holds an entry of that name.
    bool contains(const QByteArray& name) const;
    // Deletes a file or a symbolic link of the folder; a folder is refused.
    bool removeFile(const QByteArray& name) const;
    // Deletes a subfolder with all its contents: files and links inside are deleted (a failure
    // is passed over), subfolders the same way, then the subfolder itself. A link or file of
    // that name is deleted as it is. True when the entry is gone.
    bool removeTree(const QByteArray& name) const;

private:
    int fd_ = -1;
};

// Deletes a folder with all its contents (see FolderHandle::removeTree); a symbolic link in
// place of the folder is deleted as a link. True when the folder itself is gone.
bool removeFolderTree(const QByteArray& path);

} // namespace velmora::platform

#pragma once

#include "Immutable.h"

#include <QString>

#include <memory>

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
    QString folder_;
    std::unique_ptr<Immutable> immutable_;
    bool active_ = false;
};

} // namespace velmora::test

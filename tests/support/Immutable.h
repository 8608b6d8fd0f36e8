#pragma once

#include <QString>
#include <QtGlobal>

namespace velmora::test {

// Marks a file or folder immutable for as long as the object lives, so nobody, root included,
// can delete or rename it (or, for a folder, change what it holds). active() tells whether the
// file system and the user allow the mark here; a test that needs it skips otherwise. On Windows
// the object holds the file open without letting others delete it, as a program that has it in
// use would; a folder's contents stay open to change there.
class Immutable {
public:
    explicit Immutable(const QString& path);
    ~Immutable();
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;

    bool active() const { return active_; }

private:
    bool set(bool on);

    QString path_;
    bool active_ = false;
#ifdef Q_OS_WIN
    void* handle_ = nullptr; // the handle that holds the file
#endif
};

} // namespace velmora::test

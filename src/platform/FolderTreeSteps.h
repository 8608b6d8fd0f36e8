#pragma once

#include "platform/FileTree.h"
#include "platform/NativeHandle.h"

#include <QByteArray>
#include <QString>

// The steps of measuring a folder tree that each operating system's twin of FileTree provides,
// so that FolderTreeWalk shares out the work the same way everywhere.
namespace velmora::platform::treewalk {

// A folder of a walk, opened by the twin: Linux keeps its descriptor, Windows its path.
struct OpenFolder {
    NativeHandle handle = -1;
    QString path;
};

// Takes an opened subfolder off a walk to be walked by another thread (true: it is taken over);
// false leaves it to the walk itself.
class Handoff {
public:
    virtual bool offer(OpenFolder& folder, int depth) = 0;

protected:
    ~Handoff() = default;
};

// Opens a folder to be measured; false when it cannot be, with total telling whether it exists.
bool openRoot(const QByteArray& nativeFolder, FolderTreeSize& total, OpenFolder* folder);
// Adds up what lies below an opened folder (taken over and closed here) into total.
void walkOpened(OpenFolder& folder, int depth, FolderTreeSize& total, Handoff* handoff);
// The calling thread is done walking for now: what it kept for walks may go.
void walkThreadDone();

} // namespace velmora::platform::treewalk

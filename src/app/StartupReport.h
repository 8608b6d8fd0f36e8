#pragma once

#include <functional>

class QElapsedTimer;
class QWidget;

namespace velmora::gui {

class InfobaseTrees;

// For the start-up benchmark only (bench/StartupBench.cpp): when VELMORA_STARTUP_REPORT is set,
// the program writes a line to its standard output at each step of its start, with the
// milliseconds since main() began:
//   "startup shown <ms>"           the window was shown
//   "startup tree-painted <ms>"    a tree with infobases was painted for the first time
//   "startup trees-filled <ms> <n81> <n82> <n83>"  all three trees are filled (with their node
//                                  counts) and the shown one painted
//   "startup sizes-finished <ms>"  every cache size of the three fills has arrived
// Without the variable nothing is watched. window: the main window; trees: its infobase trees;
// treeFilled: whether the first activation has filled a generation's tree (81, 82, 83).
void reportStartupSteps(QWidget* window, InfobaseTrees* trees, std::function<bool(int)> treeFilled,
                        const QElapsedTimer& sinceMain);

} // namespace velmora::gui

#pragma once

class QElapsedTimer;

namespace velmora::gui {

class TFormMain;

// For the start-up benchmark only (bench/StartupBench.cpp): when VELMORA_STARTUP_REPORT is set,
// the program writes a line to its standard output at each step of its start, with the
// milliseconds since main() began:
//   "startup shown <ms>"           the window was shown
//   "startup tree-painted <ms>"    a tree with infobases was painted for the first time
//   "startup trees-filled <ms> <n81> <n82> <n83>"  all three trees are filled (with their node
//                                  counts) and the shown one painted
//   "startup sizes-finished <ms>"  every cache size of the three fills has arrived
// Without the variable nothing is watched.
void reportStartupSteps(TFormMain* form, const QElapsedTimer& sinceMain);

} // namespace velmora::gui

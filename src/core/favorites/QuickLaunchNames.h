#pragma once

#include <QString>

#include <optional>

namespace velmora::favorites {

// The names and captions of the quick-launch entries of the notification-area menu. A name is an
// entry's identity: "Separator83" for the separator of a generation's block, "V83N0" for the
// first favorite of the 8.3 tree.
QString QuickLaunchSeparatorName(int generation);
QString QuickLaunchItemName(int generation, int position);
// "[83] " + the favorite's name.
QString QuickLaunchCaption(int generation, const QString& name);

// True when a name belongs to the block of a generation: it begins with "V" + code or with
// "Separator" + code.
bool BelongsToQuickLaunchBlock(const QString& name, int generation);
// Whether two names denote the same entry: accelerator marks ("&") are ignored, letter case too.
bool SameQuickLaunchName(const QString& a, const QString& b);

// The favorite's position among the favorites, read from the name from its fifth character on
// ("V83N12" gives 12); none when that is no number.
std::optional<int> QuickLaunchPosition(const QString& name);
// The generation of an entry: its tag, or when the tag is 0 the number in the name's second and
// third characters.
int QuickLaunchGeneration(int tag, const QString& name);

} // namespace velmora::favorites

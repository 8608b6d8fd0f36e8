#pragma once

#include <QDateTime>
#include <functional>

namespace velmora {

// The current local time. Tests replace the source to make stamps and log lines predictable.
QDateTime currentDateTime();
void setClockSource(std::function<QDateTime()> source); // empty restores the system clock

} // namespace velmora

/*
 * Provides a replaceable clock: the installed source gives the time, or the system clock when none
 * is set.
 */
#include "Clock.h"

namespace velmora {

namespace {
std::function<QDateTime()>& source() {
    static std::function<QDateTime()> s;
    return s;
}
} // namespace

QDateTime currentDateTime() {
    return source() ? source()() : QDateTime::currentDateTime();
}

void setClockSource(std::function<QDateTime()> s) {
    source() = std::move(s);
}

} // namespace velmora

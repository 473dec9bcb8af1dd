/*
 * now() returns the fixed moment while it is valid, else the system's current time; useSystemTime
 * invalidates it again.
 */
#include "platform/clock.h"

namespace platform {

namespace {
QDateTime &fixedMoment()
{
    static QDateTime moment;
    return moment;
}
} // namespace

QDateTime Clock::now()
{
    return fixedMoment().isValid() ? fixedMoment() : QDateTime::currentDateTime();
}

void Clock::setFixed(const QDateTime &moment) { fixedMoment() = moment; }
void Clock::useSystemTime() { fixedMoment() = QDateTime(); }

} // namespace platform

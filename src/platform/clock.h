#pragma once

#include <QDate>
#include <QDateTime>

namespace platform {

// "Today" and "now" of the whole program; tests fix them.
class Clock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    static void setFixed(const QDateTime &moment);
    static void useSystemTime();
};

} // namespace platform

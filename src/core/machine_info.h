#pragma once

#include <QString>

// This computer's name and network address as recorded at login. Tests set
// both, like the clock.
class MachineInfo {
public:
    static QString computerName(); // at most 100 characters
    static QString localIp();      // last IPv4 address of this host in dotted form, or empty
    static void setFixed(const QString &computerName, const QString &ip);
    static void useSystem();
};

#pragma once

#include <QString>
#include <QStringList>

// This computer's name and network address as recorded at login. Tests set
// both, like the clock.
class MachineInfo {
public:
    static QString computerName(); // at most 100 characters
    // The last IPv4 address of this computer's network interfaces that are
    // up, in dotted form; the loopback address only when there is no other;
    // empty without any. Never asks a name resolver.
    static QString localIp();
    // The choice localIp makes among the interfaces' addresses (as text).
    static QString pickAddress(const QStringList &addresses);
    static void setFixed(const QString &computerName, const QString &ip);
    static void useSystem();
};

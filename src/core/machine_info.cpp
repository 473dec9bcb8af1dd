#include "core/machine_info.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QSysInfo>
#include <optional>

namespace {
std::optional<std::pair<QString, QString>> &fixed()
{
    static std::optional<std::pair<QString, QString>> value;
    return value;
}
} // namespace

QString MachineInfo::computerName()
{
    if (fixed())
        return fixed()->first;
    return QSysInfo::machineHostName().left(100);
}

QString MachineInfo::localIp()
{
    if (fixed())
        return fixed()->second;
    const QHostInfo host = QHostInfo::fromName(QHostInfo::localHostName());
    QString last;
    for (const QHostAddress &address : host.addresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            last = address.toString();
    return last;
}

void MachineInfo::setFixed(const QString &computerName, const QString &ip) { fixed() = std::make_pair(computerName, ip); }

void MachineInfo::useSystem() { fixed().reset(); }

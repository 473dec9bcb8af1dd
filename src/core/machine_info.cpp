#include "core/machine_info.h"

#include <QNetworkInterface>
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
    // The interfaces' own addresses: asking the resolver for this host's
    // name could keep the login waiting for its time-out.
    QStringList addresses;
    for (const QNetworkInterface &card : QNetworkInterface::allInterfaces()) {
        if (!card.flags().testFlag(QNetworkInterface::IsUp))
            continue;
        for (const QNetworkAddressEntry &entry : card.addressEntries())
            addresses.append(entry.ip().toString());
    }
    return pickAddress(addresses);
}

QString MachineInfo::pickAddress(const QStringList &addresses)
{
    QString last;
    QString lastLoopback;
    for (const QString &text : addresses) {
        const QHostAddress address(text);
        if (address.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        (address.isLoopback() ? lastLoopback : last) = address.toString();
    }
    return last.isEmpty() ? lastLoopback : last;
}

void MachineInfo::setFixed(const QString &computerName, const QString &ip) { fixed() = std::make_pair(computerName, ip); }

void MachineInfo::useSystem() { fixed().reset(); }

/*
 * Reports this computer's name and IPv4 address, either from a pair fixed by setFixed or from the
 * system. useSystem goes back to the system values. The fixed pair lives in one function-local
 * static shared by all calls, so setting it affects every later call until it is reset.
 */
#include "core/machine_info.h"

#include <QSysInfo>
#include <optional>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace {
std::optional<std::pair<QString, QString>> &fixed()
{
    // An empty optional means the system values are used.
    static std::optional<std::pair<QString, QString>> value;
    return value;
}
} // namespace

QString MachineInfo::computerName()
{
    if (fixed())
        return fixed()->first;
    // The host name is cut to 100 characters.
    return QSysInfo::machineHostName().left(100);
}

QString MachineInfo::localIp()
{
    if (fixed())
        return fixed()->second;
    // The interfaces' own addresses: asking the resolver for this host's
    // name could keep the login waiting for its time-out.
    QStringList addresses;
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    for (const ifaddrs *entry = list; entry; entry = entry->ifa_next) {
        // Interfaces without an address, those that are not IPv4 and those that are down are
        // skipped.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !(entry->ifa_flags & IFF_UP))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto *address = reinterpret_cast<const sockaddr_in *>(entry->ifa_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text))
            addresses << QString::fromLatin1(text);
    }
    // The list is freed after the loop; the early return on a getifaddrs failure has nothing to
    // free.
    freeifaddrs(list);
    return pickAddress(addresses);
}

QString MachineInfo::pickAddress(const QStringList &addresses)
{
    QString last;
    QString lastLoopback;
    for (const QString &text : addresses) {
        in_addr address{};
        if (inet_pton(AF_INET, text.toLatin1().constData(), &address) != 1)
            continue; // not an IPv4 address in dotted form
        const bool loopback = (ntohl(address.s_addr) >> 24) == 127;
        (loopback ? lastLoopback : last) = text;
    }
    return last.isEmpty() ? lastLoopback : last;
}

void MachineInfo::setFixed(const QString &computerName, const QString &ip) { fixed() = std::make_pair(computerName, ip); }

void MachineInfo::useSystem() { fixed().reset(); }

#include "core/machine_info.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The address recorded at login comes from the interfaces, the last IPv4 one
// that is not the loopback, which stands in only when there is no other.
TEST(MachineInfo, TheLoginAddressIsTheLastIPv4AddressBesideTheLoopback)
{
    const struct {
        QStringList given;
        const char *expected;
    } cases[] = {
        {{"127.0.0.1", "192.168.1.20", "fe80::1", "10.0.0.7", "::1"}, "10.0.0.7"},
        {{"192.168.1.20", "127.0.0.1"}, "192.168.1.20"},
        {{"127.0.0.1", "::1"}, "127.0.0.1"},
        {{"fe80::1", "2001:db8::5"}, ""},
        {{}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given.join(u' ').toStdString());
        EXPECT_EQ(MachineInfo::pickAddress(c.given), QString::fromLatin1(c.expected));
    }
}

// Without a fixed value the system's own interfaces answer, in dotted form.
TEST(MachineInfo, TheSystemAddressIsDottedOrEmpty)
{
    MachineInfo::useSystem();
    const QString ip = MachineInfo::localIp();
    if (!ip.isEmpty()) {
        EXPECT_TRUE(QRegularExpression("^\\d{1,3}(\\.\\d{1,3}){3}$").match(ip).hasMatch()) << ip.toStdString();
    }
}

} // namespace

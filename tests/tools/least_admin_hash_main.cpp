#include "platform/db/password_hash.h"

#include <cstdio>

// Prints a hash of the empty password made with libsodium's least limits,
// which the server test run writes into the admin row of the template
// database that calvento-mkdb filled with the program's interactive limits:
// every login of a test on the server then costs what it costs on SQLite.
int main()
{
    platform::setPasswordHashCost(platform::PasswordHashCost::LeastForTests);
    std::puts(platform::hashPassword(QString()).toLatin1().constData());
    return 0;
}

#pragma once

#include <QString>

// Login passwords are kept as salted Argon2id hashes (libsodium's string
// form) and compared exactly, letter case included. The empty password is
// hashed like any other.
namespace Passwords {

QString Hash(const QString &password);
// False for a wrong password and for a stored value that is not a hash.
bool Verify(const QString &storedHash, const QString &typed);
bool LooksLikeHash(const QString &stored);

} // namespace Passwords

#pragma once

#include <QString>

namespace platform {

// A login password as a salted Argon2id hash in libsodium's string form: a
// new salt for every call, so two hashes of one password differ.
QString hashPassword(const QString &password);
// Whether the typed password matches the stored hash (false for a stored
// value that is no hash).
bool passwordMatches(const QString &storedHash, const QString &typed);

} // namespace platform

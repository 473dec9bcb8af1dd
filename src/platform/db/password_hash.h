#pragma once

#include <QString>

namespace platform {

// A login password as a salted Argon2id hash in libsodium's string form: a
// new salt for every call, so two hashes of one password differ.
QString hashPassword(const QString &password);
// Whether the typed password matches the stored hash (false for a stored
// value that is no hash).
bool passwordMatches(const QString &storedHash, const QString &typed);

// How much work and memory a new hash costs. The program always hashes with
// libsodium's interactive limits; the test programs switch to its least
// limits at their start, since every fresh test database hashes the admin
// password and the interactive limits would cost most of a short test's
// time. A hash records its own limits, so passwordMatches verifies a hash of
// either cost alike.
enum class PasswordHashCost { Interactive, LeastForTests };
void setPasswordHashCost(PasswordHashCost cost);
PasswordHashCost passwordHashCost();

} // namespace platform

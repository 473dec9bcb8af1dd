/*
 * Wraps the platform's hashing; Verify accepts only stored values starting with "$argon2" before
 * comparing, so plain stored text never matches.
 */
#include "core/passwords.h"

#include "platform/db/password_hash.h"

namespace Passwords {

QString Hash(const QString &password) { return platform::hashPassword(password); }

bool LooksLikeHash(const QString &stored) { return stored.startsWith(QLatin1String("$argon2")); }

bool Verify(const QString &storedHash, const QString &typed)
{
    return LooksLikeHash(storedHash) && platform::passwordMatches(storedHash, typed);
}

} // namespace Passwords

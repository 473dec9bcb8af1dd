/*
 * Hashes and verifies login passwords with libsodium's Argon2id string format. libsodium is
 * initialised on first use. The cost of each new hash comes from a process-wide setting read at
 * the time of the call.
 */
#include "platform/db/password_hash.h"

#include <atomic>
#include <sodium.h>
#include <stdexcept>

namespace platform {

namespace {
std::atomic<PasswordHashCost> g_cost{PasswordHashCost::Interactive};

void ensureSodium()
{
    // The static runs sodium_init once, even across threads; a failure is remembered, so every
    // later call throws too.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}
} // namespace

void setPasswordHashCost(PasswordHashCost cost) { g_cost = cost; }

PasswordHashCost passwordHashCost() { return g_cost; }

QString hashPassword(const QString &password)
{
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    // The setting is read once, so both limits come from the same cost even if another thread
    // changes it meanwhile.
    const bool least = g_cost == PasswordHashCost::LeastForTests;
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()),
                          least ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          least ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("out of memory while hashing a password");
    // libsodium writes a NUL-terminated ASCII string, so Latin-1 decoding keeps it unchanged.
    return QString::fromLatin1(out);
}

bool passwordMatches(const QString &storedHash, const QString &typed)
{
    // Stored values without the Argon2 prefix are refused here without calling libsodium.
    if (!storedHash.startsWith(QLatin1String("$argon2")))
        return false;
    ensureSodium();
    const QByteArray hash = storedHash.toLatin1();
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), quint64(utf8.size())) == 0;
}

} // namespace platform

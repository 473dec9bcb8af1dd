/*
 * Checks Passwords::Hash and Passwords::Verify: hashes are salted, verify only the exact password,
 * handle an empty or non-ASCII password, and reject a clear value passed as a hash. A second test
 * uses the RAII HashCost to switch platform::passwordHashCost to the interactive limits for one
 * block. It checks the limits written into each argon2id hash string, and that hashes of either
 * cost verify under both settings.
 */
#include "core/passwords.h"
#include "platform/db/password_hash.h"

#include <gtest/gtest.h>
#include <sodium.h>
#include <utility>

TEST(Passwords, HashesVerifyExactlyAndNothingElseVerifies)
{
    const QString hash = Passwords::Hash("Secret1");
    EXPECT_NE(hash, "Secret1");
    EXPECT_TRUE(Passwords::Verify(hash, "Secret1"));
    EXPECT_FALSE(Passwords::Verify(hash, "secret1"));
    EXPECT_FALSE(Passwords::Verify(hash, ""));
    // Two hashes of the same password differ, so each hash carries its own random salt.
    EXPECT_NE(Passwords::Hash("Secret1"), hash); // salted

    const QString empty = Passwords::Hash("");
    EXPECT_TRUE(Passwords::Verify(empty, ""));
    EXPECT_FALSE(Passwords::Verify(empty, " "));

    // A string that is not a hash never verifies, even against itself or when both are empty.
    EXPECT_FALSE(Passwords::Verify("Secret1", "Secret1")); // a clear value is not a hash
    EXPECT_FALSE(Passwords::Verify("", ""));
    EXPECT_TRUE(Passwords::Verify(Passwords::Hash("密码"), "密码"));
}

namespace {
// The limits a libsodium hash string records: "$argon2id$v=19$m=65536,t=2,p=1$salt$hash"
// gives {65536, 2} (memory in KiB, passes).
std::pair<qulonglong, qulonglong> limitsOf(const QString &hash)
{
    qulonglong memory = 0, passes = 0;
    // The hash string starts with '$', so section 0 is empty, 1 is the algorithm, 2 the version
    // and 3 the "m=…,t=…,p=…" field. A setting that is missing leaves its value at 0.
    for (const QString &setting : hash.section(u'$', 3, 3).split(u',')) {
        if (setting.startsWith(u"m="))
            memory = setting.mid(2).toULongLong();
        else if (setting.startsWith(u"t="))
            passes = setting.mid(2).toULongLong();
    }
    return {memory, passes};
}

// Saves the current cost, sets the given one and restores the saved cost on destruction, so the
// checks after the block see the test cost again.
class HashCost {
public:
    explicit HashCost(platform::PasswordHashCost cost) : m_before(platform::passwordHashCost())
    {
        platform::setPasswordHashCost(cost);
    }
    ~HashCost() { platform::setPasswordHashCost(m_before); }

private:
    platform::PasswordHashCost m_before;
};
} // namespace

// The test programs hash with libsodium's least limits (set by their main),
// the program with its interactive ones; a hash of either cost verifies
// whichever is set, since the hash string carries its own limits.
TEST(Passwords, TestsHashWithTheLeastLimitsAndEitherCostVerifiesUnderEither)
{
    EXPECT_EQ(platform::passwordHashCost(), platform::PasswordHashCost::LeastForTests);
    const QString cheap = Passwords::Hash("Secret1");
    EXPECT_TRUE(cheap.startsWith("$argon2id$"));
    // The MEMLIMIT constants are in bytes, and the hash records memory in KiB, hence the division
    // by 1024.
    EXPECT_EQ(limitsOf(cheap), std::make_pair(qulonglong(crypto_pwhash_MEMLIMIT_MIN / 1024), qulonglong(crypto_pwhash_OPSLIMIT_MIN)));

    QString interactive;
    {
        HashCost program(platform::PasswordHashCost::Interactive);
        interactive = Passwords::Hash("Secret1");
        EXPECT_TRUE(interactive.startsWith("$argon2id$"));
        EXPECT_EQ(limitsOf(interactive), std::make_pair(qulonglong(crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024),
                                                        qulonglong(crypto_pwhash_OPSLIMIT_INTERACTIVE)));
        EXPECT_TRUE(Passwords::Verify(cheap, "Secret1"));
        EXPECT_FALSE(Passwords::Verify(cheap, "secret1"));
        EXPECT_TRUE(Passwords::Verify(interactive, "Secret1"));
        EXPECT_FALSE(Passwords::Verify(interactive, "Secret"));
    }
    EXPECT_EQ(platform::passwordHashCost(), platform::PasswordHashCost::LeastForTests);
    EXPECT_TRUE(Passwords::Verify(interactive, "Secret1"));
    EXPECT_FALSE(Passwords::Verify(interactive, ""));
    EXPECT_TRUE(Passwords::Verify(cheap, "Secret1"));
    EXPECT_FALSE(Passwords::Verify(cheap, "Secret1 "));
}

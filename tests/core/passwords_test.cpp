#include "core/passwords.h"

#include <gtest/gtest.h>

TEST(Passwords, HashesVerifyExactlyAndNothingElseVerifies)
{
    const QString hash = Passwords::Hash("Secret1");
    EXPECT_NE(hash, "Secret1");
    EXPECT_TRUE(Passwords::Verify(hash, "Secret1"));
    EXPECT_FALSE(Passwords::Verify(hash, "secret1"));
    EXPECT_FALSE(Passwords::Verify(hash, ""));
    EXPECT_NE(Passwords::Hash("Secret1"), hash); // salted

    const QString empty = Passwords::Hash("");
    EXPECT_TRUE(Passwords::Verify(empty, ""));
    EXPECT_FALSE(Passwords::Verify(empty, " "));

    EXPECT_FALSE(Passwords::Verify("Secret1", "Secret1")); // a clear value is not a hash
    EXPECT_FALSE(Passwords::Verify("", ""));
    EXPECT_TRUE(Passwords::Verify(Passwords::Hash("密码"), "密码"));
}

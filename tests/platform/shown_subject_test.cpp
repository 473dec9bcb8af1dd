// A window's subject changes only once the read that shows it succeeded.
#include "platform/shown_subject.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using Department = platform::ShownSubject<QString>;

TEST(ShownSubject, ANewChoiceIsTheSubjectOnlyOnceItsReadSucceeded)
{
    Department shown;
    EXPECT_FALSE(shown.isShown());
    EXPECT_TRUE(shown.show(QStringLiteral("销售部"), [](const QString &) {}));
    EXPECT_EQ(*shown, QStringLiteral("销售部"));

    // A read that throws leaves the subject the window still shows.
    EXPECT_THROW(shown.show(QStringLiteral("生产部"), [](const QString &) { throw std::runtime_error("lost"); }),
                 std::runtime_error);
    EXPECT_EQ(*shown, QStringLiteral("销售部"));

    // So does one that tells its failure itself.
    EXPECT_FALSE(shown.show(QStringLiteral("生产部"), [](const QString &) { return false; }));
    EXPECT_EQ(*shown, QStringLiteral("销售部"));

    // The read sees the choice it reads for, not the subject.
    QString readFor;
    EXPECT_TRUE(shown.show(QStringLiteral("财务部"), [&](const QString &next) {
        readFor = next;
        return true;
    }));
    EXPECT_EQ(readFor, QStringLiteral("财务部"));
    EXPECT_EQ(*shown, QStringLiteral("财务部"));

    shown.clear();
    EXPECT_FALSE(shown.isShown());
    EXPECT_TRUE(shown->isEmpty());
}

// After a write the window reads again what it shows, through its own read
// of the subject shown: never a choice made since without a read.
TEST(ShownSubject, ReadAgainReadsTheSubjectShownThroughTheWindowsRead)
{
    Department shown;
    QStringList reads;
    bool fails = false;
    shown.readBy([&](const QString &subject) {
        reads << subject;
        return !fails;
    });
    EXPECT_FALSE(shown.readAgain()); // nothing shown yet: nothing to read again
    EXPECT_TRUE(reads.isEmpty());

    EXPECT_TRUE(shown.show(QStringLiteral("销售部")));
    fails = true;
    EXPECT_FALSE(shown.show(QStringLiteral("生产部")));
    fails = false;
    EXPECT_TRUE(shown.readAgain());
    EXPECT_EQ(reads, QStringList({"销售部", "生产部", "销售部"}));

    fails = true;
    EXPECT_FALSE(shown.readAgain());
    EXPECT_EQ(*shown, QStringLiteral("销售部"));
    EXPECT_TRUE(shown.isShown());
}

// Where the read again reads nothing (it failed, threw, or nothing was
// shown), the window takes what it wrote out itself; a throw goes on.
TEST(ShownSubject, WhatTheReadAgainDidNotReadIsTakenOut)
{
    Department shown;
    int takenOut = 0;
    const auto takeOut = [&] { ++takenOut; };
    bool throws = false;
    shown.readBy([&](const QString &) {
        if (throws)
            throw std::runtime_error("lost");
        return true;
    });
    EXPECT_FALSE(shown.readAgainOr(takeOut));
    EXPECT_EQ(takenOut, 1);
    shown.show(QStringLiteral("销售部"));
    EXPECT_TRUE(shown.readAgainOr(takeOut));
    EXPECT_EQ(takenOut, 1);
    throws = true;
    EXPECT_THROW(shown.readAgainOr(takeOut), std::runtime_error);
    EXPECT_EQ(takenOut, 2);
}

} // namespace

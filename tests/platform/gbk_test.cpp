/*
 * Tests the GBK helpers. They convert between QString and code page 936 bytes, putting a question
 * mark for anything GBK lacks. They measure display width, with two places for each non-ASCII
 * character, and pad or cut text by that width. They order text by its GBK bytes, and they read
 * and write files of CRLF lines. The file tests get a fresh QTemporaryDir for each test, so every
 * test starts with an empty directory.
 */
#include "platform/text/gbk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;

namespace {

// Reads the literal as UTF-8, so the Chinese text in each case reaches the helpers as those
// characters.
QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

TEST(Gbk, EncodesAndDecodesCodePage936)
{
    EXPECT_EQ(gbkEncode(u("中")), QByteArray("\xD6\xD0"));
    EXPECT_EQ(gbkEncode(u("A中1")), QByteArray("A\xD6\xD0" "1"));
    // The euro sign takes one byte here, so not every non-ASCII character encodes to two bytes.
    EXPECT_EQ(gbkEncode(u("€")), QByteArray("\x80"));
    EXPECT_EQ(gbkEncode(QString()), QByteArray());

    const QString text = u("工资单 2024-01：张三 ￥800.00，合计");
    // A round trip returns the text unchanged, full-width colon, comma and yuan sign included.
    EXPECT_EQ(gbkDecode(gbkEncode(text)), text);
    EXPECT_EQ(gbkDecode(QByteArray("\xD5\xC5\xC8\xFD")), u("张三"));
}

TEST(Gbk, WhatGbkCannotHoldBecomesAQuestionMark)
{
    // The emoji is a surrogate pair in QString yet becomes a single question mark, not two.
    EXPECT_EQ(gbkEncode(u("a😀b")), QByteArray("a?b"));
    EXPECT_EQ(gbkEncode(u("한中")), QByteArray("?\xD6\xD0"));
    // a lead byte without a valid second byte, and one cut off at the end
    EXPECT_EQ(gbkDecode(QByteArray("\xD6 \xD6\xD0\xD6")), u("? 中?"));
    // The half-width yen sign has no GBK code, although the full-width one above round-trips.
    EXPECT_EQ(gbkEncode(u("¥")), QByteArray("?"));
    // far more than the converter's buffer at once
    const QString longText = u("张").repeated(5000) + u("😀");
    // 5000 characters give 10000 bytes, and the emoji after them shows substitution still works
    // once the converter has refilled its buffer many times.
    EXPECT_EQ(gbkEncode(longText), QByteArray("\xD5\xC5").repeated(5000) + "?");
}

TEST(Gbk, WidthsCountTwoPlacesForEveryCharacterBeyondAscii)
{
    const struct {
        const char *text;
        int width;
    } cases[] = {{"", 0}, {"abc 123", 7}, {"张三", 4}, {"工号001", 7}, {"，", 2}, {"é", 2}, {"😀", 2}};
    // Width is not encoded length: the emoji encodes to one "?" byte but still counts 2, and it
    // counts once despite its two UTF-16 units.
    for (const auto &c : cases)
        EXPECT_EQ(gbkByteWidth(u(c.text)), c.width) << c.text;
}

TEST(Gbk, PadsAndCutsByPlacesWithoutSplittingACharacter)
{
    // 张三 is 4 places wide, so a width of 8 needs four spaces, not the six a character count would
    // give.
    EXPECT_EQ(padLeftToWidth(u("张三"), 8), u("    张三"));
    EXPECT_EQ(padLeftToWidth(u("12"), 6), u("    12"));
    EXPECT_EQ(padRightToWidth(u("张三"), 8), u("张三    "));
    // 4 places of text against a width of 5 leave room for exactly one fill character.
    EXPECT_EQ(padRightToWidth(u("张三"), 5, u'*'), u("张三*"));
    // a longer text is not cut, and no width adds nothing
    EXPECT_EQ(padLeftToWidth(u("张三丰"), 4), u("张三丰"));
    EXPECT_EQ(padRightToWidth(u("abc"), 0), u("abc"));
    EXPECT_EQ(padLeftToWidth(u("abc"), -3), u("abc"));

    // cutToWidth keeps only whole characters. At width 5, 丰 would need places 5 and 6, so only 张三
    // (4 places) is kept.
    EXPECT_EQ(cutToWidth(u("张三丰"), 4), u("张三"));
    EXPECT_EQ(cutToWidth(u("张三丰"), 5), u("张三"));
    EXPECT_EQ(cutToWidth(u("a张三"), 4), u("a张"));
    // a (1) plus 😀 (2) fills 3 exactly, and the surrogate pair is kept whole.
    EXPECT_EQ(cutToWidth(u("a😀b"), 3), u("a😀"));
    EXPECT_EQ(cutToWidth(u("abc"), 10), u("abc"));
    // A character wider than the whole width is dropped, which leaves an empty string.
    EXPECT_EQ(cutToWidth(u("张"), 1), QString());
    EXPECT_EQ(cutToWidth(u("abc"), 0), QString());
}

TEST(Gbk, NamesSortInGbkOrder)
{
    QStringList names{u("张三"), u("王五"), u("李四"), u("Tom"), u("张二"), u("阿明"), u("赵六")};
    // gbkLessThan serves as std::sort's strict ordering. ASCII sorts first because its single
    // bytes lie below every two-byte lead byte.
    std::sort(names.begin(), names.end(), gbkLessThan);
    EXPECT_EQ(names, (QStringList{u("Tom"), u("阿明"), u("李四"), u("王五"), u("张二"), u("张三"), u("赵六")}));

    EXPECT_LT(gbkSortKey(u("李")), gbkSortKey(u("王")));
    EXPECT_LT(gbkCompare(u("王"), u("张")), 0);
    // A text that is a prefix of another sorts before it.
    EXPECT_GT(gbkCompare(u("张三"), u("张")), 0);
    EXPECT_EQ(gbkCompare(u("张三"), u("张三")), 0);

    // Case counts by default, and lowercase letters have higher codes than uppercase, so abc sorts
    // above ABD.
    EXPECT_GT(gbkCompare(u("abc"), u("ABD")), 0);
    EXPECT_LT(gbkCompare(u("abc"), u("ABD"), Qt::CaseInsensitive), 0);
    EXPECT_EQ(gbkCompare(u("x张"), u("X张"), Qt::CaseInsensitive), 0);
    // 乤 is 81 61 and 丄 is 81 41: a second byte that looks like a letter is no letter
    EXPECT_GT(gbkCompare(u("乤"), u("丄"), Qt::CaseInsensitive), 0);
}

// The fixture gives each test its own temporary directory. bytesOf returns a file's raw content,
// or an empty array when the file cannot be opened.
class GbkFileTest : public ::testing::Test {
protected:
    QByteArray bytesOf(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

TEST_F(GbkFileTest, WritesGbkLinesEachEndedByCrLf)
{
    const QString path = dir.filePath("bank.txt");
    // Each line, empty ones included, is encoded and followed by CR LF, so three lines end in
    // three CR LF pairs.
    ASSERT_TRUE(writeGbkTextFile(path, {u("中"), QString(), u("a张三 12")}));
    EXPECT_EQ(bytesOf(path), QByteArray("\xD6\xD0\r\n\r\na\xD5\xC5\xC8\xFD 12\r\n"));

    // an existing file is replaced
    ASSERT_TRUE(writeGbkTextFile(path, {u("x")}));
    EXPECT_EQ(bytesOf(path), QByteArray("x\r\n"));

    // An empty list writes a zero-length file, not a lone line break.
    ASSERT_TRUE(writeGbkTextFile(path, {}));
    EXPECT_EQ(bytesOf(path), QByteArray());
}

TEST_F(GbkFileTest, ReportsAFileThatCannotBeWritten)
{
    // Writing fails into a directory that does not exist and onto a path that is itself a
    // directory. Reading a missing file yields no value, not an empty list.
    EXPECT_FALSE(writeGbkTextFile(dir.filePath("missing/bank.txt"), {u("x")}));
    EXPECT_FALSE(writeGbkTextFile(dir.path(), {u("x")}));
    EXPECT_FALSE(readGbkTextFile(dir.filePath("missing.txt")).has_value());
}

TEST_F(GbkFileTest, ReadsLinesSplitAtAnyLineBreak)
{
    const struct {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"\xB9\xA4\xD7\xCA\r\n\xBD\xB1\xBD\xF0\r\n", {u("工资"), u("奖金")}},
        {"a\rb\nc", {u("a"), u("b"), u("c")}},
        {"a\r\n\r\nb\n\n", {u("a"), QString(), u("b"), QString()}},
        {"", {}},
        {"\r\n", {QString()}},
    };
    const QString path = dir.filePath("items.txt");
    for (const auto &c : cases) {
        QFile f(path);
        // One path serves every case; Truncate makes sure the file holds only the current case's
        // bytes.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        EXPECT_EQ(readGbkTextFile(path), c.lines) << c.bytes.toHex().constData();
    }

    const QStringList written{u("基本工资"), QString(), u("Bonus 奖金")};
    ASSERT_TRUE(writeGbkTextFile(path, written));
    // What writeGbkTextFile writes reads back line for line, with the empty line kept.
    EXPECT_EQ(readGbkTextFile(path), written);
}

} // namespace

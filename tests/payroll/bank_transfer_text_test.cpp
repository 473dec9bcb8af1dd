/*
 * Checks bankTransferLines, which turns payroll rows into the text lines of a bank transfer file
 * for a chosen layout, and netPayInFen, which rounds an amount to whole fen. The same rows are
 * written in every layout, so each expected list shows how a row's number, name, bank number and
 * amount are padded and where the count and total lines go. An empty month and an unknown layout
 * show which lines are fixed.
 */
#include "payroll/bank/bank_transfer_text.h"

#include "platform/text/gbk.h"

#include <gtest/gtest.h>

using payroll::BankTransferRow;
using payroll::bankTransferLines;
namespace BankLayout = payroll::BankLayout;

namespace {

QString blanks(int n)
{
    return QString(n, u' ');
}

// Each note line leads its layout's output unchanged, so a layout without rows still writes it.
const QString kLayout1Note = QStringLiteral("银行卡号          实发工资(共7位不足补零，工资与银行卡号空1格，无小数点)  "
                                            "此格式用于上海虹口区工商银行 此处说明在使用时直接删除即可");
const QString kLayout2Note = QStringLiteral("银行卡号          实发工资(右对齐，千位与银行卡号空4格，无小数点)  "
                                            "此格式用于上海浦东新区中国银行 此处说明在使用时直接删除即可");
const QString kLayout5Note = QStringLiteral("银行卡号          实发工资(个人帐号19位,括号内为实发金额9位,后跟9个0一个3)  "
                                            "此格式用于中国建设银行 此处说明在使用时直接删除即可");

// A Chinese name; 4.35 yuan, which binary holds as 434.999... fen; an amount
// and an employee number wider than every field; a negative amount; an empty
// bank number.
const QList<BankTransferRow> kRows{
    {"12", "张三", "6222000011112222", 1234.56},
    {"7", "欧阳明月", "6222000033334444", 4.35},
    {"123456", "Li", "6222000055556666", 123456789.01},
    {"A3", "王五", "6222000077778888", -56.7},
    {"B01", "赵六", "", 300},
};

struct LayoutCase {
    int layout;
    QStringList lines;
};

TEST(BankTransferTextTest, EachLayoutWritesItsFixedLinesAndOneLinePerRow)
{
    // Tracing 1234.56 yuan, or 123456 fen: HongkouIcbc writes it as seven zero-padded digits,
    // 0123456. PudongBoc right-aligns it in ten places, and ShanghaiCcb writes 000123456 followed
    // by 0000000003. An amount wider than its field is written whole, so 12345678901 runs the
    // PudongBoc line together.
    const LayoutCase cases[] = {
        {BankLayout::HongkouIcbc,
         {kLayout1Note, "6222000011112222 0123456", "6222000033334444 0000435", "6222000055556666 12345678901",
          "6222000077778888 -0005670", " 0030000"}},
        {BankLayout::PudongBoc,
         {kLayout2Note, "6222000011112222    123456", "6222000033334444       435", "622200005555666612345678901",
          "6222000077778888     -5670", "     30000"}},
        {BankLayout::ZhuzhouIcbc,
         {"       12张三    123456" + blanks(30), "        7欧阳明月   435" + blanks(30),
          "    123456Li      12345678901" + blanks(30), "       A3王五     -5670" + blanks(30),
          "      B01赵六     30000" + blanks(30), "        5   12345827122"}},
        {BankLayout::ShanghaiCcb,
         {kLayout5Note, "", "中国建设银行===================", "000005=========================",
          "012345827122===================", "================***************", "",
          "62220000111122220001234560000000003", "62220000333344440000004350000000003",
          "6222000055556666123456789010000000003", "6222000077778888-0000056700000000003",
          "0000300000000000003"}},
    };
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.layout);
        EXPECT_EQ(bankTransferLines(c.layout, kRows), c.lines);
    }
}

// ZhuzhouIcbc ends with a line holding the row count in nine places and the fen total in fourteen.
// ShanghaiCcb puts the count (six digits) and total (twelve digits) in its header block instead.
// With one row both equal that row's figures: 1 and 80000, or 000001 and 000000123456.
TEST(BankTransferTextTest, ClosingLineAndHeaderBlockCarryCountAndSumOfOneRow)
{
    const QList<BankTransferRow> one{{"12", "张三", "95588001", 800.00}};
    EXPECT_EQ(bankTransferLines(BankLayout::ZhuzhouIcbc, one),
              QStringList({"       12张三     80000" + blanks(30), "        1         80000"}));

    const QList<BankTransferRow> single{{"1", "李四", "436742001", 1234.56}};
    EXPECT_EQ(bankTransferLines(BankLayout::ShanghaiCcb, single),
              QStringList({kLayout5Note, "", "中国建设银行===================", "000001=========================",
                           "000000123456===================", "================***************", "",
                           "4367420010001234560000000003"}));
}

// Layout 3 has no format at all: it writes nothing for no rows and, below, nothing for the full
// rows either.
TEST(BankTransferTextTest, MonthWithoutRowsGivesOnlyTheFixedLines)
{
    const LayoutCase cases[] = {
        {BankLayout::HongkouIcbc, {kLayout1Note}},
        {BankLayout::PudongBoc, {kLayout2Note}},
        {BankLayout::ZhuzhouIcbc, {"        0             0"}},
        {BankLayout::ShanghaiCcb,
         {kLayout5Note, "", "中国建设银行===================", "000000=========================",
          "000000000000===================", "================***************", ""}},
        {3, {}},
    };
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.layout);
        EXPECT_EQ(bankTransferLines(c.layout, {}), c.lines);
    }
    EXPECT_EQ(bankTransferLines(3, kRows), QStringList());
}

// A ZhuzhouIcbc row is 9 places of employee number, 8 of name, 6 of amount and 30 blanks, 53 in
// all.
TEST(BankTransferTextTest, FieldsAreMeasuredInCodePage936Places)
{
    // A name of two Chinese characters fills four of its eight places, one of
    // Latin letters as many places as letters; each row line is 53 places.
    const QStringList lines = bankTransferLines(
        BankLayout::ZhuzhouIcbc, {{"1", "张三", "", 1}, {"2", "Wang", "", 1}, {"3", "上官小燕", "", 1}});
    EXPECT_EQ(lines.at(0), "        1张三       100" + blanks(30));
    EXPECT_EQ(lines.at(1), "        2Wang       100" + blanks(30));
    EXPECT_EQ(lines.at(2), "        3上官小燕   100" + blanks(30));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(platform::gbkByteWidth(lines.at(k)), 53) << k;

    // The second layout's field starts having no blanks at ten digits.
    EXPECT_EQ(bankTransferLines(BankLayout::PudongBoc, {{"", "", "6217", 12345678.9}}).at(1),
              "62171234567890");
    // HongkouIcbc pads to seven digits, but 10000000 fen has eight, so it is written whole after
    // the single blank.
    EXPECT_EQ(bankTransferLines(BankLayout::HongkouIcbc, {{"", "", "6217", 100000}}).at(1), "6217 10000000");
}

TEST(BankTransferTextTest, AmountsAreRoundedToTheNearestFen)
{
    const struct {
        double total;
        qint64 fen;
    } cases[] = {
        {1234.56, 123456}, {4.35, 435},   {0.29, 29},     {1.005, 101}, {2.675, 268},
        {-56.7, -5670},    {-0.005, -1},  {-0.001, 0},    {0, 0},       {800, 80000},
        {123456789.01, 12345678901},
    };
    for (const auto &c : cases)
        EXPECT_EQ(payroll::netPayInFen(c.total), c.fen) << c.total;
}

} // namespace

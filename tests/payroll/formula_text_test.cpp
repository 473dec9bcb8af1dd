#include "payroll/formula/formula_text.h"
#include "payroll/formula/suit_items.h"

#include <gtest/gtest.h>

using namespace payroll;

namespace {

// The closing "@" ends each token, so ":g1@" and ":g10@" do not match inside ":g12@" or ":g100@".
TEST(FormulaText, TheTokenOfOneItemIsNeverFoundInsideAnother)
{
    EXPECT_EQ(itemToken(1), QStringLiteral(":g1@"));
    EXPECT_EQ(itemToken(QStringLiteral("12")), QStringLiteral(":g12@"));
    const QString formula = QStringLiteral(":g12@ +:g100@ *2");
    // Tests the formula text helpers and the item array: item tokens of the form ":g<number>@",
    // splitting a stored formula into the text around its tokens, building the stored form and the
    // display form from one sequence of items and text, and the one-based TSuitArray together with
    // the global SuitItems.
    EXPECT_FALSE(formulaUsesItem(formula, 1));
    EXPECT_FALSE(formulaUsesItem(formula, 10));
    EXPECT_TRUE(formulaUsesItem(formula, 12));
    EXPECT_TRUE(formulaUsesItem(formula, 100));
}

// Each formula splits into one more fragment than it has items. Text that is not a complete token,
// such as ":g12 " without "@", ":gx@" or ":g@", stays inside a fragment.
TEST(FormulaText, StoredFormulaSplitsAtItsTokens)
{
    struct Case {
        const char *formula;
        QStringList fragments;
        QList<int> items;
    } cases[] = {
        {":g12@ +:g13@ *2", {"", " +", " *2"}, {12, 13}},
        {":g7@", {"", ""}, {7}},
        {"(:g1@ +:g12@ )/2", {"(", " +", " )/2"}, {1, 12}},
        {"100", {"100"}, {}},
        {"", {""}, {}},
        {":g12 +:gx@ +:g@ +:g5@", {":g12 +:gx@ +:g@ +", ""}, {5}},
    };
    for (const Case &c : cases) {
        const FormulaParts parts = splitFormula(QString::fromUtf8(c.formula));
        EXPECT_EQ(parts.fragments, c.fragments) << c.formula;
        EXPECT_EQ(parts.itemNumbers, c.items) << c.formula;
    }
}

// Each item is stored as its token plus a space and shown as its name between spaces, with no
// space left at either end. Only the display text is cut at MaxDisplayLength, so all 40 items stay
// in the stored form, up to item 100+39 = 139.
TEST(FormulaText, StoredFormAndDisplayAreBuiltSideBySide)
{
    FormulaTextBuilder builder;
    builder.appendItem(12, QStringLiteral("基本工资"));
    builder.appendText(QStringLiteral("+"));
    builder.appendItem(13, QStringLiteral("岗位工资"));
    builder.appendText(QStringLiteral("*2"));
    EXPECT_EQ(builder.storedFormula(), QStringLiteral(":g12@ +:g13@ *2"));
    EXPECT_EQ(builder.displayText(), QStringLiteral("基本工资 + 岗位工资 *2"));

    builder.clear();
    builder.appendText(QStringLiteral("("));
    builder.appendItem(3, QStringLiteral("奖金"));
    builder.appendText(QStringLiteral(")"));
    builder.appendItem(4, QStringLiteral("补贴"));
    EXPECT_EQ(builder.storedFormula(), QStringLiteral("(:g3@ ):g4@"));
    EXPECT_EQ(builder.displayText(), QStringLiteral("( 奖金 ) 补贴"));

    // Only the display text is cut.
    builder.clear();
    const QString name = QStringLiteral("很长的工资项目名称");
    for (int i = 0; i < 40; ++i) {
        if (i > 0)
            builder.appendText(QStringLiteral("+"));
        builder.appendItem(100 + i, name);
    }
    EXPECT_EQ(builder.displayText().size(), FormulaTextBuilder::MaxDisplayLength);
    EXPECT_TRUE(builder.displayText().startsWith(name + QStringLiteral(" + ") + name));
    EXPECT_EQ(splitFormula(builder.storedFormula()).itemNumbers.size(), 40);
    EXPECT_TRUE(builder.storedFormula().endsWith(QStringLiteral(":g139@")));
}

// Index 0 is reserved, so indexOfItem returns 0 for an item number the array does not hold. The
// global SuitItems is cleared so other tests start from an empty array.
TEST(SuitArray, ElementZeroIsUnusedAndElementKIsTheKthItem)
{
    TSuitArray items;
    EXPECT_EQ(items.itemCount(), 0);
    items.setItemCount(3);
    EXPECT_EQ(items.itemCount(), 3);
    items[1].ItemNo = QStringLiteral("12");
    items[2].ItemNo = QStringLiteral("15");
    items[3].ItemNo = QStringLiteral("20");
    items[3].Value = 0.1L;
    EXPECT_EQ(items.indexOfItem(QStringLiteral("15")), 2);
    EXPECT_EQ(items.indexOfItem(QStringLiteral("1")), 0);
    items.setItemCount(4);
    EXPECT_EQ(items[3].Value, 0.1L) << "growing keeps the items";
    EXPECT_EQ(items[4].Value, 0.0L);

    SuitItems.setItemCount(2);
    EXPECT_EQ(SuitItems.itemCount(), 2);
    SuitItems.clear();
}

} // namespace

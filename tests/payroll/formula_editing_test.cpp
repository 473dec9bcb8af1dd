/*
 * Exercises the formula editor model, which builds two forms of one formula side by side: a
 * display text with item names and a stored form with :gN@ tokens. AddItem and AddSymbol extend
 * both forms. Check(n) judges the stored form for item n, the item being edited. SavedText and
 * SavedFormula are the trimmed forms that get written, with the display text cut to 250
 * characters.
 */
#include "payroll/suits/formula_editing.h"

#include <gtest/gtest.h>

using namespace payroll;

namespace {

// AddItem wraps the name in blanks and puts a blank after its token, so trimming drops only the
// leading blank; item 20 is not referenced, so Check passes.
TEST(FormulaEditing, ItemsAndKeypadBuildBothFormsExactly)
{
    FormulaEditing f;
    f.AddItem(12, QStringLiteral("基本工资"));
    f.AddSymbol("+");
    f.AddItem(13, QStringLiteral("岗位工资"));
    f.AddSymbol("*");
    f.AddSymbol("2");
    EXPECT_EQ(f.MemoText(), QStringLiteral(" 基本工资 + 岗位工资 *2"));
    EXPECT_EQ(f.StoredFormula(), QStringLiteral(":g12@ +:g13@ *2"));
    EXPECT_EQ(f.SavedText(), QStringLiteral("基本工资 + 岗位工资 *2"));
    EXPECT_EQ(f.SavedFormula(), QStringLiteral(":g12@ +:g13@ *2"));
    EXPECT_EQ(f.Check(20), FormulaEditing::Verdict::Saved);

    f.Clear();
    EXPECT_TRUE(f.MemoText().isEmpty());
    EXPECT_TRUE(f.StoredFormula().isEmpty());
    f.AddItem(12, QStringLiteral("基本工资"));
    EXPECT_EQ(f.SavedFormula(), QStringLiteral(":g12@"));
}

// Item 7 may use its own token with constants, but once another item joins, checking for either 7
// or 70 gives SelfReference.
TEST(FormulaEditing, OwnItemOnlyWithoutOtherItems)
{
    FormulaEditing f;
    f.TakeCurrent(QStringLiteral("奖金"), QStringLiteral(":g7@"));
    EXPECT_EQ(f.Check(7), FormulaEditing::Verdict::Saved);
    f.AddSymbol("*");
    f.AddSymbol("1");
    f.AddSymbol(".");
    f.AddSymbol("1");
    EXPECT_EQ(f.Check(7), FormulaEditing::Verdict::Saved);
    f.AddSymbol("+");
    f.AddItem(70, QStringLiteral("补贴"));
    EXPECT_EQ(f.Check(7), FormulaEditing::Verdict::SelfReference);
    EXPECT_EQ(f.Check(70), FormulaEditing::Verdict::SelfReference);
    f.Clear();
    f.AddItem(70, QStringLiteral("补贴"));
    EXPECT_EQ(f.Check(7), FormulaEditing::Verdict::Saved);
}

// Item 99 appears in no case, so syntax and evaluation alone decide; a divisor that comes out 0 is
// refused like bad syntax.
TEST(FormulaEditing, TheTestAcceptsWhatTheEngineAcceptedAndTheEvaluatorComputes)
{
    struct Case {
        const char *stored;
        bool accepted;
    };
    const Case cases[] = {
        {"", false},
        {"(:g1@ +:g2@ ", false},
        {":g1@ +:g2@ )", false},
        {":g1@ +*:g2@ ", false},
        {":g1@ :g2@ ", false},
        {"1..2", false},
        {"1.2.3", false},
        {":g1@ /:g2@ ", true},
        {"-:g1@ *(-2.5)", true},
        {"-:g1@ *(+2.5)", false}, // the evaluator takes no plus sign
        {"--:g1@ ", false},
        {":g1@ /0", false},
        {":g1@ /(2-2)", false},
        {"12", true},
    };
    for (const Case &c : cases) {
        FormulaEditing f;
        f.TakeCurrent(QStringLiteral("x"), QString::fromUtf8(c.stored));
        EXPECT_EQ(f.Check(99) == FormulaEditing::Verdict::Saved, c.accepted) << c.stored;
    }
}

// Only the display text is cut; the stored form keeps every token up to :g129@ (100 + 29).
TEST(FormulaEditing, ALongDisplayTextIsCutButTheStoredFormWhole)
{
    FormulaEditing f;
    for (int i = 0; i < 30; ++i) {
        if (i > 0)
            f.AddSymbol("+");
        f.AddItem(100 + i, QStringLiteral("一二三四五六七八"));
    }
    EXPECT_GT(f.MemoText().trimmed().size(), 250);
    EXPECT_EQ(f.SavedText(), f.MemoText().trimmed().left(250));
    EXPECT_EQ(f.SavedFormula(), f.StoredFormula().trimmed());
    EXPECT_TRUE(f.SavedFormula().endsWith(QStringLiteral(":g129@")));
}

TEST(FormulaEditing, UndoGoesBackAtMostNineStepsAndNeverPastTheFirst)
{
    FormulaEditing f;
    EXPECT_FALSE(f.UndoEnabled());
    f.AddSymbol("1");
    EXPECT_TRUE(f.UndoEnabled());
    f.UndoOperation();
    EXPECT_FALSE(f.UndoEnabled());
    EXPECT_EQ(f.MemoText(), QStringLiteral("1"));

    // Eleven presses give 01234567890; nine undos reach 01, the state after the second press, and
    // a tenth changes nothing.
    FormulaEditing g;
    for (int i = 0; i < 11; ++i)
        g.AddSymbol(QString::number(i % 10));
    EXPECT_EQ(g.UndoIndex(), 1);
    int undone = 0;
    while (true) {
        const QString before = g.MemoText();
        g.UndoOperation();
        if (g.MemoText() == before)
            break;
        ++undone;
    }
    EXPECT_EQ(undone, 9);
    EXPECT_EQ(g.MemoText(), QStringLiteral("01"));
    EXPECT_FALSE(g.UndoEnabled());

    // Blank-only memo is not a step; the slots survive "清空".
    FormulaEditing h;
    h.AddSymbol("1");
    h.AddSymbol("+");
    // The blank memo left by Clear is not recorded, so undo returns to the step before the last
    // recorded one: 1.
    h.Clear();
    h.UndoOperation();
    EXPECT_EQ(h.MemoText(), QStringLiteral("1"));
    EXPECT_EQ(h.StoredFormula(), QStringLiteral("1"));
}

} // namespace

/*
 * These tests check the set store against the fixture database. Each store() call builds a new
 * SuitStore on the connection with a numbering callback from dm().NextSerialNo, so serial counters
 * 6 and 7 supply the set and item numbers checked here. Operations return platform::Outcome
 * values, and ok() records the notice of every failure for notice() to inspect. Formulas hold item
 * tokens such as ":g12@", while sFormulaText holds the display text. refuseWrites makes chosen
 * statements fail, to show that a failed operation leaves the tables unchanged.
 */
#include "support/refused_writes.h"
#include "payroll/formula/formula_text.h"
#include "payroll/suits/suit_store.h"

#include "core/datamodule/dm_hrms.h"
#include "support/data_module_fixture.h"

#include <gtest/gtest.h>

using namespace payroll;
using namespace testing_support;

namespace {

class SuitStoreTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override { openDatabase(); }

    platform::Database &db() { return dm().ADOConnectionHrms; }
    // The store keeps no state between calls apart from the database, so a new one per call is
    // enough.
    SuitStore store() { return SuitStore(db(), [this](int type) { return dm().NextSerialNo(type); }); }
    // Reads the counter's current value, which is the last number handed out for that type.
    int counter(int type) { return db().scalar("SELECT iValue FROM sthrmsSerial WHERE iTypeId=:t", {{"t", type}}).toInt(); }
    QList<SalaryItemRow> items(int suitNo)
    {
        QList<SalaryItemRow> rows;
        EXPECT_TRUE(store().LoadItems(suitNo, rows));
        return rows;
    }
    // A set or an item as its window reads it.
    SuitEntry suitRead(int suitNo)
    {
        QList<SuitEntry> suits;
        EXPECT_TRUE(store().LoadSuits(suits));
        for (const SuitEntry &suit : suits)
            if (suit.suitNo == suitNo)
                return suit;
        // A set missing from LoadSuits comes back with only its number filled in.
        return {suitNo, {}, {}};
    }
    SalaryItemRow itemRead(int itemNo)
    {
        SalaryItemRow item;
        bool found = false;
        EXPECT_TRUE(store().LoadItem(itemNo, item, found));
        EXPECT_TRUE(found);
        return item;
    }
    // True when the outcome went through; otherwise keeps its notice.
    template <typename T>
    bool ok(const platform::Outcome<T> &outcome)
    {
        if (!outcome)
            notices.append(outcome.notice());
        return bool(outcome);
    }
    const platform::Notice &notice() const { return notices.last(); }
    int createSuit(const QString &name)
    {
        const auto created = store().CreateSuit(name);
        // 0 stands for a failed creation.
        return ok(created) ? *created : 0;
    }
    int addItemNo(int suitNo, const QString &name, double value, int kind)
    {
        const auto added = store().AddItem(suitNo, name, value, kind);
        return ok(added) ? *added : 0;
    }
    int addItem(int suitNo, const QString &name, double value = 0)
    {
        // addItem first checks the name through AcceptNewItem, then adds the item with kind 1.
        EXPECT_TRUE(store().AcceptNewItem(suitNo, name));
        return addItemNo(suitNo, name, value, 1);
    }
    QList<platform::Notice> notices;
    void setFormula(int itemNo, const QString &formula, const QString &text)
    {
        db().execute("UPDATE stsySalaryItem SET sFormula=:f, sFormulaText=:t WHERE iSalaryItemNo=:i",
                     {{"f", formula}, {"t", text}, {"i", itemNo}});
    }
    QString text(int itemNo)
    {
        return db().scalar("SELECT sFormulaText FROM stsySalaryItem WHERE iSalaryItemNo=:i", {{"i", itemNo}}).toString();
    }
};

// A new set takes counter 6's value, its name is stored trimmed with flag 1, and it gets one
// net-pay item numbered from counter 7 whose formula is its own token.
TEST_F(SuitStoreTest, NewSetGetsItsNetPayItemFromTheCounters)
{
    const int suit = createSuit(QStringLiteral("  管理人员 "));
    EXPECT_EQ(suit, counter(6));
    EXPECT_EQ(db().scalar("SELECT sSuitName FROM stsysuit WHERE iSuitNo=:s", {{"s", suit}}).toString(),
              QStringLiteral("管理人员"));
    EXPECT_EQ(db().scalar("SELECT iflag FROM stsysuit WHERE iSuitNo=:s", {{"s", suit}}).toInt(), 1);
    const auto rows = items(suit);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].itemNo, counter(7));
    EXPECT_EQ(rows[0].name, NetPayItemName);
    EXPECT_EQ(rows[0].formula, QStringLiteral(":g%1@").arg(rows[0].itemNo));
    EXPECT_EQ(rows[0].formulaText, NetPayItemName);
    EXPECT_EQ(rows[0].value, 0.0);
    EXPECT_EQ(rows[0].kind, 1);
    EXPECT_TRUE(notices.isEmpty());
}

// The blank name, the taken name with spaces, and a rename to the set's own name give three
// notices with one caption and a beep. Deleting a set frees its name, and LoadSuits then lists
// only the two live sets.
TEST_F(SuitStoreTest, SetNamesAreRefusedWhenEmptyOrTakenAndFreeAfterDeletion)
{
    const int suit = createSuit(QStringLiteral("工人"));
    ASSERT_GT(suit, 0);
    EXPECT_EQ(createSuit(QStringLiteral("   ")), 0);
    EXPECT_EQ(createSuit(QStringLiteral(" 工人 ")), 0);
    EXPECT_FALSE(ok(store().RenameSuit(suitRead(suit), QStringLiteral("工人"))));
    QStringList texts;
    for (const platform::Notice &told : notices) {
        texts << told.text;
        EXPECT_EQ(told.caption, QStringLiteral("新增工资账套"));
        EXPECT_TRUE(told.beep);
    }
    EXPECT_EQ(texts, (QStringList{SuitMessages::SuitNameEmpty, SuitMessages::SuitNameTaken,
                                  SuitMessages::SuitNameTaken}));
    // Names differing in letter case are different names.
    EXPECT_TRUE(store().RenameSuit(suitRead(suit), QStringLiteral("Worker")));
    EXPECT_GT(createSuit(QStringLiteral("worker")), 0);

    ASSERT_TRUE(store().DeleteSuit(suitRead(suit)));
    EXPECT_GT(createSuit(QStringLiteral("Worker")), 0);
    QList<SuitEntry> suits;
    ASSERT_TRUE(store().LoadSuits(suits));
    EXPECT_EQ(suits.size(), 2);
}

// Names follow GBK encoding order: the Latin name comes first, then the Chinese names in GBK's
// order.
TEST_F(SuitStoreTest, SetsAreListedInGbkNameOrder)
{
    for (const char *name : {"张三组", "阿里组", "Beta", "工人"})
        ASSERT_GT(createSuit(QString::fromUtf8(name)), 0);
    QList<SuitEntry> suits;
    ASSERT_TRUE(store().LoadSuits(suits));
    QStringList names;
    for (const SuitEntry &s : suits)
        names << s.name;
    EXPECT_EQ(names, (QStringList{"Beta", "阿里组", "工人", "张三组"}));
}

// With deletes on stsyEmandSuit refused, the whole deletion fails and the set keeps flag 1 and its
// 2 items. Once allowed, the set is flagged 0 rather than removed, and its items and assignment
// go, while the other set's assignment and the stsyTitle month row remain.
TEST_F(SuitStoreTest, DeletingASetTakesItsAssignmentsAndItemsButNoMonth)
{
    const int suit = createSuit(QStringLiteral("甲"));
    const int other = createSuit(QStringLiteral("乙"));
    addItem(suit, QStringLiteral("基本工资"));
    db().execute("INSERT INTO stsyEmandSuit (iEmplyID,iSuitNo,fSalaryDegree) VALUES (1,:s,0),(2,:o,0)",
                 {{"s", suit}, {"o", other}});
    db().execute("INSERT INTO stsyTitle (iBatchNo,iSuitNo,sSalaryDate,sItemsName,sFormula,iSalaryItemNo) "
                 "VALUES (1,:s,'2026-01','基本工资',':g1@',1)",
                 {{"s", suit}});

    // A failing statement in the middle leaves everything as it was.
    testing_support::refuseWrites(db(), "keep", "DELETE", "stsyEmandSuit");
    EXPECT_FALSE(ok(store().DeleteSuit(suitRead(suit))));
    EXPECT_EQ(notice().text, QStringLiteral("删除数据库出现错误！"));
    EXPECT_EQ(notice().caption, QStringLiteral("错误"));
    EXPECT_EQ(db().scalar("SELECT iflag FROM stsysuit WHERE iSuitNo=:s", {{"s", suit}}).toInt(), 1);
    EXPECT_EQ(items(suit).size(), 2);

    testing_support::allowWrites(db(), "keep", "stsyEmandSuit");
    ASSERT_TRUE(store().DeleteSuit(suitRead(suit)));
    EXPECT_EQ(db().scalar("SELECT iflag FROM stsysuit WHERE iSuitNo=:s", {{"s", suit}}).toInt(), 0);
    EXPECT_TRUE(items(suit).isEmpty());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM stsyEmandSuit").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM stsyTitle").toInt(), 1);
    EXPECT_EQ(items(other).size(), 1);
}

// Adding an item moves the net-pay item to a new highest number from counter 7 and resets its
// formula to its own token. Its value 5 is kept, and 1234.567 is stored as 1234.57.
TEST_F(SuitStoreTest, NewItemPushesTheNetPayItemToANewHighestNumberAndClearsItsFormula)
{
    const int suit = createSuit(QStringLiteral("甲"));
    const int basic = addItem(suit, QStringLiteral("基本工资"), 1234.567);
    auto rows = items(suit);
    setFormula(rows.last().itemNo, itemToken(basic) + " *2", " 基本工资 *2");
    db().execute("UPDATE stsySalaryItem SET fItemValue=5 WHERE sSalaryItemName='实发工资'");
    const int post = addItem(suit, QStringLiteral("岗位工资"));

    rows = items(suit);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].itemNo, basic);
    EXPECT_EQ(rows[0].formula, QStringLiteral(":g%1@").arg(basic));
    EXPECT_EQ(rows[0].formulaText, QStringLiteral("基本工资"));
    EXPECT_DOUBLE_EQ(rows[0].value, 1234.57);
    EXPECT_EQ(rows[1].itemNo, post);
    EXPECT_EQ(rows[2].name, NetPayItemName);
    EXPECT_EQ(rows[2].itemNo, counter(7));
    EXPECT_GT(rows[2].itemNo, post);
    EXPECT_EQ(rows[2].formula, itemToken(rows[2].itemNo));
    EXPECT_EQ(rows[2].formulaText, NetPayItemName);
    EXPECT_EQ(rows[2].value, 5.0);
}

// Adding an item deletes and rewrites the net-pay row, so a refused delete fails the add and keeps
// the old number.
TEST_F(SuitStoreTest, AFailedRenumberingLeavesTheSetAsItWas)
{
    const int suit = createSuit(QStringLiteral("甲"));
    const auto before = items(suit);
    testing_support::refuseWrites(db(), "keep", "DELETE", "stsySalaryItem");
    EXPECT_EQ(addItemNo(suit, QStringLiteral("基本工资"), 0, 1), 0);
    EXPECT_EQ(notice().text, QStringLiteral("更新数据库出现错误！"));
    const auto after = items(suit);
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after[0].itemNo, before[0].itemNo);
}

// The stored name ' 奖金 ' matches "奖金" once trimmed. The net-pay item, item 900 and items 3 to 50
// make 1 + 1 + 48 = 50, so the next name is refused.
TEST_F(SuitStoreTest, NewItemNamesAreComparedTrimmedAndTheFiftiethItemIsTheLast)
{
    const int suit = createSuit(QStringLiteral("甲"));
    db().execute("INSERT INTO stsySalaryItem (iSalaryItemNo,iSuitNo,sSalaryItemName,fItemValue,iflag,sFormula,"
                 "sFormulaText) VALUES (900,:s,' 奖金 ',0,1,':g900@','奖金')",
                 {{"s", suit}});
    EXPECT_FALSE(ok(store().AcceptNewItem(suit, QStringLiteral("奖金"))));
    EXPECT_EQ(notice().text, QStringLiteral("已有此工资项目，请改名新建"));
    EXPECT_EQ(notice().caption, QStringLiteral("提醒"));
    EXPECT_TRUE(store().AcceptNewItem(suit, QStringLiteral("奖金2")));

    for (int i = 3; i <= 50; ++i)
        ASSERT_GT(addItem(suit, QStringLiteral("项目%1").arg(i)), 0);
    EXPECT_EQ(items(suit).size(), 50);
    EXPECT_FALSE(ok(store().AcceptNewItem(suit, QStringLiteral("第五十一"))));
    EXPECT_EQ(notice().text, QStringLiteral("每个工资账套最多只能有50个工资项目！"));
    EXPECT_EQ(notice().caption, QStringLiteral("提醒"));
}

// The rename replaces every occurrence of the old name in the texts of formulas holding the item's
// token: "工资 + 基本工资" becomes "薪资 + 基本薪资". The bonus text still shows 基本工资, because the bonus
// formula holds only basic's token.
TEST_F(SuitStoreTest, ARenameReachesTheDisplayTextsOfTheFormulasUsingTheItem)
{
    const int suit = createSuit(QStringLiteral("甲"));
    const int wage = addItem(suit, QStringLiteral("工资"));
    const int basic = addItem(suit, QStringLiteral("基本工资"));
    const int bonus = addItem(suit, QStringLiteral("奖金"));
    const int netPay = items(suit).last().itemNo;
    setFormula(netPay, itemToken(wage) + " +" + itemToken(basic) + " ", "工资 + 基本工资");
    setFormula(bonus, itemToken(basic) + " *2", "基本工资 *2");

    // Another item with exactly the name is refused; one differing in case is not.
    EXPECT_FALSE(ok(store().UpdateItem(suit, itemRead(wage), QStringLiteral("奖金"), 0, 1)));
    EXPECT_EQ(notice().text, SuitMessages::ItemNameTaken);

    ASSERT_TRUE(store().UpdateItem(suit, itemRead(wage), QStringLiteral("薪资"), 10, 0));
    EXPECT_EQ(text(netPay), QStringLiteral("薪资 + 基本薪资"));
    EXPECT_EQ(text(wage), QStringLiteral("薪资"));
    EXPECT_EQ(text(bonus), QStringLiteral("基本工资 *2")); // does not use the renamed item
    const auto rows = items(suit);
    EXPECT_EQ(rows[0].name, QStringLiteral("薪资"));
    EXPECT_EQ(rows[0].kind, 0);
    EXPECT_EQ(rows[0].value, 10.0);
}

// Replacement makes one pass: in "甲甲乙 + 甲乙" each "甲乙" becomes "乙乙甲甲", giving "甲乙乙甲甲 + 乙乙甲甲", and
// the new occurrence of "甲乙" is left alone.
TEST_F(SuitStoreTest, ARenameWhoseNewNameMakesTheOldOneAgainReplacesOnceAndEnds)
{
    const int suit = createSuit(QStringLiteral("甲"));
    const int renamed = addItem(suit, QStringLiteral("甲乙"));
    const int other = addItem(suit, QStringLiteral("甲甲乙"));
    const int netPay = items(suit).last().itemNo;
    setFormula(netPay, itemToken(other) + " +" + itemToken(renamed) + " ", "甲甲乙 + 甲乙");

    // Replacing again would find "甲乙" in "甲乙乙甲甲" without end.
    ASSERT_TRUE(ok(store().UpdateItem(suit, itemRead(renamed), QStringLiteral("乙乙甲甲"), 0, 1)));
    EXPECT_EQ(text(netPay), QStringLiteral("甲乙乙甲甲 + 乙乙甲甲"));
    EXPECT_EQ(text(other), QStringLiteral("甲甲乙")); // does not use the renamed item
}

// Dependents must hold the complete token: ":g12@" is not found in ":g120@", and item 202 is
// ignored because it belongs to set 99.
TEST_F(SuitStoreTest, DeletionIsRefusedForTheNetPayItemAndWhileAFormulaHoldsTheCompleteToken)
{
    const int suit = createSuit(QStringLiteral("甲"));
    db().execute("DELETE FROM stsySalaryItem");
    const auto put = [&](int no, const char *name, const QString &formula) {
        db().execute("INSERT INTO stsySalaryItem (iSalaryItemNo,iSuitNo,sSalaryItemName,fItemValue,iflag,"
                     "sFormula,sFormulaText) VALUES (:i,:s,:n,0,1,:f,:n)",
                     {{"i", no}, {"s", suit}, {"n", QString::fromUtf8(name)}, {"f", formula}});
    };
    put(12, "基本工资", ":g12@");
    put(120, "工龄工资", ":g120@");
    put(121, "岗位工资", ":g121@");
    put(200, "奖金", ":g120@ *2");
    put(201, "补贴", ":g121@ +:g12@ ");
    put(202, "别的账套", ":g12@");
    db().execute("UPDATE stsySalaryItem SET iSuitNo=99 WHERE iSalaryItemNo=202");
    put(300, "实发工资", ":g300@");

    struct Case {
        int itemNo;
        QStringList dependents;
    };
    const Case cases[] = {
        {12, {QStringLiteral("补贴")}},
        {120, {QStringLiteral("奖金")}},
        {121, {QStringLiteral("补贴")}},
        {200, {}},
    };
    for (const Case &c : cases) {
        QStringList names;
        ASSERT_TRUE(store().DependentItems(suit, c.itemNo, names));
        EXPECT_EQ(names, c.dependents) << c.itemNo;
    }

    EXPECT_FALSE(ok(store().CanDeleteItem(suit, 300, NetPayItemName)));
    EXPECT_EQ(notice().text, QStringLiteral("实发工资 是系统保留的工资项目\r不能编辑改名或删除，但可以自定义其计算工资"));
    EXPECT_EQ(notice().caption, QStringLiteral("错误"));
    // With item 200 now using ":g12@" too, item 12 has two dependents, each named in its own
    // bracketed line.
    db().execute("UPDATE stsySalaryItem SET sFormula=':g12@ +:g201@' WHERE iSalaryItemNo=200");
    EXPECT_FALSE(ok(store().CanDeleteItem(suit, 12, QStringLiteral("基本工资"))));
    EXPECT_EQ(notice().text, QStringLiteral("您要删除的工资项目与以下工资项目关联:\r【奖金】\r【补贴】\r"
                                                  "请先修改或删除关联的工资项目的计算公式"));
    EXPECT_EQ(notice().caption, QStringLiteral("不能删除"));
    EXPECT_EQ(notice().kind, platform::NoticeKind::Error);
    EXPECT_TRUE(store().CanDeleteItem(suit, 200, QStringLiteral("奖金")));
    EXPECT_TRUE(store().DeleteItem(itemRead(200)));
    // Six items of this set remain once 200 is deleted, minus the net-pay check's untouched 300:
    // 12, 120, 121, 201 and 300 make 5.
    EXPECT_EQ(items(suit).size(), 5);
}

// Names and values swap while numbers and kinds stay with their rows, and both formulas become
// their own tokens with the new names as text. When the update of b is refused, the exchange fails
// and a keeps its name.
TEST_F(SuitStoreTest, AnExchangeSwapsNamesValuesAndTextsAndDropsBothFormulas)
{
    const int suit = createSuit(QStringLiteral("甲"));
    const int a = addItem(suit, QStringLiteral("基本工资"), 100);
    const int b = addItem(suit, QStringLiteral("扣款"), 7);
    db().execute("UPDATE stsySalaryItem SET iflag=0 WHERE iSalaryItemNo=:b", {{"b", b}});
    setFormula(b, itemToken(a) + " *2", "基本工资 *2");
    auto rows = items(suit);
    ASSERT_TRUE(store().ExchangeItems(rows[0], rows[1]));
    rows = items(suit);
    EXPECT_EQ(rows[0].itemNo, a);
    EXPECT_EQ(rows[0].name, QStringLiteral("扣款"));
    EXPECT_EQ(rows[0].value, 7.0);
    EXPECT_EQ(rows[0].kind, 1);
    EXPECT_EQ(rows[0].formula, itemToken(a));
    EXPECT_EQ(rows[0].formulaText, QStringLiteral("扣款"));
    EXPECT_EQ(rows[1].itemNo, b);
    EXPECT_EQ(rows[1].name, QStringLiteral("基本工资"));
    EXPECT_EQ(rows[1].kind, 0);
    EXPECT_EQ(rows[1].formula, itemToken(b));
    EXPECT_EQ(rows[1].formulaText, QStringLiteral("基本工资"));

    testing_support::refuseWrites(db(), "keep", "UPDATE", "stsySalaryItem", QStringLiteral("NEW.iSalaryItemNo=%1").arg(b));
    EXPECT_FALSE(ok(store().ExchangeItems(rows[0], rows[1])));
    EXPECT_EQ(notice().text, QStringLiteral("保存数据出现错误！"));
    EXPECT_EQ(items(suit)[0].name, QStringLiteral("扣款"));
}

// An empty box or a lone "." reads as 0. Only digits, a single dot and backspace (8) are accepted
// as keys.
TEST(ValueBox, EmptyOrDotReadsAsZeroAndOnlyNumberKeysPass)
{
    EXPECT_EQ(ItemValueFromText(""), 0.0);
    EXPECT_EQ(ItemValueFromText("."), 0.0);
    EXPECT_EQ(ItemValueFromText("12.5"), 12.5);
    EXPECT_TRUE(ValueBoxAcceptsKey("12", u'7'));
    EXPECT_TRUE(ValueBoxAcceptsKey("12", u'.'));
    EXPECT_FALSE(ValueBoxAcceptsKey("1.2", u'.'));
    EXPECT_TRUE(ValueBoxAcceptsKey("1.2", QChar(8)));
    EXPECT_FALSE(ValueBoxAcceptsKey("12", u'-'));
    EXPECT_FALSE(ValueBoxAcceptsKey("12", u'e'));
}

} // namespace

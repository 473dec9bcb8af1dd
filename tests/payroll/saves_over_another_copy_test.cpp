/*
 * Checks that each payroll store refuses a save made over a row that a second connection changed
 * after this copy read it, and that name, limit and formula-use tests are repeated inside the
 * write's transaction. Each case starts from the rows reset() writes, reads through the store,
 * lets the other copy write, then runs a save closure. told() and thrown() turn a returned outcome
 * or a thrown RecordChangedError into refusal text, which is empty when the save went through. The
 * first test hands its case table and reset() to a shared helper; the second runs its own loop and
 * counts what this copy alone would have stored.
 */
#include "salary_manage_fixture.h"

#include "payroll/agent/suit_agent_store.h"
#include "payroll/entry/salary_entry_store.h"
#include "payroll/formats/salary_format_store.h"
#include "payroll/grades/salary_grade_store.h"
#include "payroll/memo/salary_memo_store.h"
#include "payroll/newmonth/new_month_service.h"
#include "payroll/options/payroll_options.h"
#include "payroll/suits/suit_store.h"
#include "payroll/tax/cess_store.h"
#include "platform/db/row_version.h"
#include "support/another_copy.h"

#include <functional>

using namespace payroll;

namespace {


// Each payroll store that saves a row another copy of the program can change:
// this copy reads, the other copy (its own connection) changes or deletes the
// row, this copy saves. The save is refused with the one message and the row
// stays as the other copy left it; read again, the save goes through.
class PayrollSavesOverAnotherCopyTest : public SalaryManageFixture {
protected:
    // The rows every case starts from.
    void reset()
    {
        // Every table the cases write is emptied so each case starts from the same rows; in
        // sthrmsBaseInfo only ids 800 and 801 are removed, so rows of other types, such as the
        // iType=30 row the cut-off day cases read, stay as the fixture has them.
        db().execute("DELETE FROM stsysuit");
        db().execute("DELETE FROM stsySalaryItem");
        db().execute("DELETE FROM sthrmsBaseInfo WHERE iBaseInfoID IN (800, 801)");
        db().execute("DELETE FROM stSalaryFormat");
        db().execute("DELETE FROM stsySalaryDetail");
        db().execute("DELETE FROM stsyTitle");
        // One title makes a January month of batch 1 and set 1 with a single item, number 10; the
        // detail row is employee 21's card for that month, with total and first item both 100.
        db().execute("INSERT INTO stsyTitle (iBatchNo, iSuitNo, sSalaryDate, sItemsName, sFormula, iSalaryItemNo) "
                     "VALUES (1, 1, '2026-01', '基本工资', ':g10@', 10)");
        db().execute("INSERT INTO stsySalaryDetail (iEmplyID, sDate, iBatchNo, iSuitNo, fTotal, fItem1) "
                     "VALUES (21, '2026-01', 1, 1, 100, 100)");
        // Assignments are cleared before the employees are added again; employee 21 then gets set
        // 1 and employee 22 gets none, which the "without a set" case relies on.
        db().execute("DELETE FROM stsyEmandSuit");
        db().execute("DELETE FROM sthrEmployee WHERE iEmplyID IN (21, 22)");
        addEmployee(21, QStringLiteral("E21"), QStringLiteral("张三"), QStringLiteral("01"));
        addEmployee(22, QStringLiteral("E22"), QStringLiteral("李四"), QStringLiteral("01"));
        db().execute("INSERT INTO stsyEmandSuit (iEmplyID, iSuitNo, fSalaryDegree) VALUES (21, 1, 0)");
        // Set 3 is the target of the Assign cases and of the case where the set is deleted
        // meanwhile.
        addSuit(1, QStringLiteral("月薪"));
        addSuit(3, QStringLiteral("职务薪"));
        // Items 10 and 11 belong to set 1; the formula cases make item 11's formula use item 10.
        db().execute("INSERT INTO stsySalaryItem (iSalaryItemNo, iSuitNo, sSalaryItemName, fItemValue, iflag, sFormula, "
                     "sFormulaText) VALUES (10, 1, '基本工资', 100, 1, ':g10@', '基本工资'), "
                     "(11, 1, '奖金', 0, 1, ':g11@', '奖金')");
        // Grade 800 has type 150; bracket 801 has type 202, and its sName '5000' is the key that
        // loadCessTable("5000") reads it back by.
        db().execute("INSERT INTO sthrmsBaseInfo (iBaseInfoID, iType, sName, fPara1) VALUES (800, 150, '一级', 900)");
        db().execute("INSERT INTO sthrmsBaseInfo (iBaseInfoID, iType, sName, fValue, fPara1, fPara2, sPara1, sPara2) "
                     "VALUES (801, 202, '5000', 1, 3, 0, '0', '3000')");
        // Format 5 is the only template, so loadSalaryFormats(db()).value(0) is always this row.
        db().execute("INSERT INTO stSalaryFormat (iFormatExportID, sModelName, sModelContent) VALUES (5, '银行', 'a')");
    }
    // A new SuitStore is built on every call, over the same connection, so nothing read by one
    // call is held for the next; new serial numbers come from dm().NextSerialNo.
    SuitStore suits() { return SuitStore(db(), [this](int type) { return dm().NextSerialNo(type); }); }
    SalaryItemRow item(int itemNo)
    {
        SalaryItemRow row;
        bool found = false;
        EXPECT_TRUE(suits().LoadItem(itemNo, row, found));
        return row;
    }
    // QList::value(0) gives a default SuitEntry when no set is loaded.
    SuitEntry suit()
    {
        QList<SuitEntry> list;
        EXPECT_TRUE(suits().LoadSuits(list));
        return list.value(0);
    }
    // The refusal's text of an outcome or a thrown check; empty when it went through.
    template <typename T>
    static QString told(const platform::Outcome<T> &outcome)
    {
        // An outcome tests true when the save went through, so the text is taken only from a
        // refusal.
        return outcome ? QString() : outcome.notice().text;
    }
    // Only RecordChangedError is caught; any other exception leaves this function and fails the
    // test, and a save that returns normally gives an empty string.
    static QString thrown(const std::function<void()> &save)
    {
        try {
            save();
        } catch (const platform::RecordChangedError &e) {
            return e.engineText();
        }
        return {};
    }
};

TEST_F(PayrollSavesOverAnotherCopyTest, EveryStoreRefusesAWriteOverAnotherCopysChange)
{
    // The card entry of employee 21 in January: read, then saved with a new first item.
    const auto cardOfEmployee21 = [&] {
        const SalaryMonth month{1, 1, QStringLiteral("2026-01")};
        platform::RowVersion read;
        payroll::loadEmployeeValues(db(), 21, month, 1, read);
        const QList<SalaryMonthItem> items = loadSalaryMonthItems(db(), month);
        return std::function<QString()>([=, this] {
            // The captured read is const inside this non-mutable lambda, so a local copy is what
            // saveCardRow gets, and each run starts again from the version as read.
            platform::RowVersion version = read;
            return thrown([&] {
                payroll::saveCardRow(db(), month, 21, items, {"120"}, payroll::SuitItems, version);
            });
        });
    };
    // Each case gives a label, the table the other copy writes, the other copy's statement, and a
    // factory that reads now and returns the save to run afterwards.
    const std::vector<testing_support::AnotherCopyCase> cases{
        {"set renamed", "stsysuit", "UPDATE stsysuit SET sSuitName='Monthly' WHERE iSuitNo=1",
         [&] {
             const SuitEntry read = suit();
             return [=, this] { return told(suits().RenameSuit(read, QStringLiteral("周薪"))); };
         }},
        {"set deleted", "stsysuit", "DELETE FROM stsysuit WHERE iSuitNo=1",
         [&] {
             const SuitEntry read = suit();
             return [=, this] { return told(suits().RenameSuit(read, QStringLiteral("周薪"))); };
         }},
        {"item", "stsySalaryItem", "UPDATE stsySalaryItem SET fItemValue=150 WHERE iSalaryItemNo=10",
         [&] {
             const SalaryItemRow read = item(10);
             return [=, this] { return told(suits().UpdateItem(1, read, QStringLiteral("基本工资"), 120, 1)); };
         }},
        {"item name case", "stsySalaryItem", "UPDATE stsySalaryItem SET sFormulaText='JB' WHERE iSalaryItemNo=10",
         [&] {
             // This copy first stores 'jb', then the other copy writes 'JB'; a change in letter
             // case alone must still count as a change.
             db().execute("UPDATE stsySalaryItem SET sFormulaText='jb' WHERE iSalaryItemNo=10");
             const SalaryItemRow read = item(10);
             return [=, this] { return told(suits().UpdateItem(1, read, QStringLiteral("基本工资"), 120, 1)); };
         }},
        {"item deleted", "stsySalaryItem", "UPDATE stsySalaryItem SET sSalaryItemName='津贴' WHERE iSalaryItemNo=11",
         [&] {
             // The other copy only renames item 11, yet deleting the row as read must be refused.
             const SalaryItemRow read = item(11);
             return [=, this] { return told(suits().DeleteItem(read)); };
         }},
        {"items exchanged", "stsySalaryItem", "UPDATE stsySalaryItem SET fItemValue=1 WHERE iSalaryItemNo=11",
         [&] {
             // The other copy changes only the second of the two rows, so the exchange has to test
             // both versions it read.
             const SalaryItemRow first = item(10), second = item(11);
             return [=, this] { return told(suits().ExchangeItems(first, second)); };
         }},
        {"formula", "stsySalaryItem", "UPDATE stsySalaryItem SET sFormula=':g10@*2' WHERE iSalaryItemNo=11",
         [&] {
             const SalaryItemRow read = item(11);
             return [=, this] {
                 // SaveFormula is handed a copy it may change, and it reports the refusal by
                 // throwing, so it goes through thrown().
                 SalaryItemRow mine = read;
                 return thrown([&] { suits().SaveFormula(mine, QStringLiteral("基本工资"), QStringLiteral(":g10@")); });
             };
         }},
        {"grade", "sthrmsBaseInfo", "UPDATE sthrmsBaseInfo SET fPara1=950 WHERE iBaseInfoID=800",
         [&] {
             const platform::RowVersion read = loadSalaryGrade(db(), 800)->Version;
             return [=, this] {
                 return told(saveSalaryGrade(db(), [] { return -1; }, 800, read, QStringLiteral("一级"), "1000"));
             };
         }},
        {"cut-off day", "sthrmsBaseInfo", "UPDATE sthrmsBaseInfo SET sPara1='20' WHERE iType=30",
         [&] {
             // Both cut-off day cases read the same row; the second changes only sName, so the
             // version must cover columns other than the day itself.
             const CutoffDay read = loadCutoffDay(db());
             return [=, this] {
                 platform::RowVersion version = read.version;
                 return told(saveCutoffDay(db(), read.id, version, QStringLiteral("10"), [] { return -1; }));
             };
         }},
        {"cut-off day's other columns", "sthrmsBaseInfo", "UPDATE sthrmsBaseInfo SET sName='结算日' WHERE iType=30",
         [&] {
             const CutoffDay read = loadCutoffDay(db());
             return [=, this] {
                 platform::RowVersion version = read.version;
                 return told(saveCutoffDay(db(), read.id, version, QStringLiteral("10"), [] { return -1; }));
             };
         }},
        {"assignment of an employee with a set", "stsyEmandSuit",
         "UPDATE stsyEmandSuit SET iSuitNo=2 WHERE iEmplyID=21",
         [&] {
             // The version is built from the set number as the list showed it, 1 for employee 21;
             // the other copy then moves that employee to set 2.
             const platform::RowVersion read = SuitAgentStore::AssignmentAsRead(21, QStringLiteral("1"));
             return [=, this] {
                 return thrown([&] { SuitAgentStore(db()).Assign({21}, 3, {read}); });
             };
         }},
        {"assignment of an employee without a set", "stsyEmandSuit",
         "INSERT INTO stsyEmandSuit (iEmplyID, iSuitNo, fSalaryDegree) VALUES (22, 2, 0)",
         [&] {
             // An empty set text reads employee 22 as having no set; the other copy inserting a
             // row for 22 must then refuse the Assign.
             const platform::RowVersion read = SuitAgentStore::AssignmentAsRead(22, QString());
             return [=, this] {
                 return thrown([&] { SuitAgentStore(db()).Assign({22}, 3, {read}); });
             };
         }},
        {"set withdrawn", "stsyEmandSuit", "DELETE FROM stsyEmandSuit WHERE iEmplyID=21",
         [&] {
             const platform::RowVersion read = SuitAgentStore::AssignmentAsRead(21, QStringLiteral("1"));
             return [=, this] { return thrown([&] { SuitAgentStore(db()).Withdraw({21}, {read}); }); };
         }},
        {"salary card", "stsySalaryDetail", "UPDATE stsySalaryDetail SET fItem1=150 WHERE iEmplyID=21",
         cardOfEmployee21},
        {"salary card's total", "stsySalaryDetail", "UPDATE stsySalaryDetail SET fTotal=150 WHERE iEmplyID=21",
         cardOfEmployee21},
        {"salary card's set", "stsySalaryDetail", "UPDATE stsySalaryDetail SET iSuitNo=2 WHERE iEmplyID=21",
         cardOfEmployee21},
        {"salary card's item past the month's", "stsySalaryDetail", "UPDATE stsySalaryDetail SET fItem2=5 WHERE iEmplyID=21",
         cardOfEmployee21},
        {"salary card whose row another copy deleted", "stsySalaryDetail",
         "DELETE FROM stsySalaryDetail WHERE iEmplyID=21", cardOfEmployee21},
        {"salary card whose month another copy made anew", "stsyTitle",
         "UPDATE stsyTitle SET sFormula=':g10@*2' WHERE iSalaryItemNo=10", cardOfEmployee21},
        {"tax bracket", "sthrmsBaseInfo", "UPDATE sthrmsBaseInfo SET fPara1=10 WHERE iBaseInfoID=801",
         [&] {
             const tax::CessRow read = *tax::loadCessRow(db(), 801);
             return [=, this] {
                 tax::CessRow mine = read;
                 // This copy changes the rate while the other copy changed fPara1 of the same
                 // bracket.
                 mine.rate = 4;
                 return told(tax::saveCessRow(db(), mine));
             };
         }},
        {"template renamed", "stSalaryFormat", "UPDATE stSalaryFormat SET sModelName='工行' WHERE iFormatExportID=5",
         [&] {
             const SalaryFormat read = loadSalaryFormats(db()).value(0);
             // Rename and delete both pass the name as read, so a template renamed by the other
             // copy is refused.
             return [=, this] { return thrown([&] { renameSalaryFormat(db(), read.id, read.name, "建行"); }); };
         }},
        {"template deleted", "stSalaryFormat", "UPDATE stSalaryFormat SET sModelName='工行' WHERE iFormatExportID=5",
         [&] {
             const SalaryFormat read = loadSalaryFormats(db()).value(0);
             return [=, this] { return thrown([&] { deleteSalaryFormat(db(), read.id, read.name); }); };
         }},
        {"template deleted while its text is shown", "stSalaryFormat",
         "UPDATE stSalaryFormat SET sModelContent='A' WHERE iFormatExportID=5",
         [&] {
             const SalaryFormat read = loadSalaryFormats(db()).value(0);
             // The text is read as the window would show it; the other copy changes sModelContent,
             // so the delete is refused although id and name still match.
             const QString text = loadSalaryFormatContent(db(), 5).value_or(QString());
             return [=, this] { return thrown([&] { deleteSalaryFormat(db(), read.id, read.name, text); }); };
         }},
        {"set deleted, a user added meanwhile", "stsyEmandSuit",
         "INSERT INTO stsyEmandSuit (iEmplyID, iSuitNo, fSalaryDegree) VALUES (22, 1, 0)",
         [&] {
             const SuitEntry read = suit();
             // The set's item names and users are gathered before the other copy adds employee 22
             // as a user of set 1.
             SuitStore::Named named;
             for (const SalaryItemRow &item : readSuitItems(db(), 1))
                 named.items << item.name;
             EXPECT_TRUE(suits().SuitUsers(1, named.users));
             return [=, this] { return told(suits().DeleteSuit(read, named)); };
         }},
        {"item added to a set deleted meanwhile", "stsysuit", "UPDATE stsysuit SET iflag=0 WHERE iSuitNo=1",
         [&] { return [this] { return told(suits().AddItem(1, QStringLiteral("津贴"), 0, 1)); }; }},
        {"formula using an item deleted meanwhile", "stsySalaryItem", "DELETE FROM stsySalaryItem WHERE iSalaryItemNo=10",
         [&] {
             // Item 10, which the new formula uses, is deleted by the other copy after item 11 was
             // read.
             const SalaryItemRow read = item(11);
             return [=, this] {
                 SalaryItemRow mine = read;
                 return thrown(
                     [&] { suits().SaveFormula(mine, QStringLiteral("基本工资*2"), QStringLiteral(":g10@ *2")); });
             };
         }},
        {"grade deleted", "sthrmsBaseInfo", "UPDATE sthrmsBaseInfo SET fPara1=950 WHERE iBaseInfoID=800",
         [&] {
             const SalaryGrade read = *loadSalaryGrade(db(), 800);
             return [=, this] { return told(deleteSalaryGrade(db(), read)); };
         }},
        {"grade given to employees, renamed meanwhile", "sthrmsBaseInfo",
         "UPDATE sthrmsBaseInfo SET sName='二级' WHERE iBaseInfoID=800",
         [&] {
             const SalaryGrade read = *loadSalaryGrade(db(), 800);
             // The grade is read as it was named, then given to employee 21 after the other copy
             // renamed it.
             return [=, this] { return told(setEmployeesGrade(db(), read, {21})); };
         }},
        {"grade given to an employee deleted meanwhile", "sthrEmployee", "DELETE FROM sthrEmployee WHERE iEmplyID=22",
         [&] {
             const SalaryGrade read = *loadSalaryGrade(db(), 800);
             return [=, this] { return told(setEmployeesGrade(db(), read, {21, 22})); };
         }},
        {"tax bracket deleted", "sthrmsBaseInfo", "UPDATE sthrmsBaseInfo SET fPara1=10 WHERE iBaseInfoID=801",
         [&] {
             // The bracket is read through the table keyed '5000', the sName of row 801.
             const tax::TaxBracket read = tax::loadCessTable(db(), QStringLiteral("5000")).value(0);
             return [=, this] { return told(tax::deleteCessRow(db(), read)); };
         }},
        {"template added under a name taken meanwhile", "stSalaryFormat",
         "INSERT INTO stSalaryFormat (iFormatExportID, sModelName, sModelContent) VALUES (6, '建行', '')",
         [&] { return [this] { return thrown([&] { addSalaryFormat(db(), QStringLiteral("建行"), [] { return 7; }); }); }; }},
        {"template renamed to a name taken meanwhile", "stSalaryFormat",
         "INSERT INTO stSalaryFormat (iFormatExportID, sModelName, sModelContent) VALUES (6, '建行', '')",
         [&] {
             const SalaryFormat read = loadSalaryFormats(db()).value(0);
             return [=, this] { return thrown([&] { renameSalaryFormat(db(), read.id, read.name, "建行"); }); };
         }},
        {"salary memo", "sthrEmployee", "UPDATE sthrEmployee SET sServer5='别人的' WHERE iEmplyID=21",
         [&] {
             // The memo lives in employee 21's sServer5 column, which is what the other copy
             // writes.
             const platform::RowVersion read = loadSalaryMemo(db(), 21)->Version;
             return [=, this] {
                 platform::RowVersion version = read;
                 return thrown([&] { saveSalaryMemo(db(), version, QStringLiteral("我的")); });
             };
         }},
        {"set given to employees, deleted meanwhile", "stsysuit", "UPDATE stsysuit SET iflag=0 WHERE iSuitNo=3",
         [&] {
             // Employee 22 is read with no set, but this time the other copy sets iflag=0 on set
             // 3, the set being assigned.
             const platform::RowVersion read = SuitAgentStore::AssignmentAsRead(22, QString());
             return [=, this] { return thrown([&] { SuitAgentStore(db()).Assign({22}, 3, {read}); }); };
         }},
        {"new month, a set given to the department meanwhile", "stsySalaryDetail",
         "INSERT INTO stsyEmandSuit (iEmplyID, iSuitNo, fSalaryDegree) VALUES (22, 3, 0)",
         [&] {
             // The preview of department 01's February month for set 1 is stored as agreed;
             // employee 22 is then given set 3, so what was agreed no longer holds when the month
             // is created.
             NewMonthRequest request;
             request.DeptCode = QStringLiteral("01");
             request.TargetMonth = QStringLiteral("2026-02");
             request.SuitNos = {1};
             request.SuitsListed = true;
             request.Agreed = previewSalaryMonth(db(), request);
             return [=, this] {
                 return thrown([&] { createSalaryMonth(db(), request, {[this] { return dm().NextSerialNo(3); }, {}}); });
             };
         }},
        {"template text", "stSalaryFormat", "UPDATE stSalaryFormat SET sModelContent='A' WHERE iFormatExportID=5",
         [&] {
             const QString read = loadSalaryFormatContent(db(), 5).value_or(QString());
             return [=, this] { return thrown([&] { saveSalaryFormatContent(db(), 5, read, "b"); }); };
         }},
    };
    // env.location() lets the helper open the other copy's own connection; reset() is run for each
    // case.
    testing_support::expectRefusedOverAnotherCopy(db(), env.location(), cases, [this] { reset(); });
}

// A set's and its items' names, the limit of 50 items and the formulas
// that use an item are tested again inside the write's transaction: another
// copy taking the name, filling the set or using the item after the
// window's test (or the store's own first test) is refused with the same
// message as before, and nothing is written.
TEST_F(PayrollSavesOverAnotherCopyTest, NamesLimitsAndUsesAreTestedAgainWhenTheWriteLands)
{
    // This prefix takes any number of value tuples after it.
    const QString itemInsert = QStringLiteral("INSERT INTO stsySalaryItem (iSalaryItemNo, iSuitNo, sSalaryItemName, "
                                              "fItemValue, iflag, sFormula, sFormulaText) VALUES ");
    // Forty-eight items numbered 900 to 947 join items 10 and 11 in set 1, reaching 50; the first
    // tuple has no leading comma, so k=0 gives "(900, 1, …)" and k=1 gives ", (901, 1, …)".
    QString fortyEightItems;
    for (int k = 0; k < 48; ++k)
        fortyEightItems += QStringLiteral("%1(%2, 1, '项目%2', 0, 1, ':g%2@', '项目%2')")
                               .arg(k == 0 ? QString() : QStringLiteral(", "))
                               .arg(900 + k);
    // The other copy's set takes the same name this copy creates or renames to.
    const QString newSet = QStringLiteral("INSERT INTO stsysuit (iSuitNo, sSuitName, iflag) VALUES (9, '周薪', 1)");
    const QString newItem = itemInsert + QStringLiteral("(12, 1, '津贴', 0, 1, ':g12@', '津贴')");
    struct Case {
        const char *write;
        QString otherCopy;
        bool atBegin; // the other copy lands as the write's transaction begins, after the store's own first test
        std::function<QString()> save;
        QString refusal;
        // Each query gives 0 when only the other copy wrote; for "new set", COUNT(*) - 1 is 1 - 1
        // = 0 with the other copy's row alone, and 1 if this copy also stored one.
        QString stored; // a count of what only this copy's write would have stored
    };
    const std::vector<Case> cases{
        {"new set", newSet, true, [&] { return told(suits().CreateSuit(QStringLiteral("周薪"))); },
         SuitMessages::SuitNameTaken, "SELECT COUNT(*) - 1 FROM stsysuit WHERE sSuitName='周薪'"},
        {"set renamed", newSet, true,
         [&] { return told(suits().RenameSuit(suit(), QStringLiteral("周薪"))); }, SuitMessages::SuitNameTaken,
         "SELECT COUNT(*) FROM stsysuit WHERE iSuitNo=1 AND sSuitName<>'月薪'"},
        {"item added", newItem, false, [&] { return told(suits().AddItem(1, QStringLiteral("津贴"), 0, 1)); },
         SuitMessages::ItemNameTaken, "SELECT COUNT(*) - 1 FROM stsySalaryItem WHERE sSalaryItemName='津贴'"},
        {"item added past the limit", itemInsert + fortyEightItems, false,
         [&] { return told(suits().AddItem(1, QStringLiteral("津贴"), 0, 1)); }, SuitMessages::ItemLimit,
         "SELECT COUNT(*) - 50 FROM stsySalaryItem WHERE iSuitNo=1"},
        {"item renamed", newItem, true,
         [&] { return told(suits().UpdateItem(1, item(11), QStringLiteral("津贴"), 0, 1)); },
         SuitMessages::ItemNameTaken, "SELECT COUNT(*) FROM stsySalaryItem WHERE iSalaryItemNo=11 AND sSalaryItemName<>'奖金'"},
        {"item deleted", "UPDATE stsySalaryItem SET sFormula=':g10@ *2' WHERE iSalaryItemNo=11", false,
         [&] { return told(suits().DeleteItem(item(10))); }, SuitStore::DependentItemsText({QStringLiteral("奖金")}),
         "SELECT 1 - COUNT(*) FROM stsySalaryItem WHERE iSalaryItemNo=10"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.write);
        reset();
        // What the window tests first passes.
        if (QString::fromUtf8(c.write).startsWith(QStringLiteral("item added"))) {
            ASSERT_TRUE(suits().AcceptNewItem(1, QStringLiteral("津贴")));
        }
        if (QString::fromUtf8(c.write) == QStringLiteral("item deleted")) {
            ASSERT_TRUE(suits().CanDeleteItem(1, 10, QStringLiteral("基本工资")));
        }
        // For atBegin cases the hook lets the other copy write once, on the first statement that
        // starts with BEGIN, after the store's first test but before the tests inside its
        // transaction; other cases write before the save starts.
        bool landed = false;
        if (c.atBegin)
            db().setBeforeStatement([&](const QString &statement) {
                if (!landed && statement.startsWith(QStringLiteral("BEGIN"))) {
                    landed = true;
                    testing_support::runOn(env.location(), c.otherCopy);
                }
            });
        else
            testing_support::runOn(env.location(), c.otherCopy);
        const QString refusal = c.save();
        // The hook is cleared so the next case's reset() and save do not set it off.
        db().setBeforeStatement({});
        // An atBegin case that never saw BEGIN would pass without testing the transaction, so
        // landed must be set.
        EXPECT_TRUE(landed || !c.atBegin);
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_EQ(db().scalar(c.stored).toInt(), 0) << "stored over the other copy";
    }
}

} // namespace

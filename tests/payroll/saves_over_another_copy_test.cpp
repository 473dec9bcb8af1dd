#include "salary_manage_fixture.h"

#include "payroll/agent/suit_agent_store.h"
#include "payroll/entry/salary_entry_store.h"
#include "payroll/formats/salary_format_store.h"
#include "payroll/grades/salary_grade_store.h"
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
        db().execute("DELETE FROM stsysuit");
        db().execute("DELETE FROM stsySalaryItem");
        db().execute("DELETE FROM sthrmsBaseInfo WHERE iBaseInfoID IN (800, 801)");
        db().execute("DELETE FROM stSalaryFormat");
        db().execute("DELETE FROM stsySalaryDetail");
        db().execute("DELETE FROM stsyTitle");
        db().execute("INSERT INTO stsyTitle (iBatchNo, iSuitNo, sSalaryDate, sItemsName, sFormula, iSalaryItemNo) "
                     "VALUES (1, 1, '2026-01', '基本工资', ':g10@', 10)");
        db().execute("INSERT INTO stsySalaryDetail (iEmplyID, sDate, iBatchNo, iSuitNo, fTotal, fItem1) "
                     "VALUES (21, '2026-01', 1, 1, 100, 100)");
        db().execute("DELETE FROM stsyEmandSuit");
        db().execute("DELETE FROM sthrEmployee WHERE iEmplyID IN (21, 22)");
        addEmployee(21, QStringLiteral("E21"), QStringLiteral("张三"), QStringLiteral("01"));
        addEmployee(22, QStringLiteral("E22"), QStringLiteral("李四"), QStringLiteral("01"));
        db().execute("INSERT INTO stsyEmandSuit (iEmplyID, iSuitNo, fSalaryDegree) VALUES (21, 1, 0)");
        addSuit(1, QStringLiteral("月薪"));
        db().execute("INSERT INTO stsySalaryItem (iSalaryItemNo, iSuitNo, sSalaryItemName, fItemValue, iflag, sFormula, "
                     "sFormulaText) VALUES (10, 1, '基本工资', 100, 1, ':g10@', '基本工资'), "
                     "(11, 1, '奖金', 0, 1, ':g11@', '奖金')");
        db().execute("INSERT INTO sthrmsBaseInfo (iBaseInfoID, iType, sName, fPara1) VALUES (800, 150, '一级', 900)");
        db().execute("INSERT INTO sthrmsBaseInfo (iBaseInfoID, iType, sName, fValue, fPara1, fPara2, sPara1, sPara2) "
                     "VALUES (801, 202, '5000', 1, 3, 0, '0', '3000')");
        db().execute("INSERT INTO stSalaryFormat (iFormatExportID, sModelName, sModelContent) VALUES (5, '银行', 'a')");
    }
    SuitStore suits() { return SuitStore(db(), [this](int type) { return dm().NextSerialNo(type); }); }
    SalaryItemRow item(int itemNo)
    {
        SalaryItemRow row;
        bool found = false;
        EXPECT_TRUE(suits().LoadItem(itemNo, row, found));
        return row;
    }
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
        return outcome ? QString() : outcome.notice().text;
    }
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
        platform::RowVersion read;
        payroll::loadEmployeeValues(db(), 21, QStringLiteral("2026-01"), 1, read);
        return std::function<QString()>([=, this] {
            platform::RowVersion version = read;
            const SalaryMonth month{1, 1, QStringLiteral("2026-01")};
            return thrown([&] {
                payroll::saveCardRow(db(), month, 21, loadSalaryMonthItems(db(), month), {"120"},
                                     payroll::SuitItems, version);
            });
        });
    };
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
             db().execute("UPDATE stsySalaryItem SET sFormulaText='jb' WHERE iSalaryItemNo=10");
             const SalaryItemRow read = item(10);
             return [=, this] { return told(suits().UpdateItem(1, read, QStringLiteral("基本工资"), 120, 1)); };
         }},
        {"item deleted", "stsySalaryItem", "UPDATE stsySalaryItem SET sSalaryItemName='津贴' WHERE iSalaryItemNo=11",
         [&] {
             const SalaryItemRow read = item(11);
             return [=, this] { return told(suits().DeleteItem(read)); };
         }},
        {"items exchanged", "stsySalaryItem", "UPDATE stsySalaryItem SET fItemValue=1 WHERE iSalaryItemNo=11",
         [&] {
             const SalaryItemRow first = item(10), second = item(11);
             return [=, this] { return told(suits().ExchangeItems(first, second)); };
         }},
        {"formula", "stsySalaryItem", "UPDATE stsySalaryItem SET sFormula=':g10@*2' WHERE iSalaryItemNo=11",
         [&] {
             const SalaryItemRow read = item(11);
             return [=, this] {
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
             const platform::RowVersion read = SuitAgentStore::AssignmentAsRead(21, QStringLiteral("1"));
             return [=, this] {
                 return thrown([&] { SuitAgentStore(db()).Assign({21}, 3, {read}); });
             };
         }},
        {"assignment of an employee without a set", "stsyEmandSuit",
         "INSERT INTO stsyEmandSuit (iEmplyID, iSuitNo, fSalaryDegree) VALUES (22, 2, 0)",
         [&] {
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
        {"salary card of an employee without a row", "stsySalaryDetail",
         "INSERT INTO stsySalaryDetail (iEmplyID, sDate, iBatchNo, iSuitNo, fTotal, fItem1) "
         "VALUES (22, '2026-01', 1, 1, 5, 5)",
         [&] {
             platform::RowVersion read;
             payroll::loadEmployeeValues(db(), 22, QStringLiteral("2026-01"), 1, read);
             return [=, this] {
                 platform::RowVersion version = read;
                 const SalaryMonth month{1, 1, QStringLiteral("2026-01")};
                 return thrown([&] {
                     payroll::saveCardRow(db(), month, 22, loadSalaryMonthItems(db(), month), {"120"},
                                          payroll::SuitItems, version);
                 });
             };
         }},
        {"tax bracket", "sthrmsBaseInfo", "UPDATE sthrmsBaseInfo SET fPara1=10 WHERE iBaseInfoID=801",
         [&] {
             const tax::CessRow read = *tax::loadCessRow(db(), 801);
             return [=, this] {
                 tax::CessRow mine = read;
                 mine.rate = 4;
                 return told(tax::saveCessRow(db(), mine));
             };
         }},
        {"template renamed", "stSalaryFormat", "UPDATE stSalaryFormat SET sModelName='工行' WHERE iFormatExportID=5",
         [&] {
             const SalaryFormat read = loadSalaryFormats(db()).value(0);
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
             const QString text = loadSalaryFormatContent(db(), 5).value_or(QString());
             return [=, this] { return thrown([&] { deleteSalaryFormat(db(), read.id, read.name, text); }); };
         }},
        {"template text", "stSalaryFormat", "UPDATE stSalaryFormat SET sModelContent='A' WHERE iFormatExportID=5",
         [&] {
             const QString read = loadSalaryFormatContent(db(), 5).value_or(QString());
             return [=, this] { return thrown([&] { saveSalaryFormatContent(db(), 5, read, "b"); }); };
         }},
    };
    testing_support::expectRefusedOverAnotherCopy(db(), env.location(), cases, [this] { reset(); });
}

} // namespace

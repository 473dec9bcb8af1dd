// Entries into a salary month while another copy of the program (a second
// connection to the same file or server database) deletes or changes the
// month's rows: a card, the grid, the imports and the batch tools write only
// into the rows as they are stored, and only while those rows still hold
// what the entry read.
#include "payroll/entry/fm_salary_grid.h"
#include "payroll/entry/frm_salary_input.h"
#include "payroll/entry/salary_entry_store.h"
#include "payroll/manage/fm_workage_salary_import.h"
#include "payroll/manage/month_handover.h"
#include "payroll/manage/frm_salary_manage.h"
#include "payroll/month/salary_month_view.h"
#include "payroll/month/stored_month_row.h"
#include "payroll/tax/month_tax_store.h"
#include "payroll/tools/group_item_edit.h"
#include "payroll/tools/item_value_texts.h"
#include "salary_manage_fixture.h"
#include "support/another_copy.h"
#include "support/lock_waiters.h"
#include "wages_reports/payout/payout_reads.h"
#include "employees/workage/fm_workage_manage.h"
#include "wages_reports/salary_import/salary_item_import.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QTreeWidget>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using payroll::SalaryMonth;
using testing_support::AnotherCopyCase;
using testing_support::RecordChangedRefusal;

namespace {

// What a write answered: the refusal's text (of a notice or a thrown
// RecordChangedError), empty when it went through.
QString told(const platform::Done &done) { return done ? QString() : done.notice().text; }
QString thrown(const std::function<void()> &write)
{
    try {
        write();
    } catch (const platform::RecordChangedError &e) {
        return e.engineText();
    }
    return {};
}

// The standard month of 总部 (01): 李四 (2, A001) and 张三 (1, A002, in 财务科
// 0101), items 基本工资, 奖金, 实发工资 = their sum; 王五 (3) of 工厂 (02).
class MonthEntriesOverAnotherCopyTest : public SalaryManageFixture {
protected:
    void SetUp() override
    {
        SalaryManageFixture::SetUp();
        SalaryNumberMask = QStringLiteral("0.00");
        standardMonth();
        setListOptions({{QStringLiteral("部门"), QStringLiteral("sDept"), 0}});
    }
    void TearDown() override { window.reset(); }

    // The month's rows back as standardMonth left them.
    void resetRows()
    {
        db().execute(QStringLiteral("DELETE FROM stsySalaryDetail"));
        db().execute(QStringLiteral("DELETE FROM stsyTitle"));
        addTitles(month, {{QStringLiteral("基本工资"), QStringLiteral(":g10@")},
                          {QStringLiteral("奖金"), QStringLiteral(":g11@")},
                          {QStringLiteral("实发工资"), QStringLiteral(":g10@ +:g11@")}});
        addRow(1, month, {3000, 200, 3200});
        addRow(2, month, {2500.5, 100, 2600.5});
        addRow(3, month, {1000, 0, 1000});
    }
    void showPayroll()
    {
        CurrentGroup = QStringLiteral("财务");
        db().execute(QStringLiteral("DELETE FROM tUserPower WHERE uID=:g"), {{"g", CurrentGroup}});
        db().execute(QStringLiteral("INSERT INTO tUserPower (uID, uRes, iNew, iEdit, iDelete) VALUES "
                                    "(:g, '0201', 0, 1, 1)"),
                     {{"g", CurrentGroup}});
        window = std::make_unique<TFrmSalaryManage>();
        window->FormShow();
        window->SpinEditYear->setValue(2024);
        const auto found = window->TViewMain->findItems(QStringLiteral("总部"), Qt::MatchExactly | Qt::MatchRecursive);
        window->TViewMainClick(found.first());
        window->SBtnViewSalary->click();
    }
    QStringList listedNumbers() const
    {
        QStringList numbers;
        for (int r = 0; r < window->LVSalaryTable->topLevelItemCount(); ++r)
            if (window->LVSalaryTable->topLevelItem(r)->data(0, Qt::UserRole).toInt() > 0)
                numbers << window->LVSalaryTable->topLevelItem(r)->text(0);
        return numbers;
    }
    static QShortcut *shortcut(QWidget &window, const QKeySequence &keys)
    {
        for (QShortcut *s : window.findChildren<QShortcut *>())
            if (s->key() == keys)
                return s;
        return nullptr;
    }
    // What 工资发放 offers 总部 for the month.
    QList<int> offeredForPayout()
    {
        QList<int> ids;
        for (const payout::PayableRow &row :
             payout::readPayable(db(), {month.Date, month.Date}, QStringLiteral("01")))
            ids << row.emplyId;
        return ids;
    }

    std::unique_ptr<TFrmSalaryManage> window;
};

// The issue's case through the payroll window: 总部's month rows are deleted
// on another computer while 张三 is still listed. His card, opened after
// that or already open, stores nothing: no new row holding only the typed
// bonus, and nothing that 工资发放 could offer.
TEST_F(MonthEntriesOverAnotherCopyTest, ACardOverMonthRowsDeletedElsewhereStoresNothing)
{
    for (const bool openedAfter : {true, false}) {
        SCOPED_TRACE(openedAfter ? "card opened after the rows went" : "card open when the rows went");
        resetRows();
        showPayroll();
        ASSERT_EQ(listedNumbers(), (QStringList{"A001", "A002"}));
        window->LVSalaryTable->setCurrentItem(window->LVSalaryTable->findItems("A002", Qt::MatchExactly).first());
        const auto deleteElsewhere = [this] {
            testing_support::runOn(env.location(),
                                   QStringLiteral("DELETE FROM stsySalaryDetail WHERE iEmplyID IN (1, 2)"));
        };
        if (openedAfter)
            deleteElsewhere();
        QStringList shownBoxes;
        bool saveOffered = true;
        dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) {
            auto &card = dynamic_cast<TFrmSalaryInput &>(d);
            card.show(); // as the modal run shows it
            if (!openedAfter)
                deleteElsewhere();
            for (int i = 0; i < card.ItemCount; ++i)
                shownBoxes << card.ValueBoxes[size_t(i)]->text();
            saveOffered = card.BitBtnSave->isEnabled();
            card.ValueBoxes[1]->setText(QStringLiteral("20"));
            Q_EMIT shortcut(card, QKeySequence(Qt::CTRL | Qt::Key_S))->activated();
            EXPECT_TRUE(card.SB_Saved->text().isEmpty());
        });
        if (openedAfter)
            dialogs.answer(platform::Ok); // the card's box as it opens
        dialogs.answer(platform::Ok);     // the box of the save refused
        const std::size_t before = dialogs.seen().size();
        window->MMN_ES_CARDClick();
        ASSERT_GE(dialogs.seen().size(), before + 2);
        EXPECT_EQ(dialogs.last().text, RecordChangedRefusal);
        if (openedAfter) {
            EXPECT_EQ(dialogs.seen()[before + 1].text, RecordChangedRefusal);
            EXPECT_EQ(shownBoxes, (QStringList{"", "", ""})) << "empty boxes shown as his stored pay";
            EXPECT_FALSE(saveOffered);
        } else {
            EXPECT_EQ(shownBoxes, (QStringList{"3000.00", "200.00", "3200.00"}));
        }
        EXPECT_EQ(rowCount(QStringLiteral("iEmplyID IN (1, 2)")), 0) << "a new row was stored";
        EXPECT_EQ(offeredForPayout(), QList<int>{});
        // The list read again as the card closed: nobody of 总部 is listed.
        EXPECT_EQ(listedNumbers(), QStringList{});
        window.reset();
    }
}

// The grid over the same rows: a changed line left after another computer
// deleted the month's rows (or changed the line's row) is refused with the
// one box, nothing is stored, and the grid reads the month again; so is the
// save of the line asked for at closing, and the grid stays open.
TEST_F(MonthEntriesOverAnotherCopyTest, TheGridOverRowsChangedElsewhereStoresNothingAndReadsAgain)
{
    struct Case {
        const char *otherCopy;
        bool leaveLine; // else the window is closed with the line changed
        int linesAfter;
    };
    for (const Case &c : {Case{"DELETE FROM stsySalaryDetail WHERE iEmplyID IN (1, 2)", true, 0},
                          Case{"UPDATE stsySalaryDetail SET fItem1=2600 WHERE iEmplyID=2", true, 2},
                          Case{"DELETE FROM stsySalaryDetail WHERE iEmplyID IN (1, 2)", false, 0}}) {
        SCOPED_TRACE(std::string(c.otherCopy) + (c.leaveLine ? " (line left)" : " (closing)"));
        resetRows();
        TFmSalaryGrid grid;
        grid.SuitNo = QStringLiteral("1");
        grid.BatchNo = QStringLiteral("5");
        grid.DeptNo = QStringLiteral("01");
        grid.SalaryDate = month.Date;
        grid.LoadGrid();
        ASSERT_EQ(grid.SGd_Detail->rowCount(), 2); // 李四, 张三
        const int bonus = grid.FirstItemColumn() + 1;
        testing_support::runOn(env.location(), QString::fromUtf8(c.otherCopy));
        const QStringList before = allRows();
        grid.SGd_Detail->setCurrentCell(0, bonus);
        grid.setCellText(0, bonus, QStringLiteral("20"));
        if (c.leaveLine) {
            dialogs.answer(platform::Ok);
            grid.LeaveCell(bonus, 0, bonus, 1);
        } else {
            dialogs.answer(platform::Yes).answer(platform::Ok); // 退出前是否要保存？, then the box
            EXPECT_FALSE(grid.CloseCheck()) << "closed over a refused save";
        }
        EXPECT_EQ(dialogs.last().text, RecordChangedRefusal);
        EXPECT_EQ(allRows(), before);
        EXPECT_EQ(grid.SGd_Detail->rowCount(), c.linesAfter);
        if (c.linesAfter > 0) {
            EXPECT_EQ(grid.cellText(0, grid.FirstItemColumn()), QStringLiteral("2600.00"));
        }
    }
}

// The work ages written into the month from the work-age window: one row of
// the month's employees deleted elsewhere while the window lists them, and
// the import writes nothing at all (no age into the other rows either),
// says so once and lists the month's employees again.
TEST_F(MonthEntriesOverAnotherCopyTest, TheWorkAgeImportOverARowDeletedElsewhereWritesNothing)
{
    resetRows();
    QVariantMap args = payroll::handover::monthArgs(month, QStringLiteral("01"));
    args.insert(payroll::handover::Posit, 1); // the ages go into 基本工资: 0 where no date is known
    args.insert(payroll::handover::Posit2, -1);
    QList<int> listedBefore, listedAfter;
    const auto listed = [](TFmworkagemanage &w) {
        QList<int> ids;
        for (int i = 0; i < w.LV_Main->topLevelItemCount(); ++i)
            ids << w.LV_Main->topLevelItem(i)->data(0, Qt::UserRole).toInt();
        return ids;
    };
    dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) {
        auto &w = static_cast<TFmworkagemanage &>(d);
        listedBefore = listed(w);
        testing_support::runOn(env.location(), QStringLiteral("DELETE FROM stsySalaryDetail WHERE iEmplyID=1"));
        w.ComputeWorkAge();
        w.ImportToSalary();
        listedAfter = listed(w);
    });
    dialogs.answer(platform::Ok);
    const QStringList before = [this] {
        QStringList rows = allRows();
        rows.removeIf([](const QString &row) { return row.startsWith(QStringLiteral("1|")); });
        return rows;
    }();
    runWorkAgeSalaryImport(nullptr, args, &payroll::updateSalaryItemValue);
    EXPECT_EQ(dialogs.last().text, RecordChangedRefusal);
    EXPECT_EQ(allRows(), before) << "an age was written";
    EXPECT_EQ(listedBefore, (QList<int>{2, 1}));
    EXPECT_EQ(listedAfter, QList<int>{2});
}

// Every entry into the month reads, then another copy deletes or changes the
// rows it read, then it writes: refused with the one message, and the
// month's rows stay as the other copy left them. Without the other copy each
// goes through.
TEST_F(MonthEntriesOverAnotherCopyTest, EveryEntryIntoTheMonthWritesOnlyIntoTheRowsAsStored)
{
    const char *deleted = "DELETE FROM stsySalaryDetail WHERE iEmplyID IN (1, 2)";
    const char *moved = "UPDATE stsySalaryDetail SET iBatchNo=6 WHERE iEmplyID=1";
    const char *basicChanged = "UPDATE stsySalaryDetail SET fItem1=3100 WHERE iEmplyID=1";
    const char *remade = "UPDATE stsyTitle SET sFormula=':g10@ *2' WHERE iSalaryItemNo=12";
    const auto card = [this] {
        platform::RowVersion read;
        payroll::loadEmployeeValues(db(), 1, month, 3, read);
        const QList<payroll::SalaryMonthItem> items = payroll::loadSalaryMonthItems(db(), month);
        return std::function<QString()>([=, this] {
            platform::RowVersion version = read;
            payroll::TSuitArray values;
            return thrown([&] { payroll::saveCardRow(db(), month, 1, items, {"3000", "20", ""}, values, version); });
        });
    };
    const auto grid = [this] {
        const QList<payroll::SalaryMonthItem> items = payroll::loadSalaryMonthItems(db(), month);
        const std::vector<payroll::SalaryListRow> rows =
            payroll::loadSalaryRows(db(), month, 3, {}, QStringLiteral("0101"), false, QString());
        return std::function<QString()>([=, this] {
            payroll::TSuitArray line;
            payroll::fillMonthItems(items, line);
            line[1].Value = 3000;
            line[2].Value = 20;
            line[3].Value = 3020;
            return thrown([&] { payroll::saveGridRow(db(), month, 1, items, line, rows.at(0).Values); });
        });
    };
    const auto workbook = [this] {
        QList<wages_reports::ItemRow> rows{{QStringLiteral("张三"), 1, {QStringLiteral("20")}}};
        wages_reports::markRowsInMonth(db(), month, rows);
        return std::function<QString()>([=, this] {
            QStringList lines;
            return told(wages_reports::importSalaryItems(db(), month, {QStringLiteral("奖金")}, rows, lines));
        });
    };
    const auto tax = [this] {
        // 实发工资 computed from 基本工资 as read.
        return std::function<QString()>([this] {
            return told(payroll::tax::writeMonthItems(db(), month, {{1, {{3, 3020}}, {{1, 3000}}}}));
        });
    };
    const auto itemTexts = [this] {
        return std::function<QString()>([this] {
            payroll::ItemImportBasis basis;
            basis.intoStoredRows = true;
            return thrown([&] {
                payroll::saveItemValueTexts(db(), month, 2, {{1, QStringLiteral("20"), {{1, 3000}}}},
                                            QStringLiteral("奖金"), basis);
            });
        });
    };
    const auto batchEdit = [this] {
        return std::function<QString()>([this] {
            return thrown([&] {
                payroll::updateGroupItems(db(), month, 2, payroll::GroupFunction::Add, QStringLiteral("20"), {1},
                                          QStringLiteral("奖金"));
            });
        });
    };
    const auto deleteRow = [this] {
        const std::vector<payroll::SalaryListRow> rows =
            payroll::loadSalaryRows(db(), month, 3, {}, QStringLiteral("0101"), false, QString());
        const QList<double> listed(rows.at(0).Values.begin(), rows.at(0).Values.end());
        return std::function<QString()>([=, this] {
            return thrown([&] { payroll::deleteSalaryRow(db(), 1, month, listed); });
        });
    };
    const std::vector<AnotherCopyCase> cases{
        {"card, rows deleted", "stsySalaryDetail", deleted, card},
        {"card, row moved to another batch", "stsySalaryDetail", moved, card},
        {"card, month made anew", "stsyTitle", remade, card},
        {"grid, rows deleted", "stsySalaryDetail", deleted, grid},
        {"grid, row changed", "stsySalaryDetail", basicChanged, grid},
        {"grid, month made anew", "stsyTitle", remade, grid},
        {"workbook import, rows deleted", "stsySalaryDetail", deleted, workbook},
        {"workbook import, row moved", "stsySalaryDetail", moved, workbook},
        {"tax, rows deleted", "stsySalaryDetail", deleted, tax},
        {"tax, income changed", "stsySalaryDetail", basicChanged, tax},
        {"item tools, rows deleted", "stsySalaryDetail", deleted, itemTexts},
        {"item tools, source changed", "stsySalaryDetail", basicChanged, itemTexts},
        {"batch item edit, rows deleted", "stsySalaryDetail", deleted, batchEdit},
        {"delete, row deleted", "stsySalaryDetail", deleted, deleteRow},
        {"delete, row changed", "stsySalaryDetail", basicChanged, deleteRow},
    };
    testing_support::expectRefusedOverAnotherCopy(db(), env.location(), cases, [this] { resetRows(); });
}

// The other copy's change comes between the write's check and its write (a
// hook on the write's own statement starts it on a connection of its own):
// it waits for the write's lock and lands after the commit, so neither is
// lost. On a file the write's transaction holds the write lock; on a server
// the check holds the row.
TEST_F(MonthEntriesOverAnotherCopyTest, AChangeElsewhereBetweenTheCheckAndTheWriteWaitsForTheWrite)
{
    struct Case {
        const char *write;
        const char *writeStatement; // the statement after the check
        std::function<void()> run;
        bool rowStays;
    };
    const auto cardSave = [this] {
        platform::RowVersion read;
        payroll::loadEmployeeValues(db(), 1, month, 3, read);
        payroll::TSuitArray values;
        ASSERT_TRUE(payroll::saveCardRow(db(), month, 1, payroll::loadSalaryMonthItems(db(), month),
                                         {"3000", "20", ""}, values, read));
    };
    const auto gridSave = [this] {
        const QList<payroll::SalaryMonthItem> items = payroll::loadSalaryMonthItems(db(), month);
        payroll::TSuitArray line;
        payroll::fillMonthItems(items, line);
        line[1].Value = 3000;
        line[2].Value = 20;
        line[3].Value = 3020;
        payroll::saveGridRow(db(), month, 1, items, line, {3000, 200, 3200});
    };
    const auto taxWrite = [this] {
        ASSERT_TRUE(payroll::tax::writeMonthItems(db(), month, {{1, {{3, 3020}}, {{1, 3000}}}}));
    };
    const auto rowDelete = [this] { payroll::deleteSalaryRow(db(), 1, month, {3000, 200, 3200}); };
    const Case cases[] = {
        {"card", "DELETE FROM stsySalaryDetail WHERE iEmplyID", cardSave, true},
        {"grid", "DELETE FROM stsySalaryDetail WHERE iEmplyID", gridSave, true},
        {"tax", "UPDATE stsySalaryDetail SET", taxWrite, true},
        {"delete", "DELETE FROM stsySalaryDetail WHERE sDate", rowDelete, false},
    };
    platform::Database observer;
    observer.open(env.location());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.write);
        resetRows();
        std::unique_ptr<std::thread> other;
        std::atomic<int> otherChanged{-1};
        bool otherWaited = false;
        {
            testing_support::LockWaiters waiters(observer);
            db().setBeforeStatement([&](const QString &statement) {
                if (other || !statement.startsWith(QString::fromUtf8(c.writeStatement)))
                    return;
                other = std::make_unique<std::thread>([&] {
                    platform::Database own;
                    own.open(env.location());
                    otherChanged = own.execute(QStringLiteral("UPDATE stsySalaryDetail SET fItem2=999 WHERE iEmplyID=1"));
                });
                otherWaited = testing_support::eventually([&] { return waiters.seen() || otherChanged >= 0; })
                              && otherChanged < 0;
            });
            c.run();
            db().setBeforeStatement({});
        }
        ASSERT_TRUE(other) << "the write never reached its statement";
        other->join();
        EXPECT_TRUE(otherWaited) << "the other copy's change did not wait for the write";
        const QStringList row = testing_support::rowTexts(
            db(), QStringLiteral("SELECT fItem1, fItem2, fItem3 FROM stsySalaryDetail WHERE iEmplyID=1"));
        if (!c.rowStays) {
            EXPECT_EQ(otherChanged, 0);
            EXPECT_EQ(row, QStringList{});
        } else if (otherChanged == 1) {
            // Landed after the write, on the row the write left.
            ASSERT_EQ(row.size(), 1);
            EXPECT_TRUE(row[0].startsWith(QStringLiteral("3000|999|"))) << row[0].toStdString();
        } else {
            // The server's update found the row it waited for replaced: the
            // row stays as the write left it.
            EXPECT_EQ(otherChanged, 0);
            ASSERT_EQ(row.size(), 1);
            EXPECT_FALSE(row[0].contains(QStringLiteral("999")));
        }
    }
}

} // namespace

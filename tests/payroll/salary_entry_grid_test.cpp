/*
 * Google Test cases for the salary entry grid, run against the fixture's suit, departments,
 * employees and stored salary rows. Each test calls open(), which sets suit 1, batch 5, a
 * department and month 2024-03 on a new TFmSalaryGrid and then calls LoadGrid; checks read the
 * shown cell text, the dialogs the fixture records, and the database rows through stored(). Edits
 * are made with setCellText and then committed by LeaveCell(fromColumn, fromRow, toColumn, toRow),
 * which recomputes the line and saves it once the row changes. An answer must be queued on dialogs
 * before the call that raises the message it answers.
 */
#include "payroll/entry/fm_salary_grid.h"

#include "payroll/salary_list_globals.h"
#include "platform/registry.h"
#include "salary_manage_fixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

namespace {

// Columns of the grid below: 0-6 fixed (3-6 hidden), 7 职务, 8-10 the items.
constexpr int kTitle = 7, kBasic = 8, kBonus = 9, kNet = 10;

// Assigning a new grid in open() destroys the grid from an earlier open() in the same test, so a
// test can reopen and see what the first instance stored.
class SalaryEntryGridTest : public SalaryManageFixture {
protected:
    void SetUp() override
    {
        SalaryManageFixture::SetUp();
        // With this mask the amounts are shown with two decimals: a stored 2500.5 reads "2500.50"
        // and 100 reads "100.00".
        SalaryNumberMask = QStringLiteral("0.00");
        standardMonth();
        // Only the option flagged 1, 职务, becomes a grid column (kTitle); 部门 with 0 adds none,
        // which gives 11 columns in all.
        setListOptions({{QStringLiteral("部门"), QStringLiteral("sDept"), 0},
                        {QStringLiteral("职务"), QStringLiteral("sTitle"), 1}});
    }

    void open(const QString &dept = QStringLiteral("01"))
    {
        // The department, batch, suit and date fields must all be set before LoadGrid reads them.
        grid = std::make_unique<TFmSalaryGrid>();
        grid->SuitNo = QStringLiteral("1");
        grid->BatchNo = QStringLiteral("5");
        grid->DeptNo = dept;
        grid->DeptName = QStringLiteral("总部");
        grid->SalaryDate = QStringLiteral("2024-03");
        grid->LoadGrid();
    }
    // Returns the text as shown, padding included: the employee number in column 1 reads "A001 ",
    // not "A001".
    QString cell(int row, int column) { return grid->cellText(row, column); }
    QStringList items(int row) { return {cell(row, kBasic), cell(row, kBonus), cell(row, kNet)}; }
    std::vector<double> stored(int employee)
    {
        return {item(employee, month.Date, 1), item(employee, month.Date, 2), item(employee, month.Date, 3)};
    }

    std::unique_ptr<TFmSalaryGrid> grid;
};

TEST_F(SalaryEntryGridTest, LoadsTheSubtreesRowsByEmployeeNumberWithHiddenColumnsAndItems)
{
    open();
    QTableWidget &t = *grid->SGd_Detail;
    // 7 fixed columns + 职务 + 3 items = 11.
    ASSERT_EQ(t.columnCount(), 11);
    QStringList headers;
    for (int c = 0; c < t.columnCount(); ++c)
        headers.append(t.horizontalHeaderItem(c)->text());
    EXPECT_EQ(headers, QStringList({"", " 员工编号 ", "  姓名 ", "批次号", "套帐号", "员工ID", "工资日期", "职务",
                                    "基本工资", "奖金", "实发工资"}));
    for (int c = 0; c < t.columnCount(); ++c)
        EXPECT_EQ(t.isColumnHidden(c), c >= 3 && c <= 6) << c;
    EXPECT_FALSE(t.horizontalHeaderItem(1)->icon().isNull());
    EXPECT_EQ(grid->ItemCount, 3);
    EXPECT_EQ(grid->FirstItemColumn(), kBasic);

    // Only A001 and A002 are in department 01, ordered by employee number.
    ASSERT_EQ(t.rowCount(), 2);
    EXPECT_EQ(QStringList({cell(0, 0), cell(0, 1), cell(0, 2), cell(0, 3), cell(0, 4), cell(0, 5), cell(0, 6),
                           cell(0, kTitle)}),
              QStringList({"1 ", "A001 ", "李四 ", "5", "1", "2", "2024-03", "经理"}));
    EXPECT_EQ(items(0), QStringList({"2500.50", "100.00", "2600.50"}));
    EXPECT_EQ(cell(1, 1), QStringLiteral("A002 "));
    // Key columns are read-only; only item cells take edits.
    EXPECT_FALSE(t.item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(t.item(0, kBasic)->flags() & Qt::ItemIsEditable);

    // Line number, employee number and name stay in place in a view of the same cells.
    auto *frozen = grid->findChild<QTableView *>(QStringLiteral("SGd_DetailFrozen"));
    ASSERT_NE(frozen, nullptr);
    // The frozen view shares the model, so it always shows the same cells as the main grid.
    EXPECT_EQ(frozen->model(), t.model());
    for (int c = 0; c < t.columnCount(); ++c)
        EXPECT_EQ(frozen->isColumnHidden(c), c > 2) << c;
    EXPECT_EQ(frozen->columnWidth(0), 40);
    EXPECT_EQ(frozen->editTriggers(), QAbstractItemView::NoEditTriggers);

    EXPECT_EQ(grid->SB_Dept->text(), QStringLiteral("总部"));
    EXPECT_EQ(grid->SB_Count->text(), QStringLiteral("2"));
    EXPECT_EQ(grid->SB_Date->text(), QStringLiteral("2024-03"));
    EXPECT_EQ(grid->SB_Suit->text(), QStringLiteral("工资"));
    EXPECT_EQ(t.currentRow(), 0);
    // GridItems is indexed from 1 by item; entry 3 is the net pay item, which holds a formula
    // rather than typed data.
    EXPECT_EQ(grid->GridItems[3].ItemNo, QStringLiteral("12"));
    EXPECT_EQ(grid->GridItems[3].Formula, QStringLiteral(":g10@ +:g11@"));
    // Value holds the current line's amount: 2500.5 for A001's basic pay.
    EXPECT_DOUBLE_EQ(double(grid->GridItems[1].Value), 2500.5);
    // A freshly loaded line counts as unchanged, so no save prompt is due yet.
    EXPECT_FALSE(grid->RowModified());
}

TEST_F(SalaryEntryGridTest, NamesAlignLeftAmountsRightAndTheKeyboardStartsOnTheFirstAmount)
{
    open();
    QTableWidget &t = *grid->SGd_Detail;
    auto horizontal = [&](int column) { return t.item(0, column)->textAlignment() & Qt::AlignHorizontal_Mask; };
    for (int c : {1, 2, kTitle})
        EXPECT_EQ(horizontal(c), int(Qt::AlignLeft)) << c;
    for (int c : {0, kBasic, kBonus, kNet})
        EXPECT_EQ(horizontal(c), int(Qt::AlignRight)) << c;
    // Focus and the current cell start on the first amount, so typing goes straight into 基本工资.
    EXPECT_EQ(t.currentColumn(), kBasic);
    EXPECT_EQ(grid->focusWidget(), &t);
}

TEST_F(SalaryEntryGridTest, AMonthWithoutRowsReadsAndSavesNothing)
{
    // Department 03 exists but has no employees, so the grid loads with no lines.
    addDept(QStringLiteral("03"), QStringLiteral("空"));
    open(QStringLiteral("03"));
    EXPECT_EQ(grid->SGd_Detail->rowCount(), 0);
    EXPECT_EQ(grid->SB_Count->text(), QStringLiteral("0"));
    EXPECT_FALSE(grid->RowModified());
    // With no lines, closing neither asks nor writes.
    EXPECT_TRUE(grid->CloseCheck());
    EXPECT_TRUE(dialogs.seen().empty());
    // The detail table still has its three fixture rows: nothing was inserted for the empty
    // department.
    EXPECT_EQ(rowCount(), 3);
}

TEST_F(SalaryEntryGridTest, ASingleLineIsReadOnLoadAndSavedOnClose)
{
    // Department 0101 holds just one employee (ID 1), so no other line exists to move to and only
    // CloseCheck can save.
    open(QStringLiteral("0101"));
    ASSERT_EQ(grid->SGd_Detail->rowCount(), 1);
    EXPECT_DOUBLE_EQ(double(grid->GridItems[1].SavedValue), 3000);
    grid->setCellText(0, kBonus, QStringLiteral("250"));
    grid->LeaveCell(kBonus, 0, kNet, 0);
    EXPECT_EQ(items(0), QStringList({"3000.00", "250.00", "3250.00"}));
    EXPECT_EQ(stored(1), (std::vector<double>{3000, 200, 3200})); // same line: not saved
    // Yes answers the save question that CloseCheck raises for the changed line.
    dialogs.answer(platform::Yes);
    EXPECT_TRUE(grid->CloseCheck());
    EXPECT_EQ(stored(1), (std::vector<double>{3000, 250, 3250}));
}

TEST_F(SalaryEntryGridTest, LeavingCells)
{
    open();
    // An emptied cell gets zero; moving within the line recomputes it but does not save.
    grid->setCellText(0, kBonus, QString());
    // An empty cell counts as 0, so net pay becomes 2500.50 + 0 = 2500.50.
    grid->LeaveCell(kBonus, 0, kNet, 0);
    EXPECT_EQ(items(0), QStringList({"2500.50", "0.00", "2500.50"}));
    EXPECT_EQ(stored(2), (std::vector<double>{2500.5, 100, 2600.5}));

    // Not a number: the message, and the item's current value back in the cell.
    grid->setCellText(0, kBasic, QStringLiteral("-"));
    // The Ok answer closes the error message that the non-number raises.
    dialogs.answer(platform::Ok);
    grid->LeaveCell(kBasic, 0, kBonus, 0);
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误！"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("输入非法的数据！"));
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
    // The bad text is replaced by the item's current value, not by an empty cell or a zero.
    EXPECT_EQ(cell(0, kBasic), QStringLiteral("2500.50"));

    // Another line: saved at once, and the new line read.
    grid->LeaveCell(kBonus, 0, kBonus, 1);
    EXPECT_EQ(stored(2), (std::vector<double>{2500.5, 0, 2500.5}));
    EXPECT_DOUBLE_EQ(double(grid->GridItems[1].SavedValue), 3000);
    // Saving updates employee 2's existing row; the table still has three rows.
    EXPECT_EQ(rowCount(), 3);
}

TEST_F(SalaryEntryGridTest, WithoutAutoSaveLeavingAChangedLineAsks)
{
    struct Case {
        platform::DialogButton answer;
        QStringList cells;
        std::vector<double> stored;
    };
    for (const Case &c : {Case{platform::Yes, {"2700.00", "100.00", "2800.00"}, {2700, 100, 2800}},
                          Case{platform::No, {"2500.50", "100.00", "2600.50"}, {2500.5, 100, 2600.5}}}) {
        // Restores employee 2's row on each pass, because the Yes case writes 2700 and 2800.
        db().execute(QStringLiteral("UPDATE stsySalaryDetail SET fItem1=2500.5, fItem3=2600.5 WHERE iEmplyID=2"));
        open();
        // Turning auto save off makes a row change ask instead of saving at once.
        grid->ChB_AutoSave->setChecked(false);
        grid->setCellText(0, kBasic, QStringLiteral("2700"));
        dialogs.answer(c.answer);
        grid->LeaveCell(kBasic, 0, kBasic, 1);
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("提示！"));
        EXPECT_EQ(dialogs.last().text, QStringLiteral("A001 的工资数据已被修改，是否保存？"));
        EXPECT_EQ(dialogs.last().buttons, platform::Yes | platform::No);
        // No is the default button, so just pressing Enter discards the change.
        EXPECT_EQ(dialogs.last().defaultButton, platform::No);
        // Yes saves and shows 2700 + 100 = 2800; No puts the stored 2500.50 and 2600.50 back in
        // the cells.
        EXPECT_EQ(items(0), c.cells);
        EXPECT_EQ(stored(2), c.stored);
    }
}

TEST_F(SalaryEntryGridTest, ClosingAsksAndCountsTheValueStillInTheCell)
{
    struct Case {
        platform::DialogButton answer;
        std::vector<double> stored;
    };
    for (const Case &c : {Case{platform::No, {2500.5, 100, 2600.5}}, Case{platform::Yes, {2700, 100, 2800}}}) {
        open();
        // Typed into the current cell, which was never left.
        ASSERT_EQ(grid->SGd_Detail->currentColumn(), kBasic);
        grid->setCellText(0, kBasic, QStringLiteral("2700"));
        dialogs.answer(c.answer);
        // The text typed in the current cell is counted even though LeaveCell never ran.
        EXPECT_TRUE(grid->CloseCheck());
        EXPECT_EQ(dialogs.last().text, QStringLiteral("A001 的工资数据已被修改，退出前是否要保存？"));
        EXPECT_EQ(dialogs.last().defaultButton, platform::No);
        // 2700 + 100 = 2800 is stored for net pay; with No the stored row is unchanged.
        EXPECT_EQ(stored(2), c.stored); // Yes computes the net pay first
    }
}

TEST_F(SalaryEntryGridTest, Keys)
{
    open();
    struct Case {
        int key;
        QPoint from;
        QPoint to;
    };
    // NextCell takes (key, column, row) and returns the target as QPoint(column, row). Right skips
    // hidden columns 3-6 (2 to 7); Return or Right on the last item wraps to the first item of the
    // next line; Left from column 1 wraps to the last item of the line above; at the grid's first
    // or last cell the position stays the same.
    for (const Case &c : {Case{Qt::Key_Right, {kBasic, 0}, {kBonus, 0}}, Case{Qt::Key_Return, {kNet, 0}, {kBasic, 1}},
                          Case{Qt::Key_Right, {kNet, 0}, {kBasic, 1}}, Case{Qt::Key_Right, {2, 0}, {kTitle, 0}},
                          Case{Qt::Key_Right, {kNet, 1}, {kNet, 1}}, Case{Qt::Key_Left, {kTitle, 0}, {2, 0}},
                          Case{Qt::Key_Left, {1, 1}, {kNet, 0}}, Case{Qt::Key_Left, {1, 0}, {1, 0}}})
        EXPECT_EQ(grid->NextCell(c.key, c.from.x(), c.from.y()), c.to) << c.key << " " << c.from.x() << "," << c.from.y();

    struct KeyCase {
        int column;
        QString text;
        QChar ch;
        bool passes;
    };
    // Item cells accept digits, one decimal point and a minus sign; a second '.' ("1.5") and
    // letters are refused, and key columns and 职务 refuse every character.
    for (const KeyCase &c : {KeyCase{kBasic, "", QLatin1Char('5'), true}, KeyCase{kBasic, "1.5", QLatin1Char('.'), false},
                             KeyCase{kBasic, "15", QLatin1Char('.'), true}, KeyCase{kBasic, "", QLatin1Char('-'), true},
                             KeyCase{kBasic, "", QLatin1Char('x'), false}, KeyCase{1, "", QLatin1Char('5'), false},
                             KeyCase{kTitle, "", QLatin1Char('5'), false}})
        EXPECT_EQ(grid->AcceptsKey(c.column, c.text, c.ch), c.passes) << c.column << c.text.toStdString();
}

TEST_F(SalaryEntryGridTest, SizesAndGridLinesAreAppliedAndStored)
{
    open();
    // Defaults before any setting is stored: row height 22, column width 88, font size 9.
    EXPECT_EQ(grid->Ed_RowHeight->text(), QStringLiteral("22"));
    EXPECT_EQ(grid->Ed_ColWidth->text(), QStringLiteral("88"));
    EXPECT_EQ(grid->SE_FontSize->value(), 9);
    EXPECT_EQ(grid->SGd_Detail->rowHeight(0), 22);
    EXPECT_TRUE(grid->ChB_ShowGrindLine->isChecked());

    grid->Ed_RowHeight->setText(QStringLiteral("30"));
    grid->Ed_ColWidth->setText(QStringLiteral("100"));
    grid->SE_FontSize->setValue(12);
    // OK applies all three sizes to the grid and writes them to the registry keys checked below.
    grid->BBT_OK->click();
    EXPECT_EQ(grid->SGd_Detail->rowHeight(1), 30);
    EXPECT_EQ(grid->SGd_Detail->columnWidth(kNet), 100);
    // Applying a column width does not show the hidden columns again.
    EXPECT_TRUE(grid->SGd_Detail->isColumnHidden(5));
    EXPECT_EQ(platform::Registry::value(QStringLiteral("salingh")), QStringLiteral("30"));
    EXPECT_EQ(platform::Registry::value(QStringLiteral("salingw")), QStringLiteral("100"));
    EXPECT_EQ(platform::Registry::value(QStringLiteral("salingfz")), QStringLiteral("12"));

    // Each click on the check box flips the grid lines and writes "0" or "1" at once, without OK.
    grid->ChB_ShowGrindLine->click();
    EXPECT_FALSE(grid->SGd_Detail->showGrid());
    EXPECT_EQ(platform::Registry::value(QStringLiteral("smingrdline")), QStringLiteral("0"));
    grid->ChB_ShowGrindLine->click();
    EXPECT_EQ(platform::Registry::value(QStringLiteral("smingrdline")), QStringLiteral("1"));

    // Setting the value directly checks that a reopened grid reads its state from the registry.
    platform::Registry::setValue(QStringLiteral("smingrdline"), QStringLiteral("0"));
    open();
    // The sizes stored by the first grid are used by the second.
    EXPECT_EQ(grid->SGd_Detail->rowHeight(0), 30);
    EXPECT_EQ(grid->SGd_Detail->columnWidth(kBasic), 100);
    EXPECT_EQ(grid->SGd_Detail->font().pointSize(), 12);
    EXPECT_FALSE(grid->ChB_ShowGrindLine->isChecked());
    EXPECT_FALSE(grid->SGd_Detail->showGrid());
}

TEST_F(SalaryEntryGridTest, MarkingLines)
{
    addEmployee(4, QStringLiteral("A003"), QStringLiteral("赵六"), QStringLiteral("01"));
    addRow(4, month, {1, 2, 3});
    open();
    ASSERT_EQ(grid->SGd_Detail->rowCount(), 3);
    struct Click {
        int column;
        int row;
        Qt::KeyboardModifiers modifiers;
        QList<int> marked;
        bool rowMode;
    };
    // Clicks in columns 0-2 mark whole lines: a plain click marks one, Ctrl toggles a line (row 0
    // goes off again), and Shift marks from the last clicked line (1 to 2). A click on an item
    // cell clears the marks and leaves row mode. Row -1 is the header: the first click there on
    // column 0 marks every line, the next clears them all.
    const QList<Click> clicks{
        {1, 0, Qt::NoModifier, {0}, true},
        {2, 2, Qt::ControlModifier, {0, 2}, true},
        {0, 0, Qt::ControlModifier, {2}, true},
        {1, 1, Qt::NoModifier, {1}, true},
        {1, 2, Qt::ShiftModifier, {1, 2}, true},
        {kBasic, 1, Qt::NoModifier, {}, false},
        {0, -1, Qt::NoModifier, {0, 1, 2}, true},
        {0, -1, Qt::NoModifier, {}, false},
    };
    for (const Click &c : clicks) {
        grid->GridMouseDown(c.column, c.row, c.modifiers);
        QList<int> marked = grid->SelectedRows.values();
        std::sort(marked.begin(), marked.end());
        EXPECT_EQ(marked, c.marked) << c.column << "," << c.row;
        EXPECT_EQ(grid->RowSelectMode, c.rowMode) << c.column << "," << c.row;
    }
    // A third header click marks everything again and sets AllSelected.
    grid->GridMouseDown(0, -1, Qt::NoModifier);
    EXPECT_TRUE(grid->AllSelected);
    EXPECT_EQ(grid->SelectedCols.size(), 1 + 1 + 1 + 3); // 1, 2, 职务 and the items; 3 to 6 are hidden
    EXPECT_TRUE(grid->IsMarked(kNet, 2));
    EXPECT_FALSE(grid->IsMarked(1, 2)); // only item cells are drawn marked
}

TEST_F(SalaryEntryGridTest, TheOpenEditorsTextCountsWhenTheCellIsLeftOrTheWindowCloses)
{
    open();
    grid->show();
    QTableWidget &t = *grid->SGd_Detail;
    // The table must have focus for the editor opened below to commit its text on a cell change.
    t.setFocus();
    t.setCurrentCell(0, kBonus);
    t.editItem(t.item(0, kBonus));
    auto *editor = t.viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("300"));
    t.setCurrentCell(0, kNet);
    // Committed text 300 gives net pay 2500.50 + 300 = 2800.50.
    EXPECT_EQ(items(0), QStringList({"2500.50", "300.00", "2800.50"}));

    t.setCurrentCell(0, kBasic);
    t.editItem(t.item(0, kBasic));
    editor = nullptr;
    // The earlier editor may still be a child of the viewport, so only the visible one is taken.
    for (QLineEdit *e : t.viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            editor = e;
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("2000"));
    dialogs.answer(platform::Yes);
    // reject() counts the open editor's 2000 and, with Yes, stores 2000 + 300 = 2300.
    grid->reject();
    EXPECT_EQ(stored(2), (std::vector<double>{2000, 300, 2300}));
}

TEST_F(SalaryEntryGridTest, KeysReachingTheGrid)
{
    open();
    grid->show();
    QTableWidget &t = *grid->SGd_Detail;
    const auto press = [](QObject *target, int key, const QString &text = QString()) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &event);
    };
    // Outside the item columns no key and no Delete reaches a cell.
    t.setCurrentCell(0, 1);
    // Column 1 is not an item column, so the digit and Delete leave "A001 " unchanged.
    press(&t, Qt::Key_5, QStringLiteral("5"));
    press(&t, Qt::Key_Delete);
    EXPECT_EQ(cell(0, 1), QStringLiteral("A001 "));
    press(&t, Qt::Key_Right);
    EXPECT_EQ(t.currentColumn(), 2);

    // Enter in an open editor keeps the text and moves on, past the last item to the next line.
    t.setCurrentCell(0, kNet);
    t.editItem(t.item(0, kNet));
    QLineEdit *editor = nullptr;
    for (QLineEdit *e : t.viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            editor = e;
    ASSERT_NE(editor, nullptr);
    // The second period is refused because "7.5" already holds one, as AcceptsKey does.
    press(editor, Qt::Key_Period, QStringLiteral("."));
    editor->setText(QStringLiteral("7.5"));
    press(editor, Qt::Key_Period, QStringLiteral("."));
    EXPECT_EQ(editor->text(), QStringLiteral("7.5"));
    press(editor, Qt::Key_Return);
    EXPECT_EQ(t.currentRow(), 1);
    EXPECT_EQ(t.currentColumn(), kBasic);
    // The typed net pay was replaced by the computed one, and the line saved.
    EXPECT_EQ(items(0), QStringList({"2500.50", "100.00", "2600.50"}));
    // Leaving the line also saved it, with the computed net pay rather than 7.5.
    EXPECT_EQ(stored(2), (std::vector<double>{2500.5, 100, 2600.5}));
}

TEST_F(SalaryEntryGridTest, AnEditorLeftByAnyKeyOrByTheMouseWarnsNeitherView)
{
    // The test program fails a test on "editor does not belong to this view".
    open();
    grid->show();
    QTableWidget &t = *grid->SGd_Detail;
    const auto shownEditor = [&] {
        QLineEdit *editor = nullptr;
        for (QLineEdit *e : t.viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                editor = e;
        return editor;
    };
    const auto openEditor = [&](int column) {
        t.setFocus();
        t.setCurrentCell(0, column);
        t.editItem(t.item(0, column));
        QCoreApplication::processEvents();
        return shownEditor();
    };
    struct Case {
        const char *how;
        int key; // 0: another control takes the focus
        const char *typed;
        QStringList shown; // line 0 afterwards
    };
    // The cases run in order on the same line: Escape discards 500, so the 400 committed by Tab is
    // still shown; losing focus to another control commits 600 (2500.50 + 600 = 3100.50).
    for (const Case &c : {Case{"Enter", Qt::Key_Return, "300", {"2500.50", "300.00", "2800.50"}},
                          Case{"Tab", Qt::Key_Tab, "400", {"2500.50", "400.00", "2900.50"}},
                          Case{"Escape", Qt::Key_Escape, "500", {"2500.50", "400.00", "2900.50"}},
                          Case{"focus elsewhere", 0, "600", {"2500.50", "600.00", "3100.50"}}}) {
        SCOPED_TRACE(c.how);
        QLineEdit *editor = openEditor(kBonus);
        ASSERT_NE(editor, nullptr);
        editor->setFocus();
        editor->setText(QString::fromLatin1(c.typed));
        if (c.key != 0) {
            QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
            QCoreApplication::sendEvent(editor, &press);
        } else {
            // The FocusOut event is sent by hand so the editor sees the focus leave even if the
            // window is not active.
            grid->Ed_ColWidth->setFocus();
            QFocusEvent leave(QEvent::FocusOut, Qt::MouseFocusReason);
            QCoreApplication::sendEvent(editor, &leave);
        }
        // Several passes let the editor close and commit, which the view may schedule through the
        // event queue.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        // Tab commits and opens the editor on the next item instead of closing it.
        if (c.key == Qt::Key_Tab)
            EXPECT_EQ(t.currentColumn(), kNet); // editing the next cell
        else
            EXPECT_EQ(shownEditor(), nullptr);
        // The line is only recomputed when it is left, so the expectation follows this move.
        t.setCurrentCell(1, kBasic); // leaving the line computes it
        EXPECT_EQ(items(0), c.shown);
    }
}

} // namespace

/*
 * Checks column layouts, which are kept as iType 32 rows of sthrmsBaseInfo: saving, reading,
 * renaming and deleting them, the data module's column-set lists, and the TFMPritDBGrid window
 * that shows and previews a query through a chosen layout. ColumnLayoutTest writes layout rows
 * directly with addRow and reads them back through readLayoutColumns. GridPreviewTest adds three
 * employees and layout 6, whose fourth column names a field no table has, then opens the window
 * with open(). The last test lets another copy change a layout between a read and a write, and
 * expects the write to be refused.
 */
#include "core/datamodule/dm_hrms.h"
#include "core/layouts/column_layout_store.h"
#include "core/layouts/frm_prit_db_grid.h"
#include "platform/registry.h"
#include "support/another_copy.h"
#include "support/data_module_fixture.h"
#include "support/log_capture.h"
#include "support/qt_warning_watch.h"
#include "support/refused_writes.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>
#include <QTableView>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace testing_support;
namespace cl = column_layouts;

namespace {

class ColumnLayoutTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override { openDatabase(); }
    platform::Database &db() { return dm().ADOConnectionHrms; }

    // Each row stores the position in fValue, the field in sPara1, the width in fPara1, the layout
    // name in sPara2 and the layout number in fPara2. Its id comes from serial counter 9.
    void addRow(int layout, const QString &layoutName, int position, const QString &title, const QString &field,
                int width)
    {
        db().execute("INSERT INTO sthrmsBaseInfo (iBaseInfoID,iType,sName,fValue,sPara1,fPara1,sPara2,fPara2) "
                     "VALUES (:id,32,:t,:v,:f,:w,:n,:l)",
                     {{"id", dm().NextSerialNo(9)}, {"t", title}, {"v", double(position)}, {"f", field},
                      {"w", double(width)}, {"n", layoutName}, {"l", double(layout)}});
    }

    QStringList layoutRows(int layout)
    {
        QStringList out;
        for (const cl::LayoutColumn &c : cl::readLayoutColumns(dm(), layout))
            out << QStringLiteral("%1:%2:%3:%4").arg(c.position).arg(c.title, c.field).arg(c.width);
        return out;
    }

    std::vector<cl::LayoutColumn> threeColumns()
    {
        // The read-back strings show these columns at positions 0 to 2 with widths 80, 60 and 40.
        return {{0, "员工姓名", "sName", 0, 80}, {0, "员工编号", "sEmplyNo", 1, 60}, {0, "性别", "sSex", 2, 40}};
    }
};

TEST_F(ColumnLayoutTest, SaveWritesGridOrderPositionsAndWidthsAndReadsThemBack)
{
    ASSERT_TRUE(cl::saveLayout(dm(), 3, "短表", threeColumns()));
    EXPECT_EQ(layoutRows(3), QStringList({"0:员工姓名:sName:80", "1:员工编号:sEmplyNo:60", "2:性别:sSex:40"}));
    // A column without a name is left out; saving again replaces the rows.
    std::vector<cl::LayoutColumn> columns = threeColumns();
    // A field of only spaces counts as no name, so that column is dropped from the saved rows.
    columns[2].field = "  ";
    ASSERT_TRUE(cl::saveLayout(dm(), 3, "短表", columns));
    EXPECT_EQ(layoutRows(3), QStringList({"0:员工姓名:sName:80", "1:员工编号:sEmplyNo:60"}));
    // The layout name is written on every row of the layout, so one distinct name remains.
    EXPECT_EQ(rowTexts(db(), "SELECT DISTINCT sPara2 FROM sthrmsBaseInfo WHERE iType=32 AND fPara2=3"),
              QStringList({"短表"}));
}

TEST_F(ColumnLayoutTest, RenameAndDeleteTouchOnlyTheirLayout)
{
    ASSERT_TRUE(cl::saveLayout(dm(), 1, "甲", threeColumns()));
    ASSERT_TRUE(cl::saveLayout(dm(), 2, "乙", threeColumns()));
    cl::renameLayout(dm(), 1, "丙");
    const std::vector<cl::Layout> layouts = cl::readLayouts(dm());
    ASSERT_EQ(layouts.size(), 3u);
    // Layout 0 comes first under its default name, and the others follow by number.
    EXPECT_EQ(layouts[0], (cl::Layout{0, "本系统默认"}));
    EXPECT_EQ(layouts[1], (cl::Layout{1, "丙"}));
    EXPECT_EQ(layouts[2], (cl::Layout{2, "乙"}));
    cl::deleteLayout(dm(), 1);
    EXPECT_TRUE(layoutRows(1).isEmpty());
    EXPECT_EQ(layoutRows(2).size(), 3);
    // Deleting layout 1 leaves layout 2 and the 75 columns of layout 0 untouched.
    EXPECT_EQ(layoutRows(0).size(), 75);
}

TEST_F(ColumnLayoutTest, AFailedSaveKeepsTheOldLayout)
{
    ASSERT_TRUE(cl::saveLayout(dm(), 3, "短表", threeColumns()));
    const QStringList before = layoutRows(3);
    std::vector<cl::LayoutColumn> longer = threeColumns();
    longer.push_back({0, "学历", "sEducate", 3, 70});

    // The trigger refuses only the sSex row. That row is inserted after the old rows were deleted,
    // so the unchanged read-back shows that the delete and the inserts are undone together.
    refuseWrites(db(), "no_third", "INSERT", "sthrmsBaseInfo", "NEW.sPara1 = 'sSex'");
    const auto insertFailed = cl::saveLayout(dm(), 3, "短表", longer);
    ASSERT_FALSE(insertFailed);
    // An insert failure and a delete failure produce different notice texts and a different last
    // flag.
    EXPECT_EQ(insertFailed.notice(), (platform::Notice{"错误", "更新数据库出现错误！", platform::NoticeKind::DatabaseError, false}));
    EXPECT_EQ(layoutRows(3), before);
    allowWrites(db(), "no_third", "sthrmsBaseInfo");

    refuseWrites(db(), "no_delete", "DELETE", "sthrmsBaseInfo");
    const auto deleteFailed = cl::saveLayout(dm(), 3, "短表", longer);
    ASSERT_FALSE(deleteFailed);
    EXPECT_EQ(deleteFailed.notice(), (platform::Notice{"错误", "访问数据库出现错误！", platform::NoticeKind::DatabaseError, true}));
    EXPECT_EQ(layoutRows(3), before);
    allowWrites(db(), "no_delete", "sthrmsBaseInfo");

    // Removing counter 9's row makes the id allocation fail. The old rows survive, and a
    // transaction depth of 0 shows no transaction was left open.
    db().execute("DELETE FROM sthrmsSerial WHERE iTypeId=9");
    const auto noCounter = cl::saveLayout(dm(), 3, "短表", longer);
    ASSERT_FALSE(noCounter);
    EXPECT_EQ(noCounter.notice().text, "更新数据库出现错误！");
    EXPECT_EQ(layoutRows(3), before);
    EXPECT_EQ(db().transactionDepth(), 0);
}

TEST_F(ColumnLayoutTest, LoadColumnSetChecksAllAndAppliesProbationTitlesAndNarrowWidths)
{
    addRow(5, "试", 0, "员工姓名", "sName", 25);
    addRow(5, "试", 4, "入职", "sInTime", 26);
    addRow(5, "试", 9, "离职", "sOutTime", 0);
    QTreeWidget list;
    list.setColumnCount(5);
    struct Case {
        int status;
        QStringList titles;
    };
    for (const Case &c : {Case{2, {"员工姓名", "入职", "离职"}}, Case{4, {"员工姓名", "试用开始日期", "试用到期日期"}}}) {
        // Every loaded item is ticked, with an empty column 0 and a positive id in UserRole.
        // Widths 25 and 0 are shown as 68 while 26 is kept. Status 4 replaces the two date titles
        // with probation titles.
        dm().LoadColumnSet(&list, 32, 5, c.status);
        ASSERT_EQ(list.topLevelItemCount(), 3);
        QStringList titles, widths, orders, fields;
        for (int i = 0; i < 3; ++i) {
            const QTreeWidgetItem *item = list.topLevelItem(i);
            EXPECT_EQ(item->checkState(0), Qt::Checked);
            EXPECT_TRUE(item->text(0).isEmpty());
            EXPECT_GT(item->data(0, Qt::UserRole).toInt(), 0);
            titles << item->text(TDMhrms::ColumnSetTitle);
            widths << item->text(TDMhrms::ColumnSetWidth);
            orders << item->text(TDMhrms::ColumnSetOrder);
            fields << item->text(TDMhrms::ColumnSetField);
        }
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(widths, QStringList({"68", "26", "68"}));
        EXPECT_EQ(orders, QStringList({"0", "4", "9"}));
        EXPECT_EQ(fields, QStringList({"sName", "sInTime", "sOutTime"}));
    }
}

TEST_F(ColumnLayoutTest, LoadColumnSetListNamesLayoutZeroWhateverIsStored)
{
    // Layout 0 is listed under its default name and with image 50, whatever name is stored for it.
    db().execute("UPDATE sthrmsBaseInfo SET sPara2='旧名' WHERE iType=32 AND fPara2=0");
    addRow(4, "第四", 0, "员工姓名", "sName", 70);
    QTreeWidget list;
    list.setColumnCount(2);
    dm().LoadColumnSetList(&list);
    ASSERT_EQ(list.topLevelItemCount(), 2);
    EXPECT_EQ(list.topLevelItem(0)->text(0), "0");
    EXPECT_EQ(list.topLevelItem(0)->text(1), "本系统默认");
    EXPECT_EQ(list.topLevelItem(0)->data(0, TDMhrms::ImageIndexRole).toInt(), 50);
    EXPECT_EQ(list.topLevelItem(1)->text(0), "4");
    EXPECT_EQ(list.topLevelItem(1)->text(1), "第四");
}

// --- the preview window

class GridPreviewTest : public ColumnLayoutTest {
protected:
    void SetUp() override
    {
        ColumnLayoutTest::SetUp();
        // Three employees with iflag 2 and fCustom1 values of 1.5, 3.0 and 4.5.
        for (int i = 1; i <= 3; ++i)
            db().execute("INSERT INTO sthrEmployee (iEmplyID,sName,sEmplyNo,iflag,fCustom1) VALUES (:i,:n,:e,2,:f)",
                         {{"i", i}, {"n", QStringLiteral("员工%1").arg(i)}, {"e", QStringLiteral("A%1").arg(i)},
                          {"f", 1.5 * i}});
        addRow(6, "小表", 0, "姓名", "sName", 80);
        addRow(6, "小表", 1, "编号", "sEmplyNo", 60);
        addRow(6, "小表", 2, "身高", "fCustom1", 50);
        addRow(6, "小表", 3, "无此列", "sNoSuchColumn", 50);
    }

    // The statement, layout, status class and title are set before FormShow, which reads the
    // layouts and runs the query.
    std::unique_ptr<TFMPritDBGrid> open(const QString &sql, int layout = 6, int status = 2)
    {
        auto window = std::make_unique<TFMPritDBGrid>(dm());
        window->setStatement(platform::SqlStatement(sql));
        window->setLayoutNumber(layout);
        window->setStatusClass(status);
        window->setWindowTitle("人员名单");
        window->FormShow();
        return window;
    }

    static QStringList headers(const TFMPritDBGrid &w)
    {
        QStringList out;
        const auto *model = w.DB_Main->model();
        for (int c = 0; c < model->columnCount(); ++c)
            out << model->headerData(c, Qt::Horizontal).toString();
        return out;
    }

    static const QString AllEmployees;
};

const QString GridPreviewTest::AllEmployees = QStringLiteral("SELECT * FROM sthrEmployee ORDER BY iEmplyID");

TEST_F(GridPreviewTest, AFlagOtherThanOneOpensNothing)
{
    // With flag 0 nothing opens. With flag 1 a modal window titled by the caption opens, and the
    // test closes it with Rejected.
    dm().PreviewQueryGrid(platform::SqlStatement(AllEmployees), "人员名单", 0, 2, 6);
    EXPECT_TRUE(dialogs.seen().empty());
    dialogs.answerModal(QDialog::Rejected, [](QDialog &d) { EXPECT_EQ(d.windowTitle(), "人员名单"); });
    dm().PreviewQueryGrid(platform::SqlStatement(AllEmployees), "人员名单", 1, 2, 6);
    EXPECT_EQ(dialogs.seen().size(), 1u);
}

TEST_F(GridPreviewTest, OpeningShowsTheLayoutColumnsTheRowsAndTheCount)
{
    // The stored "ltno" value makes layout 6 the current item in LV_Right.
    platform::Registry::setValue("ltno", "6");
    auto w = open(AllEmployees);
    EXPECT_EQ(w->Mm_PrSetCapt->toPlainText(), "人员名单\n共计[3]条记录");
    ASSERT_NE(w->LV_Right->currentItem(), nullptr);
    EXPECT_EQ(w->LV_Right->currentItem()->text(0), "6");
    EXPECT_EQ(headers(*w), QStringList({"姓名", "编号", "身高", "无此列"}));
    EXPECT_EQ(w->DB_Main->horizontalHeader()->sectionSize(0), 80);
    EXPECT_EQ(w->DB_Main->horizontalHeader()->sectionSize(2), 50);
    // A field the query lacks shows an empty column.
    EXPECT_FALSE(w->DB_Main->model()->index(0, 3).data().isValid());
    EXPECT_EQ(w->DB_Main->model()->index(1, 0).data().toString(), "员工2");

    // Only the ticked rows become columns; none ticked is refused.
    w->LV_ListTitleSet->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    w->SBtn_RefreshListTitleClick();
    EXPECT_EQ(headers(*w), QStringList({"姓名", "身高", "无此列"}));
    // UnSelectAll still leaves one item ticked. Unticking item 1 then leaves none, so the refresh
    // is refused with a message and the columns stay as they were.
    w->SBtn_UnSelectAllTitleClick();
    EXPECT_EQ(TDMhrms::CheckedCount(w->LV_ListTitleSet), 1);
    w->LV_ListTitleSet->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    dialogs.answer(platform::Ok);
    w->SBtn_RefreshListTitleClick();
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, "您一个列头项目也没选择，不能刷新\r请至少选择一个列头");
    EXPECT_EQ(headers(*w), QStringList({"姓名", "身高", "无此列"}));
    w->SBtn_SelectAllTitleClick();
    EXPECT_EQ(TDMhrms::CheckedCount(w->LV_ListTitleSet), 4);

    // Choosing another layout marks it and shows its columns.
    QTreeWidgetItem *zero = w->LV_Right->topLevelItem(0);
    // Clicking layout 0 marks it with image 42, clears the other marks to -1, and shows its 75
    // columns.
    w->LV_RightClick(zero);
    EXPECT_EQ(zero->data(0, TDMhrms::ImageIndexRole).toInt(), 42);
    EXPECT_EQ(w->LV_Right->topLevelItem(1)->data(0, TDMhrms::ImageIndexRole).toInt(), -1);
    EXPECT_EQ(headers(*w).size(), 75);
}

TEST_F(GridPreviewTest, AFailingStatementOrLayoutReadIsTold)
{
    dialogs.answer(platform::Ok);
    // A failing query shows the database error and a count of 0, and leaves the grid without rows.
    auto w = open("SELECT * FROM sthrNoSuchTable");
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "访问数据库出现错误！");
    EXPECT_TRUE(w->Mm_PrSetCapt->toPlainText().endsWith("共计[0]条记录"));
    EXPECT_EQ(w->DB_Main->model()->rowCount(), 0);

    // With the layout table renamed, two more error messages appear, three in all counting the
    // first window's. Both lists stay empty, but the grid still shows every field of the query.
    db().executeScript("ALTER TABLE sthrmsBaseInfo RENAME TO sthrmsBaseInfoAway");
    dialogs.answer(platform::Ok).answer(platform::Ok);
    auto broken = open(AllEmployees);
    EXPECT_EQ(dialogs.texts().count("访问数据库出现错误！"), 3);
    EXPECT_EQ(broken->LV_Right->topLevelItemCount(), 0);
    EXPECT_EQ(broken->LV_ListTitleSet->topLevelItemCount(), 0);
    // The grid keeps the columns of the query's own fields.
    EXPECT_GT(broken->DB_Main->model()->columnCount(), 50);
    EXPECT_EQ(broken->DB_Main->model()->rowCount(), 3);
    db().executeScript("ALTER TABLE sthrmsBaseInfoAway RENAME TO sthrmsBaseInfo");
}

TEST_F(GridPreviewTest, PreviewFollowsTheGridsColumnOrderAndWidths)
{
    auto w = open(AllEmployees);
    // Moving logical column 2 to the front gives the visual order 身高, 姓名, 编号, 无此列, so the 120
    // given to logical column 1 belongs to settings column 2.
    w->DB_Main->horizontalHeader()->moveSection(2, 0);
    w->DB_Main->horizontalHeader()->resizeSection(1, 120);
    w->Edt_PrintSet_PageFoot->setText("制表：人事部");
    const grid_print::Settings s = w->printSettings();
    ASSERT_EQ(s.columns.size(), 4u);
    EXPECT_EQ(s.columns[0].caption, "身高");
    EXPECT_EQ(s.columns[0].field, "fCustom1");
    EXPECT_EQ(s.columns[2].caption, "编号");
    EXPECT_EQ(s.columns[2].width, 120);
    EXPECT_EQ(s.data.rowCount(), 3);
    w->Btn_PreviewClick();
    ASSERT_NE(w->preview(), nullptr);
    EXPECT_EQ(w->preview()->parentWidget(), w.get());
    EXPECT_EQ(w->preview()->report().title, "人员名单-[打印]");
    // The page footer text is followed directly by the page number text.
    EXPECT_NE(w->preview()->report().pages.front().findText("制表：人事部第1页/共1页"), nullptr);
    w->preview()->close();
}

TEST_F(GridPreviewTest, TheDefaultLayoutStartsEveryPageAcrossWithTheRowNumber)
{
    // The employee browser's list print: the 75 columns of "本系统默认" go on
    // over pages across, the preview drawing each of them.
    auto w = open(AllEmployees, 0);
    LogCapture::lines().clear();
    {
        LogCapture log;
        w->Btn_PreviewClick();
    }
    ASSERT_NE(w->preview(), nullptr);
    const auto *view = w->preview()->findChild<QPrintPreviewWidget *>();
    ASSERT_NE(view, nullptr);
    const platform::LaidOutReport &report = w->preview()->report();
    ASSERT_GT(report.pageCount(), 2);
    EXPECT_EQ(view->pageCount(), report.pageCount());
    for (const QString &line : LogCapture::lines())
        EXPECT_FALSE(isWatchedQtWarning(line)) << line.toStdString();

    // On each page, the column header that lies furthest left must be the row number column.
    for (int p = 0; p < report.pageCount(); ++p) {
        const platform::PlacedObject *first = nullptr;
        for (const platform::PlacedObject &o : report.pages[size_t(p)].objects)
            if (o.band == platform::BandKind::ColumnHeader && (!first || o.rect.left() < first->rect.left()))
                first = &o;
        ASSERT_NE(first, nullptr) << p;
        EXPECT_EQ(first->text, "序号") << p;
    }
    w->preview()->close();
}

} // namespace

namespace {

// Another copy saves, renames or deletes a layout after this window read it
// (or creates the layout this window adds): the save, rename or delete is
// refused and writes nothing.
TEST_F(ColumnLayoutTest, AWriteOverAnotherCopysChangeOfTheLayoutIsRefused)
{
    // Returns the engine text of a RecordChangedError, or an empty text if the write does not
    // throw.
    const auto refusal = [](const std::function<void()> &write) {
        try {
            write();
        } catch (const platform::RecordChangedError &e) {
            return e.engineText();
        }
        return QString();
    };
    // Each case step reads the layout now and returns a write that saves over it, passing the rows
    // as they were read. The result is an empty text on success and the notice text on refusal.
    const auto saveOver = [&](int layout) {
        return [&, layout] {
            const std::vector<cl::LayoutColumn> asRead = cl::readLayoutColumns(dm(), layout);
            return [&, layout, asRead] {
                const auto saved = cl::saveLayout(dm(), layout, "甲", threeColumns(), asRead);
                return saved ? QString() : saved.notice().text;
            };
        };
    };
    const auto rename = [&] { return [&] { return refusal([&] { cl::renameLayout(dm(), 1, "丙", QStringLiteral("甲")); }); }; };
    const auto remove = [&] { return [&] { return refusal([&] { cl::deleteLayout(dm(), 1, QStringLiteral("甲")); }); }; };
    const char *renamed = "UPDATE sthrmsBaseInfo SET sPara2='乙' WHERE iType=32 AND fPara2=1";
    const char *deleted = "DELETE FROM sthrmsBaseInfo WHERE iType=32 AND fPara2=1";
    // Each case names the table and the statement another copy runs between the read and the
    // write. Shifting the ids of layout 1 counts as another copy's save, and the inserted layout-2
    // row counts as another copy creating that layout.
    const std::vector<AnotherCopyCase> cases{
        {"a save over a layout saved", "sthrmsBaseInfo",
         "UPDATE sthrmsBaseInfo SET iBaseInfoID=iBaseInfoID+100000 WHERE iType=32 AND fPara2=1", saveOver(1)},
        {"a save over a layout deleted", "sthrmsBaseInfo", deleted, saveOver(1)},
        {"a save of a new layout another copy made", "sthrmsBaseInfo",
         "INSERT INTO sthrmsBaseInfo (iBaseInfoID,iType,sName,fValue,sPara1,fPara1,sPara2,fPara2) "
         "VALUES (99999,32,'员工姓名',0,'sName',80,'别处',2)",
         saveOver(2)},
        {"a rename of a layout renamed", "sthrmsBaseInfo", renamed, rename},
        {"a rename of a layout deleted", "sthrmsBaseInfo", deleted, rename},
        {"a delete of a layout renamed", "sthrmsBaseInfo", renamed, remove},
        {"a delete of a layout deleted", "sthrmsBaseInfo", deleted, remove},
    };
    // Before each case, the reset removes layouts 1 and 2 and saves layout 1 again under the name
    // "甲", which the rename and delete steps expect.
    expectRefusedOverAnotherCopy(db(), env.location(), cases, [this] {
        db().execute("DELETE FROM sthrmsBaseInfo WHERE iType=32 AND fPara2 IN (1,2)");
        ASSERT_TRUE(cl::saveLayout(dm(), 1, "甲", threeColumns()));
    });
}

} // namespace

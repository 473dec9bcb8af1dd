/*
 * Drives the product and procedure list windows and their editors through their widgets, on the
 * fixture database filled by addCatalogues. Boxes and modal dialogs are answered ahead of time
 * through the dialogs fixture: each answer or answerModal is queued before the click that raises
 * it, and dialogs.last() shows what appeared. A modal callback receives the dialog and acts in it,
 * showing it, typing and clicking Save, while the test waits. TearDown removes the print preview
 * and every top-level window, and runs the deferred deletes, so nothing carries into the next
 * test.
 */
#include "wages_reports/piecework/frm_edit_product.h"
#include "wages_reports/piecework/frm_edit_work_pro.h"
#include "wages_reports/piecework/frm_product.h"
#include "wages_reports/piecework/frm_work_procedure.h"

#include "core/modules/module_placeholder.h"
#include "core/text_print_preview.h"
#include "platform/registry.h"
#include "platform/report/grid_report.h"
#include "piecework_fixture.h"
#include "support/text_print_reading.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidget>
#include <memory>
#include <stdexcept>

using namespace testing_support;

namespace {

class CatalogueWindowTest : public PieceworkTest {
protected:
    void SetUp() override
    {
        PieceworkTest::SetUp();
        addCatalogues();
    }
    void TearDown() override
    {
        // Deleting a null pointer does nothing, so tests that never printed are fine.
        delete FmLVDatePrint;
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        // Windows closed with deleteLater are destroyed now instead of at a later event-loop pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <typename List>
    std::unique_ptr<List> openList()
    {
        // The list is read when it is shown, so tests count rows right after this call.
        auto list = std::make_unique<List>();
        list->show();
        return list;
    }
    static QStringList rowTexts(const QTreeWidgetItem *item)
    {
        QStringList texts;
        for (int c = 0; c < item->columnCount(); ++c)
            texts << item->text(c);
        return texts;
    }
    static void type(QWidget *w, const QString &keys)
    {
        // Each press carries key code 0 and only the character's text, so the widget acts on the
        // text alone.
        for (const QChar key : keys) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
            QApplication::sendEvent(w, &press);
        }
    }
    static void pressReturn(QWidget *w)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(w, &press);
    }
    static void doubleClick(QWidget *w, const QPoint &at)
    {
        // The global position is mapped from the local point, so both positions name the same
        // spot.
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &click);
    }
    static void select(CatalogueList &list, int row)
    {
        // Clearing first leaves exactly one selected row.
        list.LV_Main->clearSelection();
        list.LV_Main->topLevelItem(row)->setSelected(true);
    }
};

TEST_F(CatalogueWindowTest, TheListsShowTheirColumnsWithTheMaskAndTintedRows)
{
    auto products = openList<TFrmProduct>();
    EXPECT_EQ(products->windowTitle(), "产品");
    ASSERT_EQ(products->LV_Main->topLevelItemCount(), 4);
    // Columns run number, sort, name, type, price, and prices show four decimals by default;
    // UserRole holds the id, 7 for the last product.
    EXPECT_EQ(rowTexts(products->LV_Main->topLevelItem(0)), QStringList({"a2", "五金", "螺母", "M4", "1.5000"}));
    EXPECT_EQ(products->LV_Main->topLevelItem(3)->data(0, Qt::UserRole).toInt(), 7);
    EXPECT_TRUE(products->LV_Main->alternatingRowColors());
    EXPECT_EQ(products->LV_Main->palette().color(QPalette::AlternateBase), QColor(255, 238, 230));

    // Set before the procedure list opens: one decimal, so 1.25 is shown as "1.3".
    platform::Registry::setValue("cSPPoint", "0.0");
    auto procedures = openList<TFrmWorkProcedure>();
    EXPECT_EQ(procedures->windowTitle(), "计件工资——工序");
    EXPECT_EQ(procedures->LV_Main->headerItem()->text(3), "计件单价");
    EXPECT_EQ(rowTexts(procedures->LV_Main->topLevelItem(2)), QStringList({"H1", "总装", "装配", "1.3"}));
}

TEST_F(CatalogueWindowTest, EachCommandWithoutARowIsRefusedInItsWords)
{
    struct Case {
        bool products;
        const char *button;
        const char *caption;
        const char *text;
    };
    // Choosing (BBtn_OK) uses caption 提示; edit, delete and search use 提醒.
    const Case cases[] = {
        {true, "BBtn_OK", "提示", "请选择产品！"},
        {true, "BBtn_Edit", "提醒", "请您选择要编辑的产品！"},
        {true, "BBtn_Delet", "提醒", "请您选择要删除的产品！"},
        {true, "BitBtn_Search", "提醒", "请录入查询内容！"},
        {false, "BBtn_OK", "提示", "请选择工序！"},
        {false, "BBtn_Edit", "提醒", "请您选择要编辑的工序！"},
        {false, "BBtn_Delet", "提醒", "请您选择要删除的工序！"},
        {false, "BitBtn_Search", "提醒", "请录入查询内容！"},
    };
    for (const Case &c : cases) {
        std::unique_ptr<CatalogueList> list;
        if (c.products)
            list = openList<TFrmProduct>();
        else
            list = openList<TFrmWorkProcedure>();
        list->LV_Main->clearSelection();
        dialogs.answer(platform::Ok);
        list->findChild<QPushButton *>(QString::fromLatin1(c.button))->click();
        EXPECT_EQ(dialogs.last().caption, QString::fromUtf8(c.caption)) << c.button;
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.text)) << c.button;
        // A refused command never accepts the dialog.
        EXPECT_EQ(list->result(), QDialog::Rejected);
    }
    auto list = openList<TFrmProduct>();
    // Blank text counts as no search text here, although the store search itself does not trim.
    list->Edt_SearchN->setText("  ");
    dialogs.answer(platform::Ok);
    list->BitBtn_Search->click();
    EXPECT_EQ(dialogs.last().text, "请录入查询内容！");
    list->Edt_SearchN->setText("螺");
    dialogs.answer(platform::Ok);
    list->BitBtn_Search->click();
    // With text but no field chosen, the list asks for a field and still shows all four rows.
    EXPECT_EQ(dialogs.last().text, "请选择查询条件！");
    EXPECT_EQ(list->LV_Main->topLevelItemCount(), 4);
    list->Edt_SearchT->setCurrentIndex(0);
    // Return in the text box runs the search; name field 0 with "螺" leaves two rows.
    pressReturn(list->Edt_SearchN);
    EXPECT_EQ(list->LV_Main->topLevelItemCount(), 2);
}

TEST_F(CatalogueWindowTest, OnlyChooseClosesThePickerWithOk)
{
    auto list = openList<TFrmWorkProcedure>();
    select(*list, 1);
    // Row 1 is g02, shown with four decimals; Choose accepts, and selectedRow returns that item.
    list->BBtn_OK->click();
    EXPECT_EQ(list->result(), QDialog::Accepted);
    EXPECT_EQ(rowTexts(list->selectedRow()), QStringList({"g02", "机加", "铣削", "3.0000"}));

    auto maintained = openList<TFrmProduct>();
    maintained->BBtn_OK->setEnabled(false);
    select(*maintained, 0);
    // Cancel rejects even with a row selected and Choose disabled.
    maintained->BBtn_Cancel->click();
    EXPECT_EQ(maintained->result(), QDialog::Rejected);
}

TEST_F(CatalogueWindowTest, DoubleClickEditsTheSelectedRowOrOpensANewEntry)
{
    auto list = openList<TFrmProduct>();
    QString caption, id;
    // Runs while the editor is modal: it checks the global FrmEditProduct points at it and records
    // its caption and Lbl_ID.
    const auto seeEditor = [&](QDialog &d) {
        auto *editor = qobject_cast<TFrmEditProduct *>(&d);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(FrmEditProduct.data(), editor);
        caption = editor->windowTitle();
        id = editor->Lbl_ID->text();
    };
    dialogs.answerModal(QDialog::Rejected, seeEditor);
    // The point lies below the four rows, so no item is hit and a new entry with id 0 opens.
    doubleClick(list->LV_Main->viewport(), QPoint(5, 150));
    EXPECT_EQ(caption, "新增产品");
    EXPECT_EQ(id, "0");

    select(*list, 2);
    dialogs.answerModal(QDialog::Rejected, seeEditor);
    const QRect row = list->LV_Main->visualItemRect(list->LV_Main->topLevelItem(2));
    doubleClick(list->LV_Main->viewport(), row.center());
    EXPECT_EQ(caption, "编辑产品");
    EXPECT_EQ(id, "5");
    // Once the editor has closed, the global pointer is null.
    EXPECT_TRUE(FrmEditProduct.isNull());
}

TEST_F(CatalogueWindowTest, TheEditorsAddEditAndDeleteThroughTheList)
{
    auto list = openList<TFrmWorkProcedure>();
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto &editor = static_cast<TFrmEditWorkPro &>(d);
        d.show();
        EXPECT_EQ(editor.windowTitle(), "新增工序");
        // A new entry's price starts as "0.0000".
        EXPECT_EQ(editor.Edt_Price->text(), "0.0000");
        editor.Edt_WorkProNo->setText(" K7 ");
        editor.Edt_WorkProSort->setText("质检");
        editor.Edt_WorkProName->setText("检验");
        editor.Edt_Price->setText("0.8");
        editor.Btn_Save->click();
    });
    list->BBtn_New->click();
    ASSERT_EQ(list->LV_Main->topLevelItemCount(), 4);
    // The number is trimmed; the new procedure draws id 1, the lowest key, so it is listed first.
    EXPECT_EQ(rowTexts(list->LV_Main->topLevelItem(0)), QStringList({"K7", "质检", "检验", "0.8000"}));
    EXPECT_EQ(list->LV_Main->topLevelItem(0)->data(0, Qt::UserRole).toInt(), 1);

    select(*list, 3);
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto &editor = static_cast<TFrmEditWorkPro &>(d);
        d.show();
        EXPECT_EQ(editor.Edt_WorkProNo->text(), "H1");
        EXPECT_EQ(editor.Edt_Price->text(), "1.2500");
        editor.Edt_WorkProName->setText("总装配");
    });
    list->BBtn_Edit->click(); // closed without saving
    select(*list, 3);
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto &editor = static_cast<TFrmEditWorkPro &>(d);
        d.show();
        editor.Edt_WorkProName->setText("总装配");
        editor.Btn_Save->click();
    });
    // H1 already exists as this entry's own number, so the duplicate question is answered Ok and
    // row 6 is overwritten.
    dialogs.answer(platform::Ok); // the duplicate question: its own number
    list->BBtn_Edit->click();
    EXPECT_EQ(rows("SELECT iWorkProID,sName FROM stWorkProcedure WHERE sWorkProNo='H1'"),
              QStringList({"6|总装配"}));

    select(*list, 0);
    // The delete needs no queued answer here; both the table and the list drop to three.
    list->BBtn_Delet->click();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stWorkProcedure").toInt(), 3);
    EXPECT_EQ(list->LV_Main->topLevelItemCount(), 3);
}

// An entry another computer deleted since the list showed it: 删除 deletes
// nothing and says so, and 编辑's save does not bring it back; after each
// the list is read again without it.
TEST_F(CatalogueWindowTest, WritesOverAnEntryDeletedElsewhereAreToldAndTheListReadAgain)
{
    auto list = openList<TFrmWorkProcedure>();
    ASSERT_EQ(list->LV_Main->topLevelItemCount(), 3);
    // Deletes through a separate connection to the same location, as another computer would.
    runOn(env.location(), "DELETE FROM stWorkProcedure WHERE iWorkProID=2");
    select(*list, 0);
    dialogs.answer(platform::Ok);
    list->BBtn_Delet->click();
    EXPECT_EQ(dialogs.last().text, "数据已被其他用户修改或删除，请刷新后再试。");
    // After the message the list is read again without id 2.
    EXPECT_EQ(list->LV_Main->topLevelItemCount(), 2);

    runOn(env.location(), "DELETE FROM stWorkProcedure WHERE iWorkProID=4");
    select(*list, 0);
    dialogs.answerModal(QDialog::Accepted, [this](QDialog &d) {
        auto &editor = static_cast<TFrmEditWorkPro &>(d);
        d.show(); // nothing to read
        editor.Edt_WorkProNo->setText("g02");
        editor.Edt_WorkProName->setText("铣削");
        dialogs.answer(platform::Ok);
        editor.Btn_Save->click();
    });
    list->BBtn_Edit->click();
    EXPECT_EQ(dialogs.last().text, "数据已被其他用户修改或删除，请刷新后再试。");
    // The save did not recreate id 4, and the reread list holds only H1.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stWorkProcedure WHERE iWorkProID=4").toInt(), 0);
    EXPECT_EQ(list->LV_Main->topLevelItemCount(), 1);
}

TEST_F(CatalogueWindowTest, ARepeatedNumberIsAskedAboutAndCancelWritesNothing)
{
    TFrmEditProduct editor;
    editor.show();
    editor.Edt_ProductNo->setText("A1");
    editor.Edt_ProductName->setText("螺丝");
    dialogs.answer(platform::Cancel);
    // Cancel on the duplicate question returns false and writes nothing; Ok then adds a second A1
    // row.
    EXPECT_FALSE(editor.SaveClick());
    EXPECT_EQ(dialogs.last().caption, "确认");
    EXPECT_EQ(dialogs.last().text, "此产品编号已经存在，您确定要重复录入");
    EXPECT_EQ(dialogs.last().buttons, platform::Ok | platform::Cancel);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stProduct WHERE sNo='A1'").toInt(), 1);
    dialogs.answer(platform::Ok);
    EXPECT_TRUE(editor.SaveClick());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stProduct WHERE sNo='A1'").toInt(), 2);
    // Saved again without "新增": a second new row.
    dialogs.answer(platform::Ok);
    EXPECT_TRUE(editor.SaveClick());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stProduct WHERE sNo='A1'").toInt(), 3);
    // Lbl_ID stays 0 after each save, so every further save adds another row.
    EXPECT_EQ(editor.Lbl_ID->text(), "0");
}

TEST_F(CatalogueWindowTest, NewKeepsTheCategoryAndSaveAutoNewStartsTheNextEntry)
{
    // Two decimals, so the loaded price 2 reads "2.00".
    platform::Registry::setValue("cSPPoint", "0.00");
    TFrmEditProduct editor;
    editor.Lbl_ID->setText("3");
    editor.show();
    EXPECT_EQ(editor.Edt_ProductNo->text(), "A1");
    EXPECT_EQ(editor.Edt_ProductType->text(), "M3");
    EXPECT_EQ(editor.Edt_Price->text(), "2.00");
    // New empties the number, name and type, keeps the sort, sets Lbl_ID to 0 and resets the price
    // to the current decimals.
    editor.NewClick();
    EXPECT_EQ(editor.Lbl_ID->text(), "0");
    EXPECT_EQ(editor.Edt_ProductNo->text(), "");
    EXPECT_EQ(editor.Edt_ProductName->text(), "");
    EXPECT_EQ(editor.Edt_ProductType->text(), "");
    EXPECT_EQ(editor.Edt_ProductSort->text(), "五金");
    EXPECT_EQ(editor.Edt_Price->text(), "0.00");

    // With auto-new checked, a successful save starts the next entry at once, again keeping the
    // sort.
    editor.ChB_AutoSaveNew->setChecked(true);
    editor.Edt_ProductNo->setText("C9");
    editor.Edt_ProductName->setText("销");
    editor.Edt_Price->clear(); // an empty price is the mask text, stored as 0
    EXPECT_TRUE(editor.SaveClick());
    EXPECT_EQ(editor.Edt_ProductNo->text(), "");
    EXPECT_EQ(editor.Edt_ProductSort->text(), "五金");
    EXPECT_EQ(rows("SELECT sNo,sSort,fPrice FROM stProduct WHERE sName='销'"), QStringList({"C9|五金|0"}));

    editor.Edt_ProductNo->setText("C10");
    editor.Edt_Price->setText("1-2");
    // A price that is not a number throws out of SaveClick; nothing is written and the busy cursor
    // is still released.
    EXPECT_THROW(editor.SaveClick(), std::invalid_argument);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stProduct WHERE sNo='C10'").toInt(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(CatalogueWindowTest, TheProcedureEditorGivesTheCursorBackOnEveryPath)
{
    TFrmEditWorkPro editor;
    editor.show();
    editor.Edt_WorkProNo->setText("G01");
    // "G01" exists, so Cancel on the duplicate question ends the save, and the cursor is restored.
    dialogs.answer(platform::Cancel);
    EXPECT_FALSE(editor.SaveClick());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    editor.Edt_Price->setText("x");
    dialogs.answer(platform::Ok);
    EXPECT_THROW(editor.SaveClick(), std::invalid_argument);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    dropCounter(14);
    editor.Edt_Price->setText("1");
    // Two answers: Ok to the duplicate question, then Ok to the error box raised by the missing
    // counter, which beeps once and writes nothing.
    dialogs.answer(platform::Ok).answer(platform::Ok);
    EXPECT_FALSE(editor.SaveClick());
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "保存数据库出现错误！");
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stWorkProcedure").toInt(), 3);
}

TEST_F(CatalogueWindowTest, ThePriceFieldTakesOnlyAmountKeys)
{
    TFrmEditWorkPro editor;
    editor.show();
    editor.Edt_Price->clear();
    // The letter is refused and only the digit is taken in.
    type(editor.Edt_Price, "5a");
    EXPECT_EQ(editor.Edt_Price->text(), "50.0000");
    editor.Edt_Price->setText("1.2");
    editor.Edt_Price->end(false);
    // The second point and the letter are refused; the minus sign counts as an amount key and is
    // kept.
    type(editor.Edt_Price, ".5x-");
    EXPECT_EQ(editor.Edt_Price->text(), "1.25-");
}

TEST_F(CatalogueWindowTest, ThePrintsShowTheListAsShown)
{
    auto list = openList<TFrmProduct>();
    list->Edt_SearchN->setText("橡");
    // Sort field 4 with "橡" leaves the two rubber products, B10 and B_1.
    list->Edt_SearchT->setCurrentIndex(4);
    list->BitBtn_Search->click();
    list->PrintTextClick();
    ASSERT_TRUE(FmLVDatePrint);
    const QString text = FmLVDatePrint->REM_Date->toPlainText();
    // The text print holds the title, the user, the rows and the header, and nothing from rows the
    // search left out.
    for (const char *part : {"产品列表", "admin", "B10", "垫片", "0.2500", "B_1", "计件单价"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("螺丝"));
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env), text_print_reading::namedAs("产品列表"));

    // The grid report follows the same searched rows, with a "No" row-number column, five columns
    // and A4 portrait margins.
    const platform::GridReportSpec grid = list->gridReport();
    EXPECT_EQ(grid.rowNumberCaption, "No");
    ASSERT_EQ(grid.columns.size(), 5u);
    EXPECT_EQ(grid.columns[2].caption, "产品名称");
    ASSERT_EQ(grid.data.rowCount(), 2);
    EXPECT_EQ(grid.data.value(0, 0).toString(), "B_1");
    EXPECT_EQ(grid.data.value(1, 4).toString(), "0.2500");
    EXPECT_EQ(grid.setup.paper, platform::PaperSize::A4);
    EXPECT_EQ(grid.setup.orientation, platform::Orientation::Portrait);
    EXPECT_EQ(grid.setup.margins, QMarginsF(23, 16, 22, 53));
    const platform::LaidOutReport laid = platform::layoutGridReport(grid);
    // Laying out the spec yields at least one page.
    EXPECT_FALSE(laid.pages.empty());
}

// A delete after a search reads the search again, its text as searched:
// the list and its prints keep the search's rows but the one deleted, not
// every entry nor what the box holds now.
TEST_F(CatalogueWindowTest, ADeleteAfterASearchReadsTheSearchAgain)
{
    auto list = openList<TFrmProduct>();
    list->Edt_SearchN->setText("橡");
    list->Edt_SearchT->setCurrentIndex(4);
    list->BitBtn_Search->click();
    ASSERT_EQ(list->LV_Main->topLevelItemCount(), 2);
    // The second row's number; the box text and field are then changed without searching.
    const QString kept = list->LV_Main->topLevelItem(1)->text(0);
    list->Edt_SearchN->setText("螺");
    list->Edt_SearchT->setCurrentIndex(2);
    select(*list, 0);
    // The delete reruns the earlier search, not the box's current text, so only the kept row
    // remains, in the list and in both prints.
    list->BBtn_Delet->click();
    ASSERT_EQ(list->LV_Main->topLevelItemCount(), 1);
    EXPECT_EQ(list->LV_Main->topLevelItem(0)->text(0), kept);
    const platform::GridReportSpec grid = list->gridReport();
    ASSERT_EQ(grid.data.rowCount(), 1);
    EXPECT_EQ(grid.data.value(0, 0).toString(), kept);
    list->PrintTextClick();
    ASSERT_TRUE(FmLVDatePrint);
    const QString text = FmLVDatePrint->REM_Date->toPlainText();
    EXPECT_TRUE(text.contains(kept)) << text.toStdString();
    EXPECT_FALSE(text.contains("螺")) << text.toStdString();
}

TEST_F(CatalogueWindowTest, ImportOpensTheImportWindowAndRefreshes)
{
    // Each list passes its own InportMode to the import module placeholder. The callback adds a
    // row with id 20, the highest key, so the refreshed list shows it last.
    for (const auto &[products, mode] : {std::pair{true, 120001}, std::pair{false, 120002}}) {
        std::unique_ptr<CatalogueList> list;
        if (products)
            list = openList<TFrmProduct>();
        else
            list = openList<TFrmWorkProcedure>();
        QVariant seenMode;
        dialogs.answerModal(QDialog::Accepted, [&](QDialog &d) {
            auto *p = qobject_cast<ModulePlaceholder *>(&d);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->className(), "TFmHumDataInportCur");
            seenMode = p->args().value("InportMode");
            run(products ? QStringLiteral("INSERT INTO stProduct (iProdID,sNo) VALUES (20,'X')")
                         : QStringLiteral("INSERT INTO stWorkProcedure (iWorkProID,sWorkProNo) VALUES (20,'X')"));
        });
        list->BBtn_Import->click();
        EXPECT_EQ(seenMode.toInt(), mode);
        EXPECT_EQ(list->LV_Main->topLevelItem(list->LV_Main->topLevelItemCount() - 1)->text(0), "X");
    }
    // Both import buttons exist as members with matching object names.
    EXPECT_EQ(TFrmProduct().BBtn_InportPro->objectName(), "BBtn_InportPro");
    EXPECT_EQ(TFrmWorkProcedure().BBtn_Rush->objectName(), "BBtn_Rush");
}

} // namespace

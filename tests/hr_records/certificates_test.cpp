/*
 * Tests the certificate register window (TFmCertifManage) and the certificate editor
 * (TFmEditCertif) against a database seeded with three departments, five employees and four
 * certificates. CertificatesTest drives the editor without the register: it opens ADOQryCertif
 * itself, appends or locates a row, and only then builds the editor, which works on that shared
 * record set's current row. Pickers, message boxes and file choosers are answered in advance
 * through dialogs, so each answer must be queued before the click that raises it.
 * CertifRegisterTest adds a live register and reads its department tree, grid, count label and
 * buttons. Results are checked against the rows left in hrCertif and the record set's state.
 */
#include "core/datamodule/dm_hrms.h"
#include "core/pickers/fm_emp_select.h"
#include "core/pickers/frm_dept_select.h"
#include "hr_records/certif/certificate_store.h"
#include "hr_records/certif/fm_certif_manage.h"
#include "hr_records/certif/fm_edit_certif.h"
#include "platform/widgets/checked_date_edit.h"
#include "support/another_copy.h"
#include "support/data_module_fixture.h"
#include "support/refused_writes.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;
using State = platform::RecordSet::State;
using CertifEditor = std::unique_ptr<TFmEditCertif>;

namespace {

// The issue date the tests expect a new editor to show, and also the one shown for a stored
// certificate that has no issue date.
const QDate CertifToday(2026, 1, 15);

// dm(), dialogs, env and the query helpers used below come from DataModuleTest.
class CertificatesTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        // Counter 31 is where a new certificate takes its id. The round-trip test sets it to 40
        // and expects id 41 with the counter left at 41, so with 100 a first new certificate gets
        // 101.
        db().execute("UPDATE sthrmsSerial SET iValue=100 WHERE iTypeId=31");
        // 0101 sits under 01 by its number, so choosing 总部 is expected to list 财务部's certificate
        // as well.
        for (const auto &d : {std::pair{"01", "总部"}, {"0101", "财务部"}, {"02", "销售部"}})
            db().execute("INSERT INTO sthrDept (sDeptNo, sDept) VALUES (:No, :Name)", {{"No", d.first}, {"Name", d.second}});
        // The holders the certificates and the picker name, on file.
        for (const auto &e : {std::pair{11, "张三"}, {12, "李四"}, {13, "王五"}, {14, "赵六"}, {15, "钱七"}})
            db().execute("INSERT INTO sthrEmployee (iEmplyID, sName, iflag) VALUES (:Id, :Name, 2)",
                         {{"Id", e.first}, {"Name", e.second}});
        // Certificate 1 is long-term (validity 0), certificate 2 is limited with an end day,
        // certificate 3 has no issue date, and certificate 4 has no department, so only the 全体员工
        // node lists it.
        addCertif(1, 11, "张三", "01", "总部", "驾驶证", "2020-05-01 00:00:00", 0);
        addCertif(2, 12, "李四", "0101", "财务部", "会计证", "2019-03-02 00:00:00", 1, "2029-03-01 00:00:00");
        addCertif(3, 13, "王五", "02", "销售部", "营销师", {}, 0);
        addCertif(4, 14, "赵六", {}, {}, "电工证", {}, 0);
    }
    // Closes the certificate query that the editor and the register share, so it is not left open
    // after the test.
    void TearDown() override { set().close(); }

    platform::Database &db() { return dm().ADOConnectionHrms; }
    // The editor is built on whatever row this set stands on when it is constructed, so the
    // helpers position it first.
    platform::RecordSet &set() { return dm().ADOQryCertif; }

    // The department, time and end arguments may be null QVariants. A validity of 0 is long-term
    // and 1 is limited, matching the editor's combo indices.
    void addCertif(int id, int emplyId, const QString &name, const QVariant &deptNo, const QVariant &dept,
                   const QString &certif, const QVariant &time, int validity, const QVariant &end = {})
    {
        db().execute("INSERT INTO hrCertif (iCertifID, iEmplyID, sName, sDeptNo, sDept, sCertifName, "
                     "tmLicenseTime, iValidityPeriod, tmLicenseEnd) VALUES (:Id, :E, :N, :DN, :D, :C, :T, :V, :End)",
                     {{"Id", id}, {"E", emplyId}, {"N", name}, {"DN", deptNo}, {"D", dept}, {"C", certif},
                      {"T", time}, {"V", validity}, {"End", end}});
    }

    // CAST to TEXT gives dates as "yyyy-MM-dd hh:mm:ss". COALESCE turns NULL into the word "null",
    // so a missing value is told apart from an empty string; for example, certificate 3's
    // tmLicenseTime reads "null".
    QString stored(int id, const QString &column)
    {
        return scalarOn(env.location(), "SELECT COALESCE(CAST(" + column + " AS TEXT), 'null') FROM hrCertif WHERE iCertifID=:Id",
                        {{"Id", id}})
            .toString();
    }
    int count() { return scalarOn(env.location(), "SELECT COUNT(*) FROM hrCertif").toInt(); }

    // The register's protocols, without the register.
    CertifEditor newCertif()
    {
        // Loads only when the set is closed. A register test that has already chosen a node
        // therefore keeps its filtered rows, and the append lands among them.
        if (!set().isActive()) {
            certificates::loadCertifList(set(), {}, true);
        }
        set().append();
        auto editor = std::make_unique<TFmEditCertif>();
        editor->show();
        return editor;
    }
    CertifEditor storedCertif(int id)
    {
        // Always reloads, so a row written by an earlier editor is present. On a missing id the
        // EXPECT records a failure, but an editor is still returned.
        certificates::loadCertifList(set(), {}, true);
        EXPECT_TRUE(set().locate({"iCertifID"}, {id}));
        auto editor = std::make_unique<TFmEditCertif>();
        editor->show();
        return editor;
    }

    // Queues the answer for the next modal dialog, which must be the employee picker (a
    // dynamic_cast to a reference throws otherwise). It fills the picker's public result fields
    // and accepts. The lambda captures by value because it runs after this function returns, when
    // SBtn_SelectNameClick or SBtn_SelectApproveManClick opens the picker.
    void pickEmployee(int id, const QString &name, const QString &deptNo = {}, const QString &dept = {})
    {
        dialogs.answerModal(QDialog::Accepted, [=](QDialog &d) {
            auto &picker = dynamic_cast<TFmEmpSelect &>(d);
            picker.EmplyID = id;
            picker.EmplyName = name;
            picker.EmplyDeptNo = deptNo;
            picker.EmplyDept = dept;
        });
    }
    // Rather than relying on the picker's own tree, it adds a node with the wanted name (owned by
    // tvDept) and makes it current. The test then expects that node's text to be stored as the
    // approving department.
    void pickDept(const QString &name)
    {
        dialogs.answerModal(QDialog::Accepted, [=](QDialog &d) {
            auto &picker = dynamic_cast<TFrmDeptSelect &>(d);
            auto *node = new QTreeWidgetItem(picker.tvDept);
            node->setText(0, name);
            picker.tvDept->setCurrentItem(node);
        });
    }

    // Selects everything and then inserts, so the text replaces what the box held through the
    // editing path instead of setText.
    static void type(QLineEdit *box, const QString &text)
    {
        box->selectAll();
        box->insert(text);
    }
    // The combo must be editable; otherwise lineEdit() returns null.
    static void type(QComboBox *box, const QString &text) { type(box->lineEdit(), text); }

    // A new certificate with its holder and name: ready to save.
    CertifEditor readyNewCertif()
    {
        CertifEditor editor = newCertif();
        pickEmployee(11, "张三", "01", "总部");
        editor->SBtn_SelectNameClick();
        type(editor->DBEdit_CertifName, "驾驶证");
        return editor;
    }

    // Queues one Ok for the single box the save raises, whether success or error, and returns the
    // save's own result. Saves that raise more boxes need extra answers queued by the caller.
    bool save(TFmEditCertif &editor)
    {
        dialogs.answer(platform::Ok);
        return editor.BitBtn_SaveClick();
    }

    QString picturePath(const char *name, const char *format)
    {
        // A 40x30 picture; the picture tests expect exactly that size back from a reopened editor.
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = env.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    static QByteArray fileBytes(const QString &path)
    {
        // On an open failure the EXPECT records it and readAll returns empty bytes.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    QByteArray storedImage(int id)
    {
        return db().scalar("SELECT biImage FROM hrCertif WHERE iCertifID=:Id", {{"Id", id}}).toByteArray();
    }
};

class CertifRegisterTest : public CertificatesTest {
protected:
    void SetUp() override
    {
        CertificatesTest::SetUp();
        // The register is also published through the global FmCertifManage before it is shown.
        reg = new TFmCertifManage;
        FmCertifManage = reg;
        reg->show();
    }
    void TearDown() override
    {
        // reg is a QPointer, so if the window was already destroyed data() is null and the delete
        // does nothing.
        delete reg.data();
        CertificatesTest::TearDown();
    }

    QTreeWidgetItem *node(const QString &text)
    {
        // Walks every item depth-first, children included (财务部 lies under 总部), and returns the
        // first match. On a miss it records a failure and returns null, and
        // setCurrentItem(nullptr) then clears the choice.
        for (QTreeWidgetItemIterator it(reg->TV_Dept); *it; ++it)
            if ((*it)->text(0) == text)
                return *it;
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
    void choose(const QString &text) { reg->TV_Dept->setCurrentItem(node(text)); }
    QStringList shownNames()
    {
        QStringList names;
        // Column 0 is the holder; the printed list's first caption is 持证人.
        for (int r = 0; r < reg->DBG_Certif->model()->rowCount(); ++r)
            names << reg->DBG_Certif->model()->index(r, 0).data().toString();
        return names;
    }
    // Reads the record set's cursor row, not the grid's selection.
    QString currentName() { return set().asString("sName"); }

    QPointer<TFmCertifManage> reg;
};

} // namespace

TEST_F(CertifRegisterTest, ListsADepartmentSubtreeOrEveryoneWithTheCountAndButtons)
{
    EXPECT_EQ(reg->windowTitle(), "证照管理");
    // Before any node is chosen the grid is empty, so editing, deleting and searching are all off.
    EXPECT_FALSE(reg->TBtn_EditCertif->isEnabled());
    EXPECT_FALSE(reg->TBtn_DelCertif->isEnabled());
    EXPECT_FALSE(reg->CbB_SearchText->isEnabled());
    EXPECT_FALSE(reg->SBtn_Search->isEnabled());
    EXPECT_EQ(reg->TBtn_AddCertif->toolTip(), "增加记录到数据库...");
    EXPECT_EQ(reg->TBtn_Close->toolTip(), "退出证照管理");
    // The two top-level departments plus a last 全体员工 node; 财务部 is nested under 总部.
    EXPECT_EQ(reg->TV_Dept->topLevelItemCount(), 3); // 总部, 销售部, 全体员工
    EXPECT_EQ(reg->TV_Dept->topLevelItem(2)->text(0), "全体员工");
    EXPECT_EQ(shownNames(), QStringList());

    const struct {
        const char *node;
        QStringList names;
    } cases[] = {{"总部", {"张三", "李四"}},
                 {"财务部", {"李四"}},
                 {"销售部", {"王五"}},
                 {"全体员工", {"张三", "李四", "王五", "赵六"}}};
    // The cases run in order on the same window, so each choice must replace the previous node's
    // rows. Names come in certificate-id order.
    for (const auto &c : cases) {
        choose(QString::fromUtf8(c.node));
        EXPECT_EQ(shownNames(), c.names) << c.node;
        // The label has two leading spaces, then the row count; for 总部 that gives "  证照记录数：2".
        EXPECT_EQ(reg->countPanel->text(), QString("  证照记录数：%1").arg(c.names.size())) << c.node;
        EXPECT_TRUE(reg->TBtn_EditCertif->isEnabled());
    }
    // Removes 销售部's only certificate behind the register. Choosing the node again reads the empty
    // result, which turns edit and delete off.
    db().execute("DELETE FROM hrCertif WHERE sDeptNo='02'");
    choose("销售部");
    EXPECT_FALSE(reg->TBtn_EditCertif->isEnabled());
    EXPECT_FALSE(reg->TBtn_DelCertif->isEnabled());
    EXPECT_EQ(reg->countPanel->text(), "  证照记录数：0");
}

TEST_F(CertifRegisterTest, DeleteAsksAndStandsOnTheNextRowOrTheOneBeforeTheLast)
{
    choose("全体员工");
    set().locate({"iCertifID"}, {2});
    // Cancel on the confirmation deletes nothing. The box names the holder and the certificate on
    // a second line.
    dialogs.answer(platform::Cancel);
    reg->TBtn_DelCertifClick();
    EXPECT_EQ(dialogs.last().text, "删除的记录无法恢复，请确认？\n李四 会计证");
    EXPECT_EQ(dialogs.last().buttons, platform::Ok | platform::Cancel);
    EXPECT_EQ(count(), 4);

    // Deleting row 2 of 4 leaves the cursor on the next row, 王五.
    dialogs.answer(platform::Ok);
    reg->TBtn_DelCertifClick();
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(shownNames(), QStringList({"张三", "王五", "赵六"}));
    EXPECT_EQ(reg->countPanel->text(), "  证照记录数：3");
    EXPECT_EQ(currentName(), "王五");

    set().locate({"iCertifID"}, {4});
    dialogs.answer(platform::Ok);
    reg->TBtn_DelCertifClick();
    EXPECT_EQ(currentName(), "王五");
    EXPECT_EQ(reg->DBG_Certif->currentIndex().row(), 1);

    // The last two deletes empty the list, and the buttons follow the empty set.
    for (int left = 2; left > 0; --left) {
        dialogs.answer(platform::Ok);
        reg->TBtn_DelCertifClick();
    }
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(reg->countPanel->text(), "  证照记录数：0");
    EXPECT_FALSE(reg->TBtn_EditCertif->isEnabled());
    EXPECT_FALSE(reg->TBtn_DelCertif->isEnabled());
}

TEST_F(CertifRegisterTest, ANewRowTheEditorLeftUnsavedIsCancelledAndASavedOneStays)
{
    // Before any node: the set opens on its empty statement.
    dialogs.answerModal(QDialog::Rejected, [](QDialog &d) { EXPECT_EQ(d.windowTitle(), "证照"); });
    // The new row the editor leaves unsaved is cancelled: the set is back in Browse and holds no
    // rows.
    reg->TBtn_AddCertifClick();
    EXPECT_EQ(set().state(), State::Browse);
    EXPECT_EQ(set().recordCount(), 0);
    EXPECT_FALSE(reg->TBtn_EditCertif->isEnabled());

    choose("销售部");
    EXPECT_EQ(reg->countPanel->text(), "  证照记录数：1");
    // The scripted editor saves and is then closed with Rejected; the saved row must survive that
    // close.
    dialogs.answerModal(QDialog::Rejected, [this](QDialog &d) {
        auto &editor = dynamic_cast<TFmEditCertif &>(d);
        // The count label shows only stored rows, so a pending row leaves it at 1.
        EXPECT_EQ(reg->countPanel->text(), "  证照记录数：1"); // the new row counts once saved
        pickEmployee(15, "钱七", "02", "销售部");
        editor.SBtn_SelectNameClick();
        type(editor.DBEdit_CertifName, "厨师证");
        EXPECT_TRUE(save(editor));
    });
    reg->TBtn_AddCertifClick();
    // 钱七 joins 销售部's list because the picker handed over department 02.
    EXPECT_EQ(shownNames(), QStringList({"王五", "钱七"}));
    EXPECT_EQ(reg->countPanel->text(), "  证照记录数：2"); // the count follows the saved row
    EXPECT_EQ(count(), 5);
    EXPECT_EQ(set().state(), State::Browse);
}

// Another computer renamed 李四's certificate after the list showed it: its
// delete deletes nothing, one box tells so, and the list shows it renamed. A
// new certificate of 钱七, whom another computer deleted after he was chosen,
// is not stored (one box, no "保存失败！"), and once the editor is closed the
// list is read again.
TEST_F(CertifRegisterTest, WritesOverAnotherComputersChangeStoreNothingAndTheListIsReadAgain)
{
    choose("全体员工");
    set().locate({"iCertifID"}, {2});
    // runOn at env.location() changes row 2 behind the set that the register already shows.
    runOn(env.location(), "UPDATE hrCertif SET sCertifName='注册会计师' WHERE iCertifID=2");
    // One answer for the delete confirmation and one for the refusal box that follows.
    dialogs.answer(platform::Ok).answer(platform::Ok);
    reg->TBtn_DelCertifClick();
    EXPECT_EQ(dialogs.last().text, RecordChangedRefusal);
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(shownNames(), QStringList({"张三", "李四", "王五", "赵六"}));
    EXPECT_EQ(currentName(), "李四");
    // After the refusal the list is read again, so the new name shows.
    EXPECT_EQ(set().asString("sCertifName"), "注册会计师");

    dialogs.answerModal(QDialog::Rejected, [this](QDialog &d) {
        auto &editor = dynamic_cast<TFmEditCertif &>(d);
        pickEmployee(15, "钱七", "02", "销售部");
        editor.SBtn_SelectNameClick();
        type(editor.DBEdit_CertifName, "厨师证");
        // Changes 钱七's iflag from the 2 the fixture gave him, after he was picked but before the
        // save.
        runOn(env.location(), "UPDATE sthrEmployee SET iflag=1 WHERE iEmplyID=15");
        const size_t before = dialogs.seen().size();
        EXPECT_FALSE(save(editor));
        // Exactly one new box, the refusal, and no separate failure box.
        EXPECT_EQ(dialogs.seen().size(), before + 1);
        EXPECT_EQ(dialogs.last().text, RecordChangedRefusal);
        // A change made while the editor is still open; seeing it afterwards proves the list was
        // read again once the editor closed.
        runOn(env.location(), "UPDATE hrCertif SET sCertifNo='K-1' WHERE iCertifID=1");
    });
    reg->TBtn_AddCertifClick();
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(set().state(), State::Browse);
    EXPECT_EQ(shownNames(), QStringList({"张三", "李四", "王五", "赵六"}));
    ASSERT_TRUE(set().locate({"iCertifID"}, {1}));
    EXPECT_EQ(set().asString("sCertifNo"), "K-1"); // read again after the refusal
}

TEST_F(CertifRegisterTest, TitleClicksSortUpAndDownAndThePrintedListFollowsTheGrid)
{
    choose("全体员工");
    // A first click on a title sorts up and marks the caption with △; a second click sorts down
    // with ▽.
    reg->DBG_Certif->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(reg->DBG_Certif->model()->headerData(1, Qt::Horizontal).toString(), "证照名称△");
    const QStringList up = shownNames();
    reg->DBG_Certif->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(reg->DBG_Certif->model()->headerData(1, Qt::Horizontal).toString(), "证照名称▽");
    const QStringList down = shownNames();
    QStringList reversed = down;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(up, reversed);
    // Up order differs from id order, so the click really resorted the four rows.
    EXPECT_NE(up, QStringList({"张三", "李四", "王五", "赵六"}));

    // The report is built from the grid, so its rows follow the grid's current (down) order.
    const platform::GridReportSpec spec = reg->listReport(reg->printHeader());
    EXPECT_EQ(spec.reportTitle, "证照管理[打印]");
    EXPECT_EQ(spec.pageHeader.center, "全体员工证照数据");
    ASSERT_EQ(spec.columns.size(), 10u);
    EXPECT_EQ(spec.columns[0].caption, "持证人");
    EXPECT_EQ(spec.columns[4].caption, "发证时间");
    ASSERT_EQ(spec.data.rowCount(), 4);
    QStringList printed;
    for (int r = 0; r < 4; ++r)
        printed << spec.data.value(r, "sName").toString();
    EXPECT_EQ(printed, down);
    const int zhang = int(printed.indexOf("张三"));
    // Dates print as the day alone, without the time part stored in the column.
    EXPECT_EQ(spec.data.value(zhang, "tmLicenseTime").toString(), "2020-05-01");

    // "刷新" rebuilds the tree and loads the same node again.
    reg->TBtn_RefreshClick();
    EXPECT_EQ(reg->selectedNode()->text(0), "全体员工");
    EXPECT_EQ(reg->GridCaptions.value(1), "证照名称");
    EXPECT_EQ(set().recordCount(), 4);
}

TEST_F(CertificatesTest, TheSaveRefusesAMissingHolderOrNameAndStoresNothing)
{
    CertifEditor editor = newCertif();
    // A new editor starts on today, long-term, with no end day and the picture hint showing.
    EXPECT_EQ(editor->DTP_LicenseTime->date(), CertifToday);
    EXPECT_EQ(editor->CbB_LicenseType->currentText(), "长期有效");
    EXPECT_FALSE(editor->DTP_LicenseEnd->isChecked());
    EXPECT_TRUE(editor->Img_Certif->showsHint());
    // The holder is checked before the certificate name, with an error icon and caption.
    EXPECT_FALSE(save(*editor));
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "持证人不能为空！");
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
    pickEmployee(11, "张三", "01", "总部");
    editor->SBtn_SelectNameClick();
    EXPECT_FALSE(save(*editor));
    EXPECT_EQ(dialogs.last().text, "证照名称不能为空！");
    EXPECT_EQ(count(), 4);
    // A refused save keeps the new row pending in Insert, so what was entered can be corrected.
    EXPECT_EQ(set().state(), State::Insert);
}

TEST_F(CertificatesTest, ANewCertificateTakesItsIdFromTheCounterAndEveryFieldRoundTrips)
{
    // Counter 40, so the new certificate gets id 41 and the counter is left at 41.
    db().execute("UPDATE sthrmsSerial SET iValue=40 WHERE iTypeId=31");
    CertifEditor editor = readyNewCertif();
    type(editor->DBEdit_sCertifNo, "NO-7");
    type(editor->DBEdit_LicenseDept, "交管局");
    type(editor->DBEdit_Extra, "B2");
    type(editor->DBCBox_ObtainStyle, "考试");
    editor->DBMemo_Brief->setPlainText("一行\n两行");
    pickDept("财务部");
    editor->SBtn_SelectApproveDeptClick();
    pickEmployee(12, "李四");
    editor->SBtn_SelectApproveManClick();
    editor->DTP_LicenseTime->setDate(QDate(2021, 6, 7));
    // setCurrentIndex does not run the handler, so it is called by hand, as a user's choice would
    // run it.
    editor->CbB_LicenseType->setCurrentIndex(1);
    editor->CbB_LicenseTypeChange();
    editor->DTP_LicenseEnd->setDate(QDate(2027, 6, 6));
    EXPECT_TRUE(save(*editor));
    EXPECT_EQ(dialogs.last().text, "保存成功！");
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Information);
    // Columns are joined with |. iFlag and bImageOk are left NULL and read as -1 through COALESCE,
    // and the memo's line break is kept.
    EXPECT_EQ(rowTexts(db(), "SELECT iCertifID, iEmplyID, sName, sDeptNo, sDept, sCertifName, sCertifNo, "
                             "sLicenseDept, sCertifExtra, sObtainStyle, sApproveDept, sApproveMan, sCertifBrief, "
                             "tmLicenseTime, iValidityPeriod, tmLicenseEnd, COALESCE(iFlag, -1), "
                             "COALESCE(bImageOk, -1) FROM hrCertif WHERE iCertifID=41"),
              QStringList({"41|11|张三|01|总部|驾驶证|NO-7|交管局|B2|考试|财务部|李四|一行\n两行|2021-06-07 00:00:00|1|"
                           "2027-06-06 00:00:00|-1|-1"}));
    EXPECT_EQ(scalarOn(env.location(), "SELECT iValue FROM sthrmsSerial WHERE iTypeId=31").toInt(), 41);
    // Destroys the first editor before a second one is built on the same set.
    editor.reset();

    CertifEditor again = storedCertif(41);
    EXPECT_EQ(again->DBEdit_Name->text(), "张三");
    EXPECT_EQ(again->DBEdit_CertifName->currentText(), "驾驶证");
    EXPECT_EQ(again->DBCBox_ObtainStyle->currentText(), "考试");
    EXPECT_EQ(again->DBEdit_ApproveDept->text(), "财务部");
    EXPECT_EQ(again->DBMemo_Brief->toPlainText(), "一行\n两行");
    EXPECT_EQ(again->DTP_LicenseTime->date(), QDate(2021, 6, 7));
    EXPECT_EQ(again->CbB_LicenseType->currentIndex(), 1);
    EXPECT_TRUE(again->DTP_LicenseEnd->isChecked());
    EXPECT_EQ(again->DTP_LicenseEnd->date(), QDate(2027, 6, 6));
    // The holder may be changed on a stored certificate.
    pickEmployee(13, "王五", "02", "销售部");
    again->SBtn_SelectNameClick();
    EXPECT_TRUE(save(*again));
    EXPECT_EQ(rowTexts(db(), "SELECT iEmplyID, sName, sDeptNo, sDept FROM hrCertif WHERE iCertifID=41"),
              QStringList({"13|王五|02|销售部"}));
}

TEST_F(CertificatesTest, AMissingCounterStoresNothing)
{
    db().execute("DELETE FROM sthrmsSerial WHERE iTypeId=31");
    CertifEditor editor = readyNewCertif();
    EXPECT_FALSE(save(*editor));
    EXPECT_EQ(dialogs.last().text, "保存失败！");
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(set().state(), State::Insert);
    EXPECT_EQ(editor->DBEdit_Name->text(), "张三");
}

TEST_F(CertificatesTest, ValidityAndEndPickerFollowEachOtherAndLongTermKeepsTheOldEnd)
{
    // Certificate 2 is limited, so the end picker starts checked on 2029-03-01.
    CertifEditor editor = storedCertif(2);
    EXPECT_EQ(editor->CbB_LicenseType->currentIndex(), 1);
    EXPECT_TRUE(editor->DTP_LicenseEnd->isChecked());
    EXPECT_EQ(editor->DTP_LicenseEnd->date(), QDate(2029, 3, 1));
    // Unchecking the end picker and running its click handler switches validity to long-term;
    // checking it switches back to limited.
    editor->DTP_LicenseEnd->setChecked(false);
    editor->DTP_LicenseEndClick();
    EXPECT_EQ(editor->CbB_LicenseType->currentText(), "长期有效");
    editor->DTP_LicenseEnd->setChecked(true);
    editor->DTP_LicenseEndClick();
    EXPECT_EQ(editor->CbB_LicenseType->currentText(), "有效期限");
    // Choosing long-term unchecks the end picker, but only the validity is written.
    editor->CbB_LicenseType->setCurrentIndex(0);
    editor->CbB_LicenseTypeChange();
    EXPECT_FALSE(editor->DTP_LicenseEnd->isChecked());
    // Only the validity changed: that alone is saved, the old end stays.
    EXPECT_EQ(set().state(), State::Browse);
    EXPECT_TRUE(save(*editor));
    EXPECT_EQ(stored(2, "iValidityPeriod"), "0");
    EXPECT_EQ(stored(2, "tmLicenseEnd"), "2029-03-01 00:00:00");

    // A permanent one made limited takes the end day.
    CertifEditor other = storedCertif(1);
    // Certificate 1 is long-term, so its end picker starts unchecked.
    EXPECT_FALSE(other->DTP_LicenseEnd->isChecked());
    other->CbB_LicenseType->setCurrentIndex(1);
    other->CbB_LicenseTypeChange();
    other->DTP_LicenseEnd->setDate(QDate(2030, 1, 1));
    EXPECT_TRUE(save(*other));
    EXPECT_EQ(stored(1, "iValidityPeriod"), "1");
    EXPECT_EQ(stored(1, "tmLicenseEnd"), "2030-01-01 00:00:00");
}

TEST_F(CertificatesTest, AChangedDateAloneIsAskedForAndStoredAndAnUnchangedSaveWritesNothing)
{
    {
        CertifEditor editor = storedCertif(1);
        // Only the issue date changed, and datesChanged reports it.
        editor->DTP_LicenseTime->setDate(QDate(2020, 5, 2));
        EXPECT_TRUE(editor->datesChanged());
        // Cancel on the close question leaves the editor open and stores nothing.
        dialogs.answer(platform::Cancel);
        editor->BitBtn_CloseClick();
        EXPECT_EQ(dialogs.last().text, "是否保存修改的记录？");
        EXPECT_EQ(dialogs.last().buttons, platform::Yes | platform::No | platform::Cancel);
        EXPECT_TRUE(editor->isVisible());
        // Yes answers the question and Ok answers the success box; the editor closes after storing
        // the new date.
        dialogs.answer(platform::Yes).answer(platform::Ok);
        editor->BitBtn_CloseClick();
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(stored(1, "tmLicenseTime"), "2020-05-02 00:00:00");
    }
    // Nothing changed: success without a write (a write would be refused).
    refuseWrites(db(), "refuse_update", "UPDATE", "hrCertif");
    CertifEditor editor = storedCertif(3);
    EXPECT_EQ(editor->DTP_LicenseTime->date(), CertifToday); // no stored issue date
    EXPECT_FALSE(editor->datesChanged());
    EXPECT_TRUE(save(*editor));
    EXPECT_EQ(dialogs.last().text, "保存成功！");
    editor->BitBtn_CloseClick(); // asks nothing
    EXPECT_FALSE(editor->isVisible());
    // The stored issue date is still NULL, although the editor showed today for it.
    EXPECT_EQ(stored(3, "tmLicenseTime"), "null");
}

TEST_F(CertificatesTest, PicturesAreStoredByteForByteAndShownAgain)
{
    const struct {
        const char *file;
        const char *format;
    } cases[] = {{"card.bmp", "BMP"}, {"card.jpg", "JPEG"}};
    int id = 0;
    for (const auto &c : cases) {
        const QString path = picturePath(c.file, c.format);
        CertifEditor editor = readyNewCertif();
        // The file chooser is answered with the written file; a double-click on the picture opens
        // it.
        dialogs.answerFile(path);
        editor->Img_CertifDblClick();
        EXPECT_EQ(dialogs.last().caption, "选择员工证照图片，建议文件不超过20K Bytes") << c.file;
        EXPECT_EQ(editor->ImageFile, path);
        EXPECT_FALSE(editor->Img_Certif->showsHint());
        EXPECT_TRUE(save(*editor)) << c.file;
        id = set().asInt("iCertifID");
        // The blob must equal the file byte for byte, so the save stores the file rather than a
        // re-encoded picture.
        EXPECT_EQ(storedImage(id), fileBytes(path)) << c.file;
        EXPECT_EQ(stored(id, "sImagePath"), path);
        // Besides the bytes, the save stores the chosen path and sets bImageOk to 1.
        EXPECT_EQ(stored(id, "bImageOk"), "1");
        editor.reset();

        CertifEditor again = storedCertif(id);
        EXPECT_FALSE(again->Img_Certif->showsHint()) << c.file;
        // The reopened editor decodes the stored bytes back into the 40x30 picture.
        EXPECT_EQ(again->Img_Certif->picture().size(), QSize(40, 30)) << c.file;
    }
}

TEST_F(CertificatesTest, AnUnreadableFileStoresNothingAndBytesThatAreNoPictureLeaveTheHint)
{
    CertifEditor editor = readyNewCertif();
    const QString missing = env.filePath("gone.jpg");
    dialogs.answerFile(missing);
    // The chosen file does not exist, so no picture appears and the hint stays.
    editor->SBtn_LoadFileClick();
    EXPECT_TRUE(editor->Img_Certif->showsHint());
    EXPECT_FALSE(save(*editor));
    EXPECT_EQ(dialogs.last().text, "保存失败！");
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(set().state(), State::Insert);
    // The save fails, but the path chosen is still on the pending row.
    EXPECT_EQ(set().asString("sImagePath"), missing);
    editor.reset();
    set().cancel();

    // Two byte strings that are no valid picture. The editor shows the hint, and LoadImageFromBlob
    // returns false for each.
    for (const QByteArray &bytes : {QByteArray("BMnot a bitmap"), QByteArray("\xff\xd8 broken jpeg")}) {
        db().execute("UPDATE hrCertif SET biImage=:B WHERE iCertifID=1", {{"B", bytes}});
        CertifEditor shown = storedCertif(1);
        EXPECT_TRUE(shown->Img_Certif->showsHint());
        EXPECT_FALSE(shown->LoadImageFromBlob(set(), "biImage", shown->Img_Certif));
    }
}

TEST_F(CertificatesTest, AnUntouchedNewCertificateClosesAndRenewsWithoutAsking)
{
    struct Case {
        const char *action;
        bool closes;
    };
    // Close ends the untouched new row, while New keeps one in Insert; neither raises any box.
    for (const Case &c : {Case{"close", true}, Case{"new", false}}) {
        SCOPED_TRACE(c.action);
        CertifEditor editor = newCertif();
        QCoreApplication::processEvents();
        if (c.closes)
            editor->BitBtn_CloseClick();
        else
            editor->BitBtn_NewClick();
        EXPECT_TRUE(dialogs.seen().empty()); // neither a question nor "持证人不能为空！"
        EXPECT_EQ(editor->isVisible(), !c.closes);
        EXPECT_EQ(set().state(), c.closes ? State::Browse : State::Insert);
        EXPECT_EQ(count(), 4);
        // Closes the renewed editor, which also asks nothing and leaves the set in Browse.
        if (!c.closes)
            editor->BitBtn_CloseClick();
        EXPECT_EQ(set().state(), State::Browse);
        EXPECT_TRUE(dialogs.seen().empty());
    }

    // A changed date is work to lose: that new record is asked for.
    CertifEditor dated = newCertif();
    // A changed date counts as work on a new row, so closing asks; No closes without storing.
    dated->DTP_LicenseTime->setDate(QDate(2020, 5, 1));
    dialogs.answer(platform::No);
    dated->BitBtn_CloseClick();
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.last().text, "是否保存修改的记录？");
    EXPECT_FALSE(dated->isVisible());
}

TEST_F(CertificatesTest, NewAndCloseAskYesNoOrCancel)
{
    CertifEditor editor = readyNewCertif();
    // Cancel on New keeps the filled row pending, with the holder still shown.
    dialogs.answer(platform::Cancel);
    editor->BitBtn_NewClick();
    EXPECT_EQ(set().state(), State::Insert);
    EXPECT_EQ(editor->DBEdit_Name->text(), "张三");

    // No discards the filled row and starts a fresh, empty one, still in Insert.
    dialogs.answer(platform::No);
    editor->BitBtn_NewClick();
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(editor->DBEdit_Name->text(), "");
    EXPECT_EQ(set().state(), State::Insert);

    pickEmployee(12, "李四", "0101", "财务部");
    editor->SBtn_SelectNameClick();
    type(editor->DBEdit_CertifName, "会计证");
    editor->CbB_LicenseType->setCurrentIndex(1);
    editor->CbB_LicenseTypeChange();
    // Yes saves: one answer for the question and one for the success box. The fresh row starts
    // long-term again, with no end day.
    dialogs.answer(platform::Yes).answer(platform::Ok);
    editor->BitBtn_NewClick();
    EXPECT_EQ(count(), 5);
    EXPECT_EQ(editor->CbB_LicenseType->currentIndex(), 0);
    EXPECT_FALSE(editor->DTP_LicenseEnd->isChecked());
    EXPECT_EQ(editor->DBEdit_Name->text(), "");

    // Yes with a refused save keeps the window open.
    type(editor->DBEdit_CertifName, "电工证");
    dialogs.answer(platform::Yes).answer(platform::Ok);
    editor->BitBtn_CloseClick();
    EXPECT_EQ(dialogs.last().text, "持证人不能为空！");
    EXPECT_TRUE(editor->isVisible());
    // No then closes without saving; the count stays at 5.
    dialogs.answer(platform::No);
    editor->BitBtn_CloseClick();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(set().state(), State::Browse);
    EXPECT_EQ(count(), 5);
}

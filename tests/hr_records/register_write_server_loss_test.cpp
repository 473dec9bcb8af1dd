// The department registers (投保人管理, 证照管理, 物品领用管理) when their
// server stops right after a write landed, before the list is read again:
// the window lists, counts and prints what is stored under the department it
// shows (the row it deleted taken out, the values it wrote on its row, every
// other row kept), and its grid goes on drawing.
#include "core/datamodule/dm_hrms.h"
#include "core/pickers/fm_emp_select.h"
#include "hr_records/certif/fm_certif_manage.h"
#include "hr_records/insurance/fm_ins_man_manage.h"
#include "hr_records/resout/fm_edit_res_out.h"
#include "hr_records/resout/fm_res_out_manage.h"
#include "platform/db/record_set.h"
#include "platform/widgets/query_grid_model.h"
#include "register_departments.h"
#include "support/lost_server.h"
#include "support/stop_once_written.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <functional>
#include <memory>
#include <ostream>

using namespace testing_support;

namespace {

// One case of the suite: the window to open, the record set behind it, the grid and action found
// by object name, the scripted answers, the query that tells when the write has landed, and the
// table, fields, count text and print spec that are compared after the server comes back.
struct RegisterWrite {
    // Also used as the generated test name and by PrintTo, so it must stay a valid gtest name:
    // letters, digits and underscores only.
    const char *caption;
    // The register's rows: three under 总部 (one in its 财务部), one in 工厂.
    const char *rows;
    // Returns a new window. The fixture's unique_ptr takes it, shows it and deletes it in
    // TearDown.
    std::function<QWidget *()> make;
    // The record set the window lists from. The test locates the marked row in it, and TearDown
    // closes it.
    std::function<platform::RecordSet &()> set;
    const char *grid;
    // The row the user marks (none: 0) and what he presses then.
    const char *keyField;
    // Looked up in keyField through the record set's locate. The IssueAdded case passes 0, so no
    // row is marked before its add.
    int key;
    const char *action;
    // The user's answers to what the press asks, the box that names the lost
    // server last.
    std::function<void(ScriptedDialogs &)> answers;
    // Landed once this count is `landed`.
    const char *written;
    // Once the `written` scalar equals this, the write has landed and the server is stopped. A
    // delete waits for a count of 0 for its key, while stopping insurance and adding an issue each
    // wait for a count of 1.
    int landed;
    // What is stored that 总部 lists, in the columns compared.
    const char *table;
    // A comma-separated list used twice: as the SELECT list in stored(), and split to find the
    // grid's source columns by field name.
    const char *fields;
    // Filled through arg() with the number of stored rows, then compared with the StatusCount
    // label. For example, two insured persons left under 总部 give "  投保人记录数：2".
    const char *count;
    std::function<platform::GridReportSpec(QWidget *)> print;
};

// gtest calls this to print a parameter in failure output. Printing only the caption keeps the
// std::function members out of it.
void PrintTo(const RegisterWrite &w, std::ostream *out) { *out << w.caption; }

// The print spec shared by the certificate and issue registers: the window is cast to
// DeptRecordRegister and its report for 总部 is taken. The insured-person cases use printSpec
// instead.
platform::GridReportSpec printedRegister(QWidget *window)
{
    return static_cast<DeptRecordRegister *>(window)->listReport(QStringLiteral("总部"));
}

// A new issue for 孙八 of 财务部, article W09, saved in the editor, which is
// then closed.
void issueSaved(ScriptedDialogs &dialogs)
{
    // The outer answer handles the issue editor. The editor is rejected, meaning closed, once the
    // body has saved. The inner answer must be queued before SBtn_SelectNameClick opens the
    // employee picker.
    dialogs.answerModal(QDialog::Rejected, [&dialogs](QDialog &d) {
        auto &editor = dynamic_cast<TFmEditResOut &>(d);
        // The picker is accepted with employee 8, which IssueRows also puts on file in
        // sthrEmployee, so the saved issue names a known recipient under 0101.
        dialogs.answerModal(QDialog::Accepted, [](QDialog &p) {
            auto &picker = dynamic_cast<TFmEmpSelect &>(p);
            picker.EmplyID = 8;
            picker.EmplyName = QStringLiteral("孙八");
            picker.EmplyDeptNo = QStringLiteral("0101");
            picker.EmplyDept = QStringLiteral("财务部");
        });
        editor.SBtn_SelectNameClick();
        // Typed, as a user does.
        editor.DBEdt_ResNo->insert(QStringLiteral("W09"));
        editor.DBEdt_OutCount->insert(QStringLiteral("2"));
        dialogs.answer(platform::Ok); // 保存成功！
        // Fails with the text of the last box seen, so a refused save shows its message.
        EXPECT_TRUE(editor.BitBtn_SaveClick()) << dialogs.last().text.toStdString();
        // Queued last because the lost-server box comes only after the editor closes and the
        // register reads its list again.
        dialogs.answer(platform::Ok); // the server lost, once the editor is closed
    });
}

// Each instance seeds the departments and its rows, opens its window, then runs one write while
// StopOnceWritten stops the server as soon as the write is visible.
class RegisterWriteServerLoss : public LostServerTest, public ::testing::WithParamInterface<RegisterWrite> {
protected:
    void SetUp() override
    {
        // If seeding fails, the window stays null. The test's check on grid and count then fails,
        // and TearDown skips closing the record set.
        if (!setUpWith(RegisterDepartments + QString::fromUtf8(GetParam().rows)))
            return;
        window.reset(GetParam().make());
        window->show();
        grid = window->findChild<QTableView *>(QString::fromLatin1(GetParam().grid));
        // The status label whose text must match the case's count format.
        count = window->findChild<QLabel *>(QStringLiteral("StatusCount"));
    }
    void TearDown() override
    {
        // Closes the record set only when a window was built; reset then destroys the window.
        if (window)
            GetParam().set().close();
        window.reset();
    }

    // Walks every node of TV_Dept, children included, and selects the first whose column-0 text
    // matches. A miss is recorded with ADD_FAILURE, and the test goes on.
    void choose(const QString &text)
    {
        auto *tree = window->findChild<QTreeWidget *>(QStringLiteral("TV_Dept"));
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == text) {
                tree->setCurrentItem(*it);
                return;
            }
        ADD_FAILURE() << text.toStdString();
    }
    // The grid's source columns of the fields compared.
    QList<int> comparedColumns() const
    {
        const platform::QueryTableModel *source = gridSource();
        QList<int> columns;
        for (const QString &field : QString::fromLatin1(GetParam().fields).split(u','))
            for (int c = 0; c < source->columnCount(); ++c)
                if (source->fieldName(c).compare(field.trimmed(), Qt::CaseInsensitive) == 0)
                    columns << c;
        return columns;
    }
    const platform::QueryTableModel *gridSource() const
    {
        // Assumes the grid shows a QSortFilterProxyModel over a QueryTableModel. Column numbers
        // taken from the source are used unchanged on the proxy in listed().
        const auto *proxy = qobject_cast<const QSortFilterProxyModel *>(grid->model());
        return qobject_cast<const platform::QueryTableModel *>(proxy->sourceModel());
    }
    // The grid's rows in the columns compared, sorted.
    QStringList listed() const
    {
        const QList<int> columns = comparedColumns();
        QStringList rows;
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            QStringList cells;
            for (int c : columns)
                cells << grid->model()->index(r, c).data().toString();
            rows << cells.join(u'|');
        }
        rows.sort();
        return rows;
    }
    // The printed rows in the columns titled as those compared, sorted.
    QStringList printed() const
    {
        const platform::GridReportSpec spec = GetParam().print(window.get());
        QStringList printedFields;
        for (int c : comparedColumns()) {
            const QString title = gridSource()->headerData(c, Qt::Horizontal).toString();
            for (const platform::GridColumn &column : spec.columns)
                if (column.caption == title)
                    printedFields << column.field;
        }
        EXPECT_EQ(printedFields.size(), comparedColumns().size());
        QStringList rows;
        for (int r = 0; r < spec.data.rowCount(); ++r) {
            QStringList cells;
            for (const QString &field : printedFields)
                cells << spec.data.value(r, field).toString();
            rows << cells.join(u'|');
        }
        rows.sort();
        return rows;
    }
    // Reads through a second connection to the same location, not through the window's own. The
    // pattern '01%' takes 01 and 0101, that is 总部 and its 财务部, but not 工厂's 02.
    QStringList stored()
    {
        platform::Database other;
        other.open(dm().ADOConnectionHrms.location());
        QStringList rows = rowTexts(other, QStringLiteral("SELECT ") + QString::fromLatin1(GetParam().fields)
                                               + QStringLiteral(" FROM ") + QString::fromLatin1(GetParam().table)
                                               + QStringLiteral(" WHERE sDeptNo LIKE '01%'"));
        rows.sort();
        return rows;
    }

    std::unique_ptr<QWidget> window;
    QTableView *grid = nullptr;
    QLabel *count = nullptr;
};

TEST_P(RegisterWriteServerLoss, AWriteWhoseReadAgainFindsTheServerStoppedShowsWhatIsStored)
{
    const RegisterWrite &w = GetParam();
    // Also fails when SetUp stopped early, because grid and count are then still null.
    ASSERT_TRUE(grid && count);
    ASSERT_EQ(comparedColumns().size(), 2);
    choose(QStringLiteral("总部"));
    // 总部 lists its own two rows and 财务部's one: three of the four seeded.
    ASSERT_EQ(listed().size(), 3);
    if (w.key) {
        ASSERT_TRUE(w.set().locate({QString::fromLatin1(w.keyField)}, {w.key}));
    }
    auto *action = window->findChild<QAction *>(QString::fromLatin1(w.action));
    ASSERT_TRUE(action && action->isEnabled());

    // Marks where this press's boxes begin in the record of dialogs seen.
    const size_t before = dialogs.seen().size();
    {
        // The predicate runs on another connection, so the server is stopped right after the write
        // commits and before the window reads its list again.
        StopOnceWritten stop(dm().ADOConnectionHrms, *server, [&w](platform::Database &other) {
            return other.scalar(QString::fromUtf8(w.written)).toInt() == w.landed;
        });
        // Answers are queued before the trigger because the press opens its boxes while trigger()
        // runs.
        w.answers(dialogs);
        action->trigger();
        // Ensures the write really landed, so what follows tests the read after the write and not
        // a failed write.
        ASSERT_TRUE(stop.stopped());
    }
    // The press's own questions, then the one box that names the lost server.
    ASSERT_GT(dialogs.seen().size(), before);
    // Only the last box seen is checked; it must be the single box naming the lost server.
    EXPECT_EQ(lostServerBoxesFrom(dialogs.seen().size() - 1), QStringList{"打开数据库出现错误！"});
    // The grid, count label and print are captured while the server is still down. They are
    // compared with the stored rows only after the restart.
    const QStringList shown = listed();
    const QString counted = count->text();
    const QStringList shownPrinted = printed();
    EXPECT_TRUE(grid->updatesEnabled());

    // The server comes back so stored() can read what the write left behind.
    ASSERT_TRUE(server->start());
    const QStringList rows = stored();
    EXPECT_EQ(shown, rows);
    EXPECT_EQ(shownPrinted, rows);
    EXPECT_EQ(counted, QString::fromUtf8(w.count).arg(rows.size()));
}

// Rows 1 and 3 are under 01, row 2 under 0101 and row 4 under 02. Deleting or stopping row 2
// therefore changes what 总部 lists.
const char *const InsuredPersonRows =
    "INSERT INTO hrInsManInfo (iEmplyID, sName, sDeptNo, sState) VALUES (1, '张三', '01', '在保');"
    "INSERT INTO hrInsManInfo (iEmplyID, sName, sDeptNo, sState) VALUES (2, '李四', '0101', '在保');"
    "INSERT INTO hrInsManInfo (iEmplyID, sName, sDeptNo, sState) VALUES (3, '王五', '01', '退保');"
    "INSERT INTO hrInsManInfo (iEmplyID, sName, sDeptNo, sState) VALUES (4, '欧阳修文', '02', '在保')";
const char *const CertificateRows =
    "INSERT INTO hrCertif (iCertifID, iEmplyID, sName, sDeptNo, sCertifName) VALUES "
    "(1, 1, '张三', '01', '驾驶证');"
    "INSERT INTO hrCertif (iCertifID, iEmplyID, sName, sDeptNo, sCertifName) VALUES "
    "(2, 2, '李四', '0101', '电工证');"
    "INSERT INTO hrCertif (iCertifID, iEmplyID, sName, sDeptNo, sCertifName) VALUES "
    "(3, 3, '王五', '01', '会计证');"
    "INSERT INTO hrCertif (iCertifID, iEmplyID, sName, sDeptNo, sCertifName) VALUES "
    "(4, 4, '欧阳修文', '02', '焊工证')";
const char *const IssueRows =
    "INSERT INTO hrResOut (iResOutID, iEmplyID, sEmplyName, sDeptNo, sResNo, sResName, iOutCount) VALUES "
    "(1, 1, '张三', '01', 'W01', '工作服', 1);"
    "INSERT INTO hrResOut (iResOutID, iEmplyID, sEmplyName, sDeptNo, sResNo, sResName, iOutCount) VALUES "
    "(2, 2, '李四', '0101', 'W02', '安全帽', 1);"
    "INSERT INTO hrResOut (iResOutID, iEmplyID, sEmplyName, sDeptNo, sResNo, sResName, iOutCount) VALUES "
    "(3, 3, '王五', '01', 'W03', '手套', 2);"
    "INSERT INTO hrResOut (iResOutID, iEmplyID, sEmplyName, sDeptNo, sResNo, sResName, iOutCount) VALUES "
    "(4, 4, '欧阳修文', '02', 'W04', '雨衣', 1);"
    // The new issue's recipient, on file.
    "INSERT INTO sthrEmployee (iEmplyID, sName, sDeptNo, iflag) VALUES (8, '孙八', '0101', 2);"
    "UPDATE sthrmsSerial SET iValue=100 WHERE iTypeId=33";

// The delete's question, then the box of the lost server.
const auto deleteConfirmed = [](ScriptedDialogs &d) { d.answer(platform::Ok).answer(platform::Ok); };
// Stopping insurance asks no question here, so only the lost-server box is answered.
const auto lostServerTold = [](ScriptedDialogs &d) { d.answer(platform::Ok); };

// Five cases: three deletes, one state change and one add. The name generator reuses each caption.
INSTANTIATE_TEST_SUITE_P(
    Writes, RegisterWriteServerLoss,
    ::testing::Values(
        RegisterWrite{"InsuredPersonDeleted", InsuredPersonRows, [] { return new TFmInsManManage; },
                      []() -> platform::RecordSet & { return DMhrms->ADOQryInsMan; }, "DBG_InsMan", "iEmplyID", 2,
                      "TBtn_DelInsMan", deleteConfirmed, "SELECT COUNT(*) FROM hrInsManInfo WHERE iEmplyID=2", 0,
                      "hrInsManInfo", "sName, sState", "  投保人记录数：%1",
                      [](QWidget *w) { return static_cast<TFmInsManManage *>(w)->printSpec(); }},
        RegisterWrite{"InsuranceStopped", InsuredPersonRows, [] { return new TFmInsManManage; },
                      []() -> platform::RecordSet & { return DMhrms->ADOQryInsMan; }, "DBG_InsMan", "iEmplyID", 2,
                      "TBtn_NoIns", lostServerTold,
                      "SELECT COUNT(*) FROM hrInsManInfo WHERE iEmplyID=2 AND sState='退保'", 1, "hrInsManInfo",
                      "sName, sState", "  投保人记录数：%1",
                      [](QWidget *w) { return static_cast<TFmInsManManage *>(w)->printSpec(); }},
        RegisterWrite{"CertificateDeleted", CertificateRows, [] { return new TFmCertifManage; },
                      []() -> platform::RecordSet & { return DMhrms->ADOQryCertif; }, "DBG_Certif", "iCertifID", 2,
                      "TBtn_DelCertif", deleteConfirmed, "SELECT COUNT(*) FROM hrCertif WHERE iCertifID=2", 0,
                      "hrCertif", "sName, sCertifName", "  证照记录数：%1", printedRegister},
        RegisterWrite{"IssueDeleted", IssueRows, [] { return new TFmResOutManage; },
                      []() -> platform::RecordSet & { return DMhrms->ADOQryResOut; }, "DBG_ResOut", "iResOutID", 2,
                      "TBtn_DelResOut", deleteConfirmed, "SELECT COUNT(*) FROM hrResOut WHERE iResOutID=2", 0,
                      "hrResOut", "sEmplyName, sResNo", "  物品领用次数：%1", printedRegister},
        RegisterWrite{"IssueAdded", IssueRows, [] { return new TFmResOutManage; },
                      []() -> platform::RecordSet & { return DMhrms->ADOQryResOut; }, "DBG_ResOut", "iResOutID", 0,
                      "TBtn_AddResOut", issueSaved, "SELECT COUNT(*) FROM hrResOut WHERE sResNo='W09'", 1,
                      "hrResOut", "sEmplyName, sResNo", "  物品领用次数：%1", printedRegister}),
    [](const ::testing::TestParamInfo<RegisterWrite> &info) { return std::string(info.param.caption); });

} // namespace

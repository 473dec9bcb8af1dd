// The check over every window's deletes finds each way a delete can take
// what its question does not name: shown on a window made for the test,
// whose 删除 takes the department a user marked in its list.
#include "core/datamodule/dm_hrms.h"
#include "platform/text/named_in_question.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "support/data_module_fixture.h"
#include "support/delete_question_check.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;

namespace {

// What a 删除 does with the department marked (its id and name) and the
// database: asks, deletes, in its own order.
using DeleteWay = std::function<void(platform::Database &, int id, const QString &name)>;

// Deletes the one department whose id is bound to :Id. An id that has no row deletes nothing, so
// the id % 7 + 1 cases below always hit a seeded department.
void deleteDept(platform::Database &db, int id)
{
    db.execute(QStringLiteral("DELETE FROM sthrDept WHERE iDeptID=:Id"), {{QStringLiteral("Id"), id}});
}

// Yes is the only answer that counts as asked: No, or any other result of platform::ask, returns
// false, and the callers then delete nothing.
bool asked(const QString &text)
{
    return platform::ask(QStringLiteral("提示"), text, platform::DialogIcon::Question, platform::Yes | platform::No)
           == platform::Yes;
}

// A list of the departments and a 删除 that does what the case says.
class DeptList : public QWidget {
public:
    // The object name matches the text that faultsOf passes to the check. Each row's text is the
    // department's name, and its id sits under Qt::UserRole, so the 删除 handler hands both to the
    // delete way without reading the database.
    DeptList(platform::Database &db, DeleteWay way) : m_db(db), m_way(std::move(way))
    {
        setObjectName(QStringLiteral("DeptList"));
        list = new QTreeWidget(this);
        list->setObjectName(QStringLiteral("LV_Dept"));
        list->setHeaderLabel(QStringLiteral("部门"));
        auto *remove = new QPushButton(QStringLiteral("删除"), this);
        remove->setObjectName(QStringLiteral("Btn_Delete"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(list);
        layout->addWidget(remove);
        // rowTexts gives each row as its fields joined by '|'. For "3|财务部", field 0 gives the id 3
        // and section(u'|', 1) gives 财务部; with no end field, a name that itself holds '|' stays
        // whole.
        for (const QString &row : rowTexts(db, QStringLiteral("SELECT iDeptID, sDept FROM sthrDept ORDER BY iDeptID"))) {
            auto *item = new QTreeWidgetItem(list, {row.section(u'|', 1)});
            item->setData(0, Qt::UserRole, row.section(u'|', 0, 0).toInt());
        }
        // The delete way runs only when the current item is also selected. A row that is current
        // but unmarked makes 删除 do nothing, so a delete only happens over a row the user visibly
        // marked.
        connect(remove, &QPushButton::clicked, this, GuardedSlot(this, [this] {
                    const QTreeWidgetItem *row = list->currentItem();
                    if (row && row->isSelected())
                        m_way(m_db, row->data(0, Qt::UserRole).toInt(), row->text(0));
                }));
    }
    QTreeWidget *list = nullptr;

private:
    platform::Database &m_db;
    DeleteWay m_way;
};

// DataModuleTest supplies dm(). Every statement here goes through its HRMS connection, returned by
// db().
class DeleteQuestionCheckTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        // Seeds seven departments with ids 1 to 7. The code pads the id to two digits after "00",
        // so id 3 gets the code "0003".
        openDatabase();
        for (const auto &[id, name] : std::initializer_list<std::pair<int, const char *>>{
                 {1, "人事部"}, {2, "行政部"}, {3, "财务部"}, {4, "销售部"}, {5, "生产部"}, {6, "仓储部"}, {7, "采购部"}})
            db().execute(QStringLiteral("INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (:Id, :Code, :Name)"),
                         {{QStringLiteral("Id"), id},
                          {QStringLiteral("Code"), QStringLiteral("00%1").arg(id, 2, 10, QLatin1Char('0'))},
                          {QStringLiteral("Name"), QString::fromUtf8(name)}});
    }
    platform::Database &db() { return dm().ADOConnectionHrms; }

    // The check's faults over the window; every department is back afterwards.
    QStringList faultsOf(const DeleteWay &way, int *deletesTaken = nullptr)
    {
        // This snapshot of the whole table lets the check be held to putting back every row,
        // whatever the delete way removed or kept.
        const QStringList before = rowTexts(db(), QStringLiteral("SELECT * FROM sthrDept ORDER BY iDeptID"));
        std::unique_ptr<DeptList> window;
        DeleteQuestionCheck check(db(), {});
        // Each call of the factory builds a fresh DeptList and assigns it to window. That destroys
        // any window an earlier call built, so only one list is ever alive.
        const QStringList faults = check.check(QStringLiteral("DeptList"), [&]() -> QWidget * {
            window = std::make_unique<DeptList>(db(), way);
            window->show();
            return window.get();
        });
        EXPECT_EQ(rowTexts(db(), QStringLiteral("SELECT * FROM sthrDept ORDER BY iDeptID")), before);
        // The count is optional: a null pointer skips it.
        if (deletesTaken)
            *deletesTaken = int(check.deletesTaken().size());
        return faults;
    }
};

// The question names the marked row, and the delete follows only a Yes. No fault is expected, and
// one delete is taken for each of the seven seeded departments.
TEST_F(DeleteQuestionCheckTest, ADeleteThatAsksNamingTheRowMarkedPasses)
{
    int taken = 0;
    const QStringList faults = faultsOf(
        [](platform::Database &db, int id, const QString &name) {
            if (asked(QStringLiteral("请确信要删除此部门【") + name + QStringLiteral("】?")))
                deleteDept(db, id);
        },
        &taken);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    EXPECT_EQ(taken, 7); // every row marked, one at a time
}

TEST_F(DeleteQuestionCheckTest, EachWayOfTakingWhatTheQuestionDoesNotNameIsFound)
{
    // Each case pairs a delete way with a phrase. The check must report at least one fault, and
    // every fault it reports must contain that phrase.
    const struct {
        const char *way;
        DeleteWay remove;
        const char *fault;
    } cases[] = {
        {"a question that names nothing",
         [](platform::Database &db, int id, const QString &) {
             if (asked(QStringLiteral("请确信要删除此部门?")))
                 deleteDept(db, id);
         },
         "没有说出删除的"},
        {"deleted before the question",
         [](platform::Database &db, int id, const QString &name) {
             // The row is gone before the question is shown, and the answer is ignored.
             deleteDept(db, id);
             asked(QStringLiteral("请确信要删除此部门【") + name + QStringLiteral("】?"));
         },
         "提问之前已删除"},
        {"another department than the one named",
         [](platform::Database &db, int id, const QString &name) {
             // id % 7 + 1 takes the next department and wraps from 7 to 1. For example, marking 3
             // deletes 4, so the department deleted is never the one the question names.
             if (asked(QStringLiteral("请确信要删除此部门【") + name + QStringLiteral("】?")))
                 deleteDept(db, id % 7 + 1);
         },
         "没有说出删除的"},
        {"a second department besides the one named",
         [](platform::Database &db, int id, const QString &name) {
             // Both deletes follow the same Yes. The second one, id % 7 + 1, takes a department
             // the question never named.
             if (asked(QStringLiteral("请确信要删除此部门【") + name + QStringLiteral("】?"))) {
                 deleteDept(db, id);
                 deleteDept(db, id % 7 + 1);
             }
         },
         "没有说出删除的"},
        {"without a question, one not marked",
         [](platform::Database &db, int id, const QString &) { deleteDept(db, id % 7 + 1); }, "没有标记的"},
    };
    // faultsOf expects the table to be restored after each check, so each case starts from the
    // same seven rows.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.way);
        const QStringList faults = faultsOf(c.remove);
        EXPECT_FALSE(faults.isEmpty());
        for (const QString &fault : faults)
            EXPECT_TRUE(fault.contains(QString::fromUtf8(c.fault))) << fault.toStdString();
    }
}

// Many rows are named by a few of them and how many in all; a delete that
// takes the row marked without asking takes what the user sees marked.
TEST_F(DeleteQuestionCheckTest, ManyRowsNamedByAFewAndTheirCountAndAnUnaskedDeleteOfTheMarkedRowPass)
{
    // The question names every department through namesInAll with 个 as the counting word, and a
    // Yes deletes them all. This is expected to pass.
    EXPECT_TRUE(faultsOf([](platform::Database &db, int, const QString &) {
                    const QStringList names = rowTexts(db, QStringLiteral("SELECT sDept FROM sthrDept ORDER BY iDeptID"));
                    if (asked(QStringLiteral("请确信要删除全部部门?\n") + platform::namesInAll(names, QStringLiteral("个"))))
                        db.execute(QStringLiteral("DELETE FROM sthrDept"));
                }).isEmpty());
    // Deleting the marked row without any question is expected to pass as well.
    EXPECT_TRUE(faultsOf([](platform::Database &db, int id, const QString &) { deleteDept(db, id); }).isEmpty());
}

} // namespace

// 产品维护, 工序维护 and 计时工资维护 on a search, when their server stops right
// after an editor's save has landed: the read again fails, and the list
// shows what the search's own read lists once the server is back (an entry
// edited out of the search leaves, a new one the search finds comes in, one
// it does not find stays out, letter case as the database compares).
#include "core/datamodule/dm_hrms.h"
#include "support/lost_server.h"
#include "support/stop_once_written.h"
#include "wages_reports/piecework/catalogue_store.h"
#include "wages_reports/piecework/frm_product.h"
#include "wages_reports/piecework/frm_work_procedure.h"
#include "wages_reports/timewage/frm_time_salary_type.h"
#include "wages_reports/timewage/time_work_type_store.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <ostream>

using namespace testing_support;

namespace {

// The three lists: each made as its module opens it, and its own read of a
// search (the keys in its order, the captions of its rows).
struct EntryList {
    const char *name;
    std::function<std::unique_ptr<QDialog>()> open;
    std::function<QList<QPair<int, QString>>(platform::Database &, int field, const QString &text)> read;
};

template <typename Entries>
QList<QPair<int, QString>> keyed(const Entries &entries, const std::function<QString(const typename Entries::value_type &)> &caption)
{
    QList<QPair<int, QString>> rows;
    for (const auto &entry : entries)
        rows << qMakePair(entry.id, caption(entry));
    return rows;
}

QList<QPair<int, QString>> catalogueRead(platform::Database &db, const piecework::CatalogueSpec &spec, int field,
                                         const QString &text)
{
    const auto entries = piecework::listEntries(db, spec, field, text);
    EXPECT_TRUE(entries);
    return entries ? keyed<std::vector<piecework::CatalogueEntry>>(
                         *entries, [&](const piecework::CatalogueEntry &e) { return e.text(spec.listColumns.front()); })
                   : QList<QPair<int, QString>>();
}

const EntryList Products{"Products", [] { return std::unique_ptr<QDialog>(new TFrmProduct); },
                         [](platform::Database &db, int field, const QString &text) {
                             return catalogueRead(db, piecework::productCatalogue(), field, text);
                         }};
const EntryList Procedures{"Procedures", [] { return std::unique_ptr<QDialog>(new TFrmWorkProcedure); },
                           [](platform::Database &db, int field, const QString &text) {
                               return catalogueRead(db, piecework::workProCatalogue(), field, text);
                           }};
const EntryList WorkTypes{"WorkTypes", [] { return std::unique_ptr<QDialog>(new TFrmTimeSalaryType); },
                          [](platform::Database &db, int field, const QString &text) {
                              return keyed<QList<timewage::WorkType>>(
                                  timewage::ListWorkTypes(db, field, text),
                                  [](const timewage::WorkType &w) { return w.workType; });
                          }};

// Each list holds three entries (ids 1 to 3), the new ones get 11 on.
const char *const Seed =
    "INSERT INTO stProduct (iProdID,sNo,sName,sType,sSort,fPrice) VALUES "
    "(1,'Ab-1','螺丝','M3','五金',2.5),(2,'aB-2','螺母','M4','五金',1),(3,'C-3','垫片','M5','五金',2.5);"
    "INSERT INTO stWorkProcedure (iWorkProID,sWorkProNo,sName,sSort,fPrice) VALUES "
    "(1,'Ab-1','车削','机加',2.5),(2,'aB-2','车床','机加',1),(3,'C-3','钻孔','机加',2.5);"
    "INSERT INTO stTimeWorkType (iD,sWorkType,sUnit,fPrice) VALUES "
    "(1,'Ab焊工','天',2.5),(2,'aB电工','小时',1),(3,'C钳工','天',2.5);"
    "UPDATE sthrmsSerial SET iValue=10 WHERE iTypeId IN (13,14,16)";

struct EntryWrite {
    const char *name;
    const EntryList *list;
    int field;          // the search's field, by its index in the list
    const char *text;   // typed
    int edited;         // the row edited (-1: a new entry)
    // The editor's boxes by name and what is typed into them.
    QList<QPair<const char *, const char *>> typed;
    const char *landed; // on another connection: the save has landed
    bool asked = false; // the catalogue asks about a number already stored (the entry's own too)
};

void PrintTo(const EntryWrite &write, std::ostream *out) { *out << write.name; }

const EntryWrite Writes[] = {
    // 按产品编号 "ab": Ab-1 and aB-2, letter case ignored.
    {"ProductEditedOutOfTheSearch", &Products, 2, "ab", 0, {{"Edt_ProductNo", "X-1"}},
     "SELECT COUNT(*) FROM stProduct WHERE sNo='X-1'"},
    {"ProductEditedWithinTheSearch", &Products, 2, "ab", 1, {{"Edt_ProductNo", "AB-9"}},
     "SELECT COUNT(*) FROM stProduct WHERE sNo='AB-9'"},
    {"NewProductTheSearchFinds", &Products, 2, "ab",
     -1, {{"Edt_ProductNo", "xAB"}, {"Edt_ProductName", "弹簧"}},
     "SELECT COUNT(*) FROM stProduct WHERE iProdID>10"},
    {"NewProductTheSearchDoesNotFind", &Products, 2, "ab", -1, {{"Edt_ProductNo", "D-4"}, {"Edt_ProductName", "弹簧"}},
     "SELECT COUNT(*) FROM stProduct WHERE iProdID>10"},
    // 按计件单价 "2.5": the price by its shortest text.
    {"ProductPricedOutOfTheSearch", &Products, 3, "2.5", 0, {{"Edt_Price", "3"}},
     "SELECT COUNT(*) FROM stProduct WHERE iProdID=1 AND fPrice=3", true},
    // 按工序名称 "车": 车削 and 车床.
    {"ProcedureEditedOutOfTheSearch", &Procedures, 0, "车", 1, {{"Edt_WorkProName", "铣削"}},
     "SELECT COUNT(*) FROM stWorkProcedure WHERE sName='铣削'", true},
    {"NewProcedureTheSearchFinds", &Procedures, 0, "车", -1, {{"Edt_WorkProNo", "E-5"}, {"Edt_WorkProName", "精车"}},
     "SELECT COUNT(*) FROM stWorkProcedure WHERE iWorkProID>10"},
    // 按工种 "ab": Ab焊工 and aB电工.
    {"WorkTypeEditedOutOfTheSearch", &WorkTypes, 0, "ab", 0, {{"Edt_WorkType", "焊工"}},
     "SELECT COUNT(*) FROM stTimeWorkType WHERE sWorkType='焊工'"},
    {"NewWorkTypeTheSearchFinds", &WorkTypes, 0, "ab", -1, {{"Edt_WorkType", "AB钳工"}, {"Edt_Price", "4"}},
     "SELECT COUNT(*) FROM stTimeWorkType WHERE iD>10"},
    {"NewWorkTypeTheSearchDoesNotFind", &WorkTypes, 0, "ab", -1, {{"Edt_WorkType", "木工"}, {"Edt_Price", "4"}},
     "SELECT COUNT(*) FROM stTimeWorkType WHERE iD>10"},
    // 按计时单位 "天": Ab焊工 and C钳工.
    {"WorkTypeUnitOutOfTheSearch", &WorkTypes, 2, "天", 1, {{"Edt_TimeUnit", "小时"}},
     "SELECT COUNT(*) FROM stTimeWorkType WHERE iD=3 AND sUnit='小时'"},
};

class EntryListWriteServerLoss : public LostServerTest, public ::testing::WithParamInterface<EntryWrite> {
protected:
    void SetUp() override { setUpWith(QString::fromUtf8(Seed)); }
};

void typeInto(QDialog &editor, const char *box, const char *text)
{
    const QString name = QString::fromLatin1(box);
    if (auto *edit = editor.findChild<QLineEdit *>(name)) {
        edit->setText(QString::fromUtf8(text));
    } else {
        auto *combo = editor.findChild<QComboBox *>(name);
        ASSERT_NE(combo, nullptr) << box;
        combo->setEditText(QString::fromUtf8(text));
    }
}

QList<QPair<int, QString>> shownRows(const QTreeWidget *list)
{
    QList<QPair<int, QString>> rows;
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        rows << qMakePair(list->topLevelItem(r)->data(0, Qt::UserRole).toInt(), list->topLevelItem(r)->text(0));
    return rows;
}

TEST_P(EntryListWriteServerLoss, TheSearchShowsWhatItsReadListsWhereItsReadAgainFails)
{
    const EntryWrite &write = GetParam();
    std::unique_ptr<QDialog> window = write.list->open();
    window->show();
    auto *list = window->findChild<QTreeWidget *>(QStringLiteral("LV_Main"));
    window->findChild<QLineEdit *>(QStringLiteral("Edt_SearchN"))->setText(QString::fromUtf8(write.text));
    window->findChild<QComboBox *>(QStringLiteral("Edt_SearchT"))->setCurrentIndex(write.field);
    window->findChild<QPushButton *>(QStringLiteral("BitBtn_Search"))->click();
    ASSERT_EQ(list->topLevelItemCount(), 2);

    const size_t before = dialogs.seen().size();
    {
        const StopOnceWritten stop(dm().ADOConnectionHrms, *server, [&](platform::Database &other) {
            return other.scalar(QString::fromUtf8(write.landed)).toInt() > 0;
        });
        dialogs.answerModal(QDialog::Accepted, [&](QDialog &editor) {
            editor.show(); // what it reads as it is shown: the entry edited
            for (const auto &[box, text] : write.typed)
                typeInto(editor, box, text);
            if (write.asked)
                dialogs.answer(platform::Ok);
            editor.findChild<QPushButton *>(QStringLiteral("Btn_Save"))->click();
        });
        dialogs.answer(platform::Ok); // the lost server
        if (write.edited >= 0) {
            list->topLevelItem(write.edited)->setSelected(true);
            window->findChild<QPushButton *>(QStringLiteral("BBtn_Edit"))->click();
        } else {
            window->findChild<QPushButton *>(QStringLiteral("BBtn_New"))->click();
        }
        ASSERT_TRUE(stop.stopped());
    }
    // One box tells the lost server, after the change was saved.
    QStringList lost;
    for (size_t i = before; i < dialogs.seen().size(); ++i)
        if (const SeenDialog &box = dialogs.seen()[i]; box.explanation.contains(QStringLiteral("数据库服务器")))
            lost << box.explanation;
    ASSERT_EQ(lost.size(), 1);
    EXPECT_TRUE(lost.front().startsWith(QStringLiteral("刚才的修改已经保存"))) << lost.front().toStdString();
    const QList<QPair<int, QString>> shown = shownRows(list);

    ASSERT_TRUE(server->start());
    EXPECT_EQ(shown, write.list->read(dm().ADOConnectionHrms, write.field, QString::fromUtf8(write.text)));
}

INSTANTIATE_TEST_SUITE_P(, EntryListWriteServerLoss, ::testing::ValuesIn(Writes),
                         [](const ::testing::TestParamInfo<EntryWrite> &info) { return std::string(info.param.name); });

} // namespace

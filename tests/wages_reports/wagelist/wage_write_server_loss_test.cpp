// The piece-rate and the time-wage windows when their server stops right
// after a write has landed: the read again fails, and the list, its "合计"
// row and its count show what is stored, as the list's own read (the
// department's, or the search's as it was made) shows it once the server is
// back: a record written that the read does not list is not shown.
#include "core/datamodule/dm_hrms.h"
#include "support/lost_server.h"
#include "support/stop_once_written.h"
#include "support/user_clicks.h"
#include "wages_reports/piecework/frm_count_salary.h"
#include "wages_reports/piecework/frm_edt_count_salary.h"
#include "wages_reports/timewage/frm_edit_time_salary.h"
#include "wages_reports/timewage/frm_time_salary.h"

#include "../two_wage_departments.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <ostream>
#include <tuple>

using namespace testing_support;

namespace {

// 生产部 (张三, 11) lists three records of January 2026 worth 100, 150 and
// 4.5; 销售部 (钱七, 15) has one more.
const char *const PieceRecords =
    "INSERT INTO stCountSalary (iCouSalaryID,iEmplyId,sNo,sProductName,fPrice,iAmount,fSum,sDate,iGetmatrl,"
    "iWorkRub,iMatrlRub,iSecond,iSeqNo,iIFSec,fSecRate) VALUES "
    "(1,11,'N-1','螺丝',2,50,100,'2026-01-05',50,0,0,0,1,0,0),"
    "(2,11,'N-2','垫片',3,50,150,'2026-01-06',50,0,0,0,1,0,0),"
    "(3,11,'N-3','螺母',1.5,3,4.5,'2026-01-07',3,0,0,0,1,0,0),"
    "(4,15,'N-4','螺丝',2,10,20,'2026-01-05',10,0,0,0,1,0,0)";
const char *const TimeRecords =
    "INSERT INTO sttimesalary (iTimeSalaryID,iEmplyId,sNo,sWorkType,sUnit,fTime,fPrice,fTimeSalary,sDate) VALUES "
    "(1,11,'T-1','焊工','小时',50,2,100,'2026-01-05'),"
    "(2,11,'T-2','焊工','小时',50,3,150,'2026-01-06'),"
    "(3,11,'T-3','钳工','小时',3,1.5,4.5,'2026-01-07'),"
    "(4,15,'T-4','焊工','小时',10,2,20,'2026-01-05')";

// A piece-rate card: the employee by number, a product, price and pieces
// (the material drawn balanced), the date; then its save.
void fillPieceCard(TFrmEdtCountSalary &card, const char *emplyNo, const char *price, const char *amount,
                   const QDate &date)
{
    if (emplyNo) {
        card.Edt_EmNo->setText(QString::fromLatin1(emplyNo));
        card.Edt_EmNoExit();
        card.Edt_ProductName->setText(QStringLiteral("弹簧"));
        card.Edt_No->setText(QStringLiteral(" N-9 "));
    }
    card.Edt_Price->setText(QString::fromLatin1(price));
    card.Edt_Amount->setText(QString::fromLatin1(amount));
    card.Edt_iGetmatrl->setText(QString::fromLatin1(amount));
    card.DTP_Date->setDate(date);
    ASSERT_TRUE(card.BBtn_OKClick());
}

// A time-wage card: the employee by number, a work type with its unit and
// price, the time (the wage worked out from them), the date; then its save.
void fillTimeCard(TFrmEditTimeSalary &card, const char *emplyNo, const char *price, const char *time,
                  const QDate &date)
{
    if (emplyNo) {
        card.Edt_EmNo->setText(QString::fromLatin1(emplyNo));
        card.Edt_EmNoExit();
        card.Edt_WorkType->setText(QStringLiteral("电工"));
        card.Edt_TimeUnit->setText(QStringLiteral("天"));
        card.Edt_No->setText(QStringLiteral(" T-9 "));
    }
    card.Edt_Price->setText(QString::fromLatin1(price));
    card.Edt_TimeCount->setText(QString::fromLatin1(time));
    card.Edt_TimeCountExit();
    card.DTP_Date->setDate(date);
    card.BBtn_OKClick();
}

struct WageWrite {
    const char *name;
    bool pieceRate;
    // The write, as a user does it on the window listing 生产部 with the row
    // of record 1 marked; it answers the boxes it asks, the one telling the
    // lost server included.
    std::function<void(WageModuleWindow &, ScriptedDialogs &)> write;
    // On another connection: the write has landed.
    const char *landed;
    // The boxes besides the one telling the lost server.
    QStringList told = {};
};

void PrintTo(const WageWrite &write, std::ostream *out) { *out << write.name; }

// What the window lists when the write is made, with record 1 its first row.
struct WageListing {
    const char *name;
    bool search;
    int field = 0;        // of the search
    const char *text = ""; // as typed, in the piece-rate window (the time-wage one types "T" for "N")
    bool withDates = false;

    QString typed(bool pieceRate) const
    {
        QString t = QString::fromUtf8(text);
        return pieceRate ? t : t.replace(u'n', u't').replace(u'N', u'T');
    }
};

const WageListing Listings[] = {
    {"Department", false},
    // 张三's records of the period: 钱七's are not listed, nor one dated out of it.
    {"NameSearch", true, 0, "张三", true},
    // Every number of two characters after "N-", letter case ignored as the
    // database compares, whatever its date: the new " N-9 " (stored trimmed)
    // and 钱七's too.
    {"NumberPatternSearch", true, 2, "n-_", false},
};

void PrintTo(const WageListing &listing, std::ostream *out) { *out << listing.name; }

template <typename Card>
std::function<void(QDialog &)> onCard(std::function<void(Card &)> fill)
{
    return [fill](QDialog &d) {
        auto &card = dynamic_cast<Card &>(d);
        d.show(); // what it reads as it is shown: the record edited
        fill(card);
    };
}

void edit(WageModuleWindow &w, ScriptedDialogs &dialogs, std::function<void(QDialog &)> card)
{
    dialogs.answerModal(QDialog::Accepted, std::move(card)).answer(platform::Ok);
    w.EditClick();
}

void add(WageModuleWindow &w, ScriptedDialogs &dialogs, std::function<void(QDialog &)> card)
{
    dialogs.answerModal(QDialog::Accepted, std::move(card)).answer(platform::Ok);
    w.NewClick();
}

const QDate InPeriod(2026, 1, 20);

const WageWrite Writes[] = {
    {"PieceRateEdit", true,
     [](WageModuleWindow &w, ScriptedDialogs &d) {
         edit(w, d, onCard<TFrmEdtCountSalary>([](auto &c) { fillPieceCard(c, nullptr, "2", "100", InPeriod); }));
     },
     "SELECT COUNT(*) FROM stCountSalary WHERE iCouSalaryID=1 AND fSum=200"},
    {"PieceRateEditOutOfThePeriod", true,
     [](WageModuleWindow &w, ScriptedDialogs &d) {
         edit(w, d, onCard<TFrmEdtCountSalary>([](auto &c) { fillPieceCard(c, nullptr, "2", "60", {2026, 2, 3}); }));
     },
     "SELECT COUNT(*) FROM stCountSalary WHERE iCouSalaryID=1 AND fSum=120"},
    {"PieceRateNew", true,
     [](WageModuleWindow &w, ScriptedDialogs &d) {
         add(w, d, onCard<TFrmEdtCountSalary>([](auto &c) { fillPieceCard(c, "A01", "0.35", "7", InPeriod); }));
     },
     "SELECT COUNT(*) FROM stCountSalary WHERE iCouSalaryID>10"},
    {"PieceRateNewTwiceOneOfAnotherDepartment", true,
     [](WageModuleWindow &w, ScriptedDialogs &d) {
         add(w, d, onCard<TFrmEdtCountSalary>([](auto &c) {
                 fillPieceCard(c, "A01", "0.35", "7", InPeriod);
                 c.BBtn_NewClick();
                 fillPieceCard(c, "B01", "1", "8", InPeriod);
             }));
     },
     "SELECT COUNT(*) FROM stCountSalary WHERE iCouSalaryID>11"},
    {"PieceRatePriceChange", true,
     [](WageModuleWindow &w, ScriptedDialogs &d) {
         auto &piece = static_cast<TFrmCountSalary &>(w);
         piece.ChB_ModPrice->click(); // every record ticked
         piece.LV_Main->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
         piece.Edt_Price->setText(QStringLiteral("2.5"));
         d.answer(platform::Ok).answer(platform::Ok); // the lost server, then 批量修改单价成功！
         piece.SBtn_ModPriceClick();
     },
     "SELECT COUNT(*) FROM stCountSalary WHERE fPrice=2.5", {QStringLiteral("批量修改单价成功！")}},
    {"TimeWageEdit", false,
     [](WageModuleWindow &w, ScriptedDialogs &d) {
         edit(w, d, onCard<TFrmEditTimeSalary>([](auto &c) { fillTimeCard(c, nullptr, "2", "100", InPeriod); }));
     },
     "SELECT COUNT(*) FROM sttimesalary WHERE iTimeSalaryID=1 AND fTimeSalary=200"},
    {"TimeWageEditOutOfThePeriod", false,
     [](WageModuleWindow &w, ScriptedDialogs &d) {
         edit(w, d, onCard<TFrmEditTimeSalary>([](auto &c) { fillTimeCard(c, nullptr, "2", "60", {2026, 2, 3}); }));
     },
     "SELECT COUNT(*) FROM sttimesalary WHERE iTimeSalaryID=1 AND fTimeSalary=120"},
    {"TimeWageNew", false,
     [](WageModuleWindow &w, ScriptedDialogs &d) {
         add(w, d, onCard<TFrmEditTimeSalary>([](auto &c) { fillTimeCard(c, "A01", "0.35", "7.5", InPeriod); }));
     },
     "SELECT COUNT(*) FROM sttimesalary WHERE iTimeSalaryID>10"},
    {"TimeWageNewOfAnotherDepartment", false,
     [](WageModuleWindow &w, ScriptedDialogs &d) {
         add(w, d, onCard<TFrmEditTimeSalary>([](auto &c) { fillTimeCard(c, "B01", "1", "8", InPeriod); }));
     },
     "SELECT COUNT(*) FROM sttimesalary WHERE iTimeSalaryID>10"},
};

QStringList textsOf(const QTreeWidgetItem *item)
{
    QStringList texts;
    for (int c = 0; c < item->columnCount(); ++c)
        texts << item->text(c);
    return texts;
}

class WageWriteServerLoss : public LostServerTest,
                            public ::testing::WithParamInterface<std::tuple<WageWrite, WageListing>> {
protected:
    void SetUp() override
    {
        if (!setUpAsAdmin())
            return;
        seedTwoWageDepartments(dm().ADOConnectionHrms);
        dm().ADOConnectionHrms.execute(QString::fromUtf8(pieceRate() ? PieceRecords : TimeRecords));
        // New records from 11 on.
        dm().ADOConnectionHrms.execute(QStringLiteral("UPDATE sthrmsSerial SET iValue=10 WHERE iTypeId IN (12,15)"));
        if (pieceRate())
            window = std::make_unique<TFrmCountSalary>();
        else
            window = std::make_unique<TFrmTimeSalary>();
        window->resize(1000, 700);
        window->show();
        window->DTP_BeginDate->setDate(QDate(2026, 1, 1));
        window->DTP_EndDate->setDate(QDate(2026, 1, 31));
    }
    void TearDown() override { window.reset(); }

    bool pieceRate() const { return std::get<0>(GetParam()).pieceRate; }
    const WageListing &listing() const { return std::get<1>(GetParam()); }

    // Lists as a user does: a click on 生产部, or the search typed and pressed.
    void list()
    {
        if (!listing().search) {
            ASSERT_TRUE(clickItemNamed(window->TV_Left, QStringLiteral("生产部")));
            return;
        }
        window->CbB_SearchText->setCurrentIndex(listing().field);
        window->Edt_SearchText->setText(listing().typed(pieceRate()));
        window->ChB_SearchReDate->setChecked(listing().withDates);
        window->SBtn_SearchClick();
    }

    // The listing's own read, once the server is back.
    QList<wagelist::WageRow> storedListing()
    {
        const wagelist::WageTableSpec &table = pieceRate() ? wagelist::countSalaryTable() : wagelist::timeSalaryTable();
        const QString begin = QStringLiteral("2026-01-01");
        const QString end = QStringLiteral("2026-01-31");
        const auto stored =
            listing().search
                ? wagelist::searchRecords(dm().ADOConnectionHrms, table, window->Mask,
                                          {listing().field, listing().typed(pieceRate()), listing().withDates, begin, end})
                : wagelist::listDepartment(dm().ADOConnectionHrms, table, window->Mask, QStringLiteral("01"), begin, end);
        EXPECT_TRUE(stored);
        return stored ? *stored : QList<wagelist::WageRow>();
    }

    std::unique_ptr<WageModuleWindow> window;
};

TEST_P(WageWriteServerLoss, TheListShowsWhatIsStoredWhereItsReadAgainFails)
{
    const WageWrite &write = std::get<0>(GetParam());
    list();
    QTreeWidget *list = window->LV_Main;
    ASSERT_GT(list->topLevelItemCount(), 3); // three records or more, and 合计
    ASSERT_EQ(list->topLevelItem(0)->data(0, Qt::UserRole).toInt(), 1);
    list->setCurrentItem(list->topLevelItem(0));

    const size_t before = dialogs.seen().size();
    {
        const StopOnceWritten stop(dm().ADOConnectionHrms, *server, [&](platform::Database &other) {
            return other.scalar(QString::fromLatin1(write.landed)).toInt() > 0;
        });
        write.write(*window, dialogs);
        ASSERT_TRUE(stop.stopped());
    }
    // One box tells the lost server; the price change still says it was made.
    QStringList lost;
    QStringList told;
    for (size_t i = before; i < dialogs.seen().size(); ++i)
        if (const SeenDialog &box = dialogs.seen()[i]; box.kind == SeenDialog::Message)
            (box.explanation.contains(QStringLiteral("数据库服务器")) ? lost : told) << box.text;
    EXPECT_EQ(lost.size(), 1);
    EXPECT_EQ(told, write.told);
    EXPECT_TRUE(list->updatesEnabled());
    QList<QStringList> shown;
    for (int r = 0; r < list->topLevelItemCount() - 1; ++r)
        shown << textsOf(list->topLevelItem(r));
    const QStringList shownSum = textsOf(list->topLevelItem(list->topLevelItemCount() - 1));
    const QString shownCount = window->SB_MainPanel1->text();

    ASSERT_TRUE(server->start());
    const wagelist::WageTableSpec &table =
        write.pieceRate ? wagelist::countSalaryTable() : wagelist::timeSalaryTable();
    QList<QStringList> storedCells;
    for (const wagelist::WageRow &row : storedListing())
        storedCells << row.cells;
    EXPECT_EQ(shown, storedCells);
    QStringList storedSum = wagelist::sumCells(table, storedCells);
    storedSum[0] = QStringLiteral("合计");
    EXPECT_EQ(shownSum, storedSum);
    EXPECT_EQ(shownCount, QString::number(storedCells.size()) + QStringLiteral(" 条记录"));
}

INSTANTIATE_TEST_SUITE_P(, WageWriteServerLoss, ::testing::Combine(::testing::ValuesIn(Writes), ::testing::ValuesIn(Listings)),
                         [](const ::testing::TestParamInfo<std::tuple<WageWrite, WageListing>> &info) {
                             return std::string(std::get<0>(info.param).name) + "On"
                                    + std::get<1>(info.param).name;
                         });

} // namespace

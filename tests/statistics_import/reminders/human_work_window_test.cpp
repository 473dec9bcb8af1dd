/*
 * Drives the staff-reminder window TFmHumanWork against a seeded database with the clock pinned to
 * 2005-03-04 08:00. It checks the two catalogue pages of reminder items and their head counts, the
 * people list a click fills, the lunar date label, registry-backed settings, single-instance
 * opening and closing, sorting, printing and workbook export. The fixture seeds three employees
 * and a custom date column, and its helpers open the window, click items through the window's own
 * handlers, and read back captions, counts and listed employee ids. Several tests rebuild counts
 * with ReminderQueries statements, so the window and the query layer must agree.
 */
#include "statistics_import/reminders/fm_human_work.h"

#include "core/datamodule/dm_hrms.h"
#include "core/modules/module_registry.h"
#include "core/text_print_preview.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "platform/ui/guarded_slot.h"
#include "statistics_import/statistics_import_windows.h"
#include "support/data_module_fixture.h"
#include "support/key_presses.h"
#include "support/text_print_reading.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QToolButton>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;

namespace {

// Combines gtest's fixture with DataModuleTest, which supplies dm(), dialogs and env used
// throughout; SetUp opens the database and seeds it, TearDown disposes of the window and any print
// form.
class HumanWorkTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        // Fixed before any window exists, so every 本日 and 本月 item counts against 4 March 2005;
        // TearDown returns to system time.
        platform::Clock::setFixed(QDateTime(QDate(2005, 3, 4), QTime(8, 0)));
        openDatabase();
        CurrentUser = QStringLiteral("admin");
        // 甲 is born 1980-03-04 with 1980-01-24 in sReserved, 乙 is marked 离职 with sOutTime
        // 2005-03-04 and a March birthday, and 丙 is on 试用 with no sDCustCom2 date, so each kind of
        // item has someone to find on the fixed day.
        run("INSERT INTO sthrEmployee (iEmplyID, sName, sEmplyNo, sDeptNo, sDept, sTitle, sPost, sSex, iflag, "
            "sBirthDay, sReserved, iImageindex, sSignTime, sNoSignTime, sInTime, sOutTime, sDCustCom2) VALUES "
            "(1,'甲','E1','0001','总部','经理','在职','男',2,'1980-03-04','1980-01-24',1,'2005-03-04','2005-03-20',"
            "'2005-03-04','','2005-03-04'),"
            "(2,'乙','E2','0002','分部','职员','离职','女',3,'1975-03-05','',0,'2005-03-10','','2005-03-01',"
            "'2005-03-04','2005-03-09'),"
            "(3,'丙','E3','0001','总部','学徒','试用','男',4,'1990-02-28','',0,'','','2005-03-04','2005-03-31','')");
        // Both iType 32 rows carry fPara2 3; with layout 3 only 体检日, on sDCustCom2, appears on the
        // custom page, as CustomPageCountsAndListsTheLayoutsDateColumns expects.
        run("INSERT INTO sthrmsBaseInfo (iBaseInfoID, iType, sName, fValue, fPara2, sPara1) VALUES "
            "(901,32,'体检日',1,3,'sDCustCom2'),(902,32,'姓名',2,3,'sName')");
    }
    void TearDown() override
    {
        // The window goes first, then FmLVDatePrint, which printing tests leave set; deleting it
        // when nothing was printed is a no-op on a null pointer.
        window.reset();
        delete FmLVDatePrint;
        platform::Clock::useSystemTime();
    }
    // Converts from UTF-8 so the Chinese literals in the seed rows reach the database intact.
    void run(const char *sql) { dm().ADOConnectionHrms.execute(QString::fromUtf8(sql)); }
    void open()
    {
        // Each call replaces any earlier window; FormShow runs the first load, so the catalogue
        // and its counts exist before a test reads them.
        window = std::make_unique<TFmHumanWork>();
        window->FormShow();
    }
    // Flattens a page into "caption|count" strings such as "本日过生日的|1人", so a whole page is
    // compared in one expectation.
    QStringList catalogue(const QTreeWidget *list) const
    {
        QStringList items;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            items << list->topLevelItem(i)->text(0) + u'|' + list->topLevelItem(i)->text(1);
        return items;
    }
    // Returns the first top-level item with that caption, or nullptr; callers dereference it, so
    // the caption must exist.
    QTreeWidgetItem *item(const QTreeWidget *list, const QString &caption) const
    {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == caption)
                return list->topLevelItem(i);
        return nullptr;
    }
    // Mimics a user's click: the selection is cleared so only the named item is selected, then
    // LV_LeftClick runs for the standard page and LV_Left2Click for any other list.
    void click(QTreeWidget *list, const QString &caption)
    {
        list->clearSelection();
        item(list, caption)->setSelected(true);
        if (list == window->LV_Left)
            window->LV_LeftClick();
        else
            window->LV_Left2Click();
    }
    // Ids come from column 0's UserRole in display order, so sorting and filtering are checked by
    // employee id.
    QList<int> people() const
    {
        QList<int> ids;
        for (int i = 0; i < window->LV_Main->topLevelItemCount(); ++i)
            ids << window->LV_Main->topLevelItem(i)->data(0, Qt::UserRole).toInt();
        return ids;
    }
    QString header(int column) const { return window->LV_Main->headerItem()->text(column); }
    // Only sets the widgets by text; nothing is recounted until a refresh or click handler runs.
    void chooseDate(int year, const char *month, const char *day)
    {
        window->SpinEditYear->setValue(year);
        window->CbB_Month->setCurrentText(QString::fromLatin1(month));
        window->CbB_Day->setCurrentText(QString::fromLatin1(day));
    }

    std::unique_ptr<TFmHumanWork> window;
};

TEST_F(HumanWorkTest, CatalogueListsTheSixteenEventsWithTodaysCounts)
{
    open();
    // With the leaver filter as the window opens, 本月过生日的 is 1人: 甲's 03-04 birthday counts, 乙's
    // 1975-03-05 does not.
    EXPECT_EQ(catalogue(window->LV_Left),
              (QStringList{"本日签订合同|1人", "本月签订合同|1人", "本日合同到期|0人", "本月合同到期|1人",
                           "本日过生日的|1人", "本月过生日的|1人", "*本日阴历生日|1人", "*本月阴历生日|1人",
                           "本日入职的|1人", "本月入职的|1人", "本日离职的|1人", "本月离职的|1人",
                           "本日开始试用的|1人", "本月开始试用的|1人", "本日试用到期的|0人", "本月试用到期的|1人"}));
    // Kinds come in 本日/本月 pairs, even then odd, and each pair shares one icon index.
    const QList<int> kinds{8, 9, 10, 11, 20, 21, 22, 23, 30, 31, 40, 41, 50, 51, 60, 61};
    const QList<int> icons{1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6};
    for (int i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(window->LV_Left->topLevelItem(i)->data(0, Qt::UserRole).toInt(), kinds[i]);
        EXPECT_EQ(window->LV_Left->topLevelItem(i)->data(0, TDMhrms::ImageIndexRole).toInt(), icons[i]);
    }
    EXPECT_EQ(window->LV_Left->topLevelItem(1)->background(0).color(), QColor(0xFF, 0xEE, 0xD2));
    // Opening counts but lists nobody; LV_Main fills only when an item is clicked.
    EXPECT_TRUE(window->LV_Main->topLevelItemCount() == 0);
}

// A catalogue that cannot be read again keeps the items it showed, and the
// people listed for one of them stay: a refresh beeps, a page's catalogue
// says nothing.
TEST_F(HumanWorkTest, ACatalogueThatCannotBeReadKeepsItsItemsAndTheirPeople)
{
    // Layout 3 gives the custom page items whose counts read sDCustCom2, so renaming that column
    // breaks the page's read.
    platform::Registry::setValue(QStringLiteral("ltno"), QStringLiteral("3"));
    const auto rename = [this](const QString &from, const QString &to) {
        dm().ADOConnectionHrms.execute(QStringLiteral("ALTER TABLE sthrEmployee RENAME COLUMN %1 TO %2").arg(from, to));
    };
    struct Case {
        const char *action;
        QString column; // the column its counts read, gone meanwhile
        int beeps;
        std::function<void()> run;
    };
    const QList<Case> cases = {
        {"刷新", QStringLiteral("sBirthDay"), 1, [this] { window->SBtn_RefreshClick(); }},
        {"自定义档案", QStringLiteral("sDCustCom2"), 0, [this] { window->PC_Left->setCurrentIndex(1); }},
    };
    // Each case opens a fresh window, lists 甲 under 本日过生日的, then renames the column its counts
    // read; refresh must beep once and the page switch stay silent, while the standard catalogue,
    // the empty custom page and the listed person stay as they were.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        open();
        const QStringList shown = catalogue(window->LV_Left);
        ASSERT_EQ(shown.size(), 16);
        click(window->LV_Left, QStringLiteral("本日过生日的"));
        ASSERT_EQ(people(), (QList<int>{1}));
        rename(c.column, c.column + QStringLiteral("Gone"));
        const int beeps = dialogs.beeps;
        c.run();
        EXPECT_EQ(catalogue(window->LV_Left), shown);
        EXPECT_EQ(window->LV_Left2->topLevelItemCount(), 0);
        EXPECT_EQ(people(), (QList<int>{1}));
        EXPECT_EQ(dialogs.beeps, beeps + c.beeps);
        EXPECT_TRUE(dialogs.seen().empty());
        // The window is dropped before the column is renamed back, so the next case opens against
        // the intact table.
        window.reset();
        rename(c.column + QStringLiteral("Gone"), c.column);
    }
}

// Each page's counts come in one read however many items it has, and each
// is the number of people its item lists, over a company whose dates fall on
// many of the items, for days in and out of the lunar table.
TEST_F(HumanWorkTest, APagesCountsAreReadTogetherAndAreTheNumbersItsItemsList)
{
    // Sixty employees, ids 4 to 63, spread their dates over the events. The day is the last two
    // digits of 101 + i % 12, so i = 4 gives "05" and i = 11 gives "12"; every third id takes
    // February, the rest March. Every sixth is in department 9901, every seventh lacks a birthday,
    // every fourth has a March contract end, ids with i % 4 == 1 have a leaving date, and
    // sDCustCom5 is 2005-03-04 for even ids and 2005-04-04 for odd ones.
    QStringList rows;
    for (int i = 4; i < 64; ++i) {
        const QString day = QString::number(100 + 1 + i % 12).right(2);
        const QString month = i % 3 == 0 ? QStringLiteral("02") : QStringLiteral("03");
        const QString dated = QStringLiteral("2005-") + month + u'-' + day;
        rows << QStringLiteral("(%1,'员工%1','N%1','%2',%3,'%4','%5',%6,'%7','%8','%9','%10','%11','%12')")
                    .arg(QString::number(i), i % 6 == 0 ? QStringLiteral("9901") : QStringLiteral("0001"),
                         QString::number(i % 5), i % 7 == 0 ? QString() : QStringLiteral("19%1-%2-%3").arg(60 + i).arg(month, day),
                         QStringLiteral("19%1-01-%2").arg(60 + i).arg(20 + i % 8), QString::number(i % 2), dated,
                         i % 4 == 0 ? QStringLiteral("2005-03-") + day : QString(), QStringLiteral("2005-03-") + day,
                         i % 4 == 1 ? dated : QString(), dated, QStringLiteral("2005-0%1-04").arg(3 + i % 2));
    }
    run(("INSERT INTO sthrEmployee (iEmplyID, sName, sEmplyNo, sDeptNo, iflag, sBirthDay, sReserved, iImageindex, "
         "sSignTime, sNoSignTime, sInTime, sOutTime, sDCustCom2, sDCustCom5) VALUES "
         + rows.join(u',')).toUtf8().constData());
    // Two more layout-3 columns: 培训日 on sDCustCom5, and 复检日 sharing sDCustCom2 with 体检日, so the
    // custom page's single count statement covers three columns, one of them repeated.
    run("INSERT INTO sthrmsBaseInfo (iBaseInfoID, iType, sName, fValue, fPara2, sPara1) VALUES "
        "(903,32,'培训日',3,3,'sDCustCom5'),(904,32,'复检日',4,3,'sDCustCom2')");
    platform::Registry::setValue(QStringLiteral("ltno"), QStringLiteral("3"));
    platform::Database &db = dm().ADOConnectionHrms;
    // ReminderQueries on the same connection gives reference counts: listed runs a statement and
    // appends 人 to its row count, matching the catalogue's count text.
    statistics_import::ReminderQueries queries(db);
    const auto listed = [&](const std::optional<platform::SqlStatement> &statement) {
        return QString::number(queries.People(*statement).size()) + QStringLiteral("人");
    };
    struct Case {
        int year;
        const char *month, *day;
        bool filterLeavers;
    };
    // Today with and without the leaver filter, another February day, the leap day 2004-02-29, and
    // 2060.
    const QList<Case> cases{
        {2005, "03", "04", true}, {2005, "03", "04", false}, {2005, "02", "10", true},
        {2004, "02", "29", false}, {2060, "03", "04", true}, // beyond the lunar table
    };
    open();
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1-%2-%3 %4").arg(c.year).arg(QString::fromLatin1(c.month), QString::fromLatin1(c.day),
                                                         c.filterLeavers ? QStringLiteral("过滤") : QString()).toStdString());
        chooseDate(c.year, c.month, c.day);
        window->ChB_QuitEm->setChecked(c.filterLeavers);
        // Read back from the window so the reference statements query exactly the date the window
        // queries.
        const statistics_import::ReminderDate date = window->chosenDate();

        // The bound: one statement for the sixteen standard counts, two for
        // the custom page (its columns, then all their counts), where one
        // statement an item took seventeen and seven.
        qint64 before = db.statementCount();
        window->SBtn_RefreshClick();
        EXPECT_EQ(db.statementCount() - before, 1);
        // Taken after the refresh, which recomputes the window's lunar month and day from the
        // chosen date.
        const statistics_import::LunarMonthDay lunar{window->LunarMonth, window->LunarDay}; // of the day refreshed
        QStringList expected;
        int found = 0;
        // Each event's reference count runs as its own statement after the window's statement
        // tally is checked; found sums them, dropping the trailing 人 with chopped(1), and must be
        // positive so the comparison is not between all-zero pages.
        for (const auto &event : statistics_import::ReminderQueries::StandardEvents()) {
            const QString count = listed(
                statistics_import::ReminderQueries::StandardStatement(event.kind, date, c.filterLeavers, lunar));
            expected << event.caption + u'|' + count;
            found += count.chopped(1).toInt();
        }
        EXPECT_EQ(catalogue(window->LV_Left), expected);
        EXPECT_GT(found, 0);

        before = db.statementCount();
        window->PC_Left->setCurrentIndex(1);
        EXPECT_EQ(db.statementCount() - before, 2);
        expected.clear();
        // Custom kinds are the column's suffix number times ten for 本月 and plus one for 本日: 体检日 on
        // sDCustCom2 gives 20 and 21, 培训日 on sDCustCom5 gives 50 and 51. CustomStatement takes no
        // leaver flag.
        const std::pair<int, const char *> columns[] = {{2, "体检日"}, {5, "培训日"}, {2, "复检日"}};
        for (const auto &[number, caption] : columns) {
            expected << QStringLiteral("本月:") + QString::fromUtf8(caption) + u'|'
                            + listed(statistics_import::ReminderQueries::CustomStatement(number * 10, date));
            expected << QStringLiteral("本日:") + QString::fromUtf8(caption) + u'|'
                            + listed(statistics_import::ReminderQueries::CustomStatement(number * 10 + 1, date));
        }
        EXPECT_EQ(catalogue(window->LV_Left2), expected);
        // Back on the standard page so the next case's switch to the custom page is a page change
        // again.
        window->PC_Left->setCurrentIndex(0);
    }
}

TEST_F(HumanWorkTest, ClickingListsThePeopleWithTheKindsCaptions)
{
    open();
    // 甲's row fills eleven columns from name and number through the dated fields; column 5 is
    // headed 出生年月 for a solar birthday kind, and column 10 stays empty.
    click(window->LV_Left, QStringLiteral("本日过生日的"));
    EXPECT_EQ(people(), (QList<int>{1}));
    EXPECT_EQ(window->StatusCount->text(), QStringLiteral("1人"));
    const QTreeWidgetItem *row = window->LV_Main->topLevelItem(0);
    QStringList texts;
    for (int c = 0; c < 11; ++c)
        texts << row->text(c);
    EXPECT_EQ(texts, (QStringList{"甲", "E1", "总部", "经理", "在职", "1980-03-04", "2005-03-04", "2005-03-04",
                                  "2005-03-20", "", ""}));
    EXPECT_EQ(header(5), QStringLiteral("出生年月"));

    // The lunar kind renames column 5 and shows sReserved, 1980-01-24, the same month and day the
    // label gives for 4 March 2005.
    click(window->LV_Left, QStringLiteral("*本日阴历生日"));
    EXPECT_EQ(header(5), QStringLiteral("阴历生日"));
    EXPECT_EQ(window->LV_Main->topLevelItem(0)->text(5), QStringLiteral("1980-01-24"));

    // Only 丙 is on trial; columns 6 and 9 take trial captions, and the next non-trial kind
    // restores 入单位日期 and 离职日期.
    click(window->LV_Left, QStringLiteral("本月开始试用的"));
    EXPECT_EQ(people(), (QList<int>{3}));
    EXPECT_EQ(header(6), QStringLiteral("试用开始日期"));
    EXPECT_EQ(header(9), QStringLiteral("试用到期日期"));
    EXPECT_EQ(window->LV_Main->topLevelItem(0)->data(1, TDMhrms::ImageIndexRole).toInt(), 43);

    window->ChB_QuitEm->setChecked(false); // takes effect at the next click, counts stay
    click(window->LV_Left, QStringLiteral("本月过生日的"));
    // 乙 is now listed though 本月过生日的 still reads the 1人 counted earlier with the filter on; 乙's row
    // carries its own icons and row colour.
    EXPECT_EQ(people(), (QList<int>{1, 2}));
    EXPECT_EQ(header(6), QStringLiteral("入单位日期"));
    EXPECT_EQ(header(9), QStringLiteral("离职日期"));
    EXPECT_EQ(item(window->LV_Left, QStringLiteral("本月过生日的"))->text(1), QStringLiteral("1人"));
    EXPECT_EQ(window->LV_Main->topLevelItem(1)->data(0, TDMhrms::ImageIndexRole).toInt(), 3);
    EXPECT_EQ(window->LV_Main->topLevelItem(1)->data(1, TDMhrms::ImageIndexRole).toInt(), 47);
    EXPECT_EQ(window->LV_Main->topLevelItem(1)->background(0).color(), QColor(0xE1, 0xF0, 0xFF));
}

TEST_F(HumanWorkTest, CustomPageCountsAndListsTheLayoutsDateColumns)
{
    // The value is trimmed before parsing, so " 3 " gives layout 3; later "x" gives 0.
    platform::Registry::setValue(QStringLiteral("ltno"), QStringLiteral(" 3 "));
    open();
    EXPECT_EQ(window->LayoutNo, 3);
    window->PC_Left->setCurrentIndex(1);
    // 体检日 reads sDCustCom2: 甲 has 2005-03-04 and 乙 2005-03-09, so March holds 2 and today 1; 乙
    // counts here though marked 离职.
    EXPECT_EQ(catalogue(window->LV_Left2), (QStringList{"本月:体检日|2人", "本日:体检日|1人"}));
    EXPECT_EQ(window->LV_Left2->topLevelItem(0)->data(0, Qt::UserRole).toInt(), 20);
    EXPECT_EQ(window->LV_Left2->topLevelItem(1)->data(0, Qt::UserRole).toInt(), 21);
    EXPECT_EQ(window->LV_Left2->topLevelItem(1)->data(0, TDMhrms::ImageIndexRole).toInt(), 2);
    click(window->LV_Left2, QStringLiteral("本月:体检日"));
    EXPECT_EQ(people(), (QList<int>{1, 2}));
    // Column 10 takes the custom column's caption and the clicked item's dates, here 乙's 03-09.
    EXPECT_EQ(header(10), QStringLiteral("体检日"));
    EXPECT_EQ(window->LV_Main->topLevelItem(1)->text(10), QStringLiteral("2005-03-09"));
    EXPECT_EQ(window->StatusCount->text(), QStringLiteral("2人"));

    platform::Registry::setValue(QStringLiteral("ltno"), QStringLiteral("x"));
    // A temporary window reads the setting at construction, without FormShow.
    EXPECT_EQ(TFmHumanWork().LayoutNo, 0);

    // A layout without custom date columns leaves the page empty.
    platform::Registry::setValue(QStringLiteral("ltno"), QStringLiteral("7"));
    // The seeded custom columns all carry fPara2 3, so layout 7 finds none.
    TFmHumanWork other;
    EXPECT_EQ(other.LayoutNo, 7);
    other.PC_Left->setCurrentIndex(1);
    EXPECT_EQ(other.LV_Left2->topLevelItemCount(), 0);
}

TEST_F(HumanWorkTest, LunarLabelEarlyYearsInvalidDaysAndTheEndOfTheTable)
{
    open();
    // LunarMonth keeps the two-digit month the lunar queries match against sReserved.
    EXPECT_EQ(window->Lbl_yinli->text(), QStringLiteral("2005 年01 月24 日"));
    EXPECT_EQ(window->LunarMonth, QStringLiteral("01"));

    // A 1901 date is not converted: the label keeps the previous result.
    chooseDate(1901, "06", "01");
    window->SBtn_DayToYiliClick();
    EXPECT_EQ(window->Lbl_yinli->text(), QStringLiteral("2005 年01 月24 日"));

    // April has 30 days, so refresh refuses 2005-04-31 with an error dialog; the people list is
    // emptied while the catalogue keeps its counts.
    chooseDate(2005, "04", "31");
    click(window->LV_Left, QStringLiteral("本日过生日的"));
    dialogs.answer(platform::Ok);
    window->SBtn_RefreshClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("2005-04-31 不是有效的日期"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误"));
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
    EXPECT_TRUE(people().isEmpty());
    EXPECT_EQ(item(window->LV_Left, QStringLiteral("本月过生日的"))->text(1), QStringLiteral("1人")); // not rebuilt

    // 2060 lies beyond the lunar table: the label says so and both lunar items count nobody, yet
    // the solar birthday still counts 甲.
    chooseDate(2060, "03", "04");
    window->SBtn_RefreshClick();
    EXPECT_EQ(window->Lbl_yinli->text(), QStringLiteral("超出阴历换算范围"));
    EXPECT_EQ(item(window->LV_Left, QStringLiteral("*本日阴历生日"))->text(1), QStringLiteral("0人"));
    EXPECT_EQ(item(window->LV_Left, QStringLiteral("*本月阴历生日"))->text(1), QStringLiteral("0人"));
    EXPECT_EQ(item(window->LV_Left, QStringLiteral("本日过生日的"))->text(1), QStringLiteral("1人"));
}

TEST_F(HumanWorkTest, SettingsAreReadAtCreationAndWrittenByTheBoxes)
{
    // Stored as "0", hrremquem opens the leaver box unchecked; hrremauto is not written here and
    // the auto-remind box opens checked.
    platform::Registry::setValue(QStringLiteral("hrremquem"), QStringLiteral("0"));
    open();
    EXPECT_FALSE(window->ChB_QuitEm->isChecked());
    EXPECT_TRUE(window->ChB_AutoRemind->isChecked());
    // Each click writes its box's state at once as "0" or "1", and a window created later reads
    // both back.
    window->ChB_AutoRemind->click();
    EXPECT_EQ(platform::Registry::value(QStringLiteral("hrremauto")), QStringLiteral("0"));
    window->ChB_QuitEm->click();
    EXPECT_EQ(platform::Registry::value(QStringLiteral("hrremquem")), QStringLiteral("1"));
    TFmHumanWork second;
    EXPECT_FALSE(second.ChB_AutoRemind->isChecked());
    EXPECT_TRUE(second.ChB_QuitEm->isChecked());
}

TEST_F(HumanWorkTest, OneInstanceThatClosesEmptyAndReopensOnToday)
{
    // Registration makes the window openable by name; in Single mode a second show returns the
    // same instance with its edited year intact.
    RegisterStatisticsImportWindows();
    ASSERT_TRUE(IsModuleWindowRegistered(QStringLiteral("TFmHumanWork")));
    QWidget *first = ShowModuleWindow(QStringLiteral("TFmHumanWork"), QStringLiteral("人事工作提醒"), ShowMode::Single);
    ASSERT_TRUE(FmHumanWork);
    EXPECT_EQ(FmHumanWork.data(), first);
    EXPECT_EQ(first->size(), QSize(580, 420));
    EXPECT_TRUE(first->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    FmHumanWork->SpinEditYear->setValue(2001);
    EXPECT_EQ(ShowModuleWindow(QStringLiteral("TFmHumanWork"), QStringLiteral("人事工作提醒"), ShowMode::Single), first);
    EXPECT_EQ(FmHumanWork->SpinEditYear->value(), 2001);
    // Closing deletes the window later; dispatching deferred deletes lets FmHumanWork, which
    // tracks it, go null, and a reopened window starts on the fixed year 2005.
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FmHumanWork.isNull());
    ShowModuleWindow(QStringLiteral("TFmHumanWork"), QStringLiteral("人事工作提醒"), ShowMode::Single);
    ASSERT_TRUE(FmHumanWork);
    EXPECT_EQ(FmHumanWork->SpinEditYear->value(), 2005);
    // Deleted directly so no window outlives the test.
    delete FmHumanWork.data();
}

// Closed by the title bar's × (the close the window system delivers) or by
// its own 退出, the window opens again, as an action of the user opens it.
TEST_F(HumanWorkTest, OpensAgainAfterTheTitleBarsCloseAndAfterItsOwnExit)
{
    RegisterStatisticsImportWindows();
    // RunGuarded runs the open as a user action does, and processEvents lets whatever it posts
    // happen before the window is checked.
    const auto openByTheUser = [] {
        RunGuarded([] {
            ShowModuleWindow(QStringLiteral("TFmHumanWork"), QStringLiteral("人事工作提醒"), ShowMode::Single);
        });
        QCoreApplication::processEvents();
    };
    struct Case {
        const char *close;
        std::function<void()> run;
    };
    const QList<Case> cases{
        {"the title bar's ×", [] { FmHumanWork->windowHandle()->close(); }},
        {"退出", [] { FmHumanWork->SBtn_Close->click(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.close);
        // Three rounds per way of closing: each must open a visible window with all sixteen items,
        // close it, delete it and leave FmHumanWork null, with no dialog in any round.
        for (int time = 1; time <= 3; ++time) {
            SCOPED_TRACE(time);
            openByTheUser();
            ASSERT_TRUE(FmHumanWork);
            ASSERT_TRUE(FmHumanWork->isVisible());
            EXPECT_EQ(catalogue(FmHumanWork->LV_Left).size(), 16);
            c.run();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            EXPECT_TRUE(FmHumanWork.isNull());
        }
    }
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(HumanWorkTest, EscClosesTheWindow)
{
    open();
    window->show();
    testing_support::pressEscape(window.get());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(HumanWorkTest, SortingFlipsAcrossClicksWithHeaderImages)
{
    open();
    window->ChB_QuitEm->setChecked(false);
    click(window->LV_Left, QStringLiteral("本月过生日的"));
    // The flag flips on each header click whatever the column: column 0 gives ascending with image
    // 0, column 1 gives descending with E2 before E1, moves the image there and sets column 0 to
    // -1; another click restores E1 first.
    window->LV_Main->header()->sectionClicked(0);
    EXPECT_TRUE(window->SortAscending);
    EXPECT_EQ(window->LV_Main->headerItem()->data(0, TDMhrms::ImageIndexRole).toInt(), 0);
    window->LV_Main->header()->sectionClicked(1);
    EXPECT_FALSE(window->SortAscending);
    EXPECT_EQ(people(), (QList<int>{2, 1}));
    EXPECT_EQ(window->LV_Main->headerItem()->data(1, TDMhrms::ImageIndexRole).toInt(), 1);
    EXPECT_EQ(window->LV_Main->headerItem()->data(0, TDMhrms::ImageIndexRole).toInt(), -1);
    window->LV_Main->header()->sectionClicked(1);
    EXPECT_EQ(people(), (QList<int>{1, 2}));
}

TEST_F(HumanWorkTest, PrintsTitledByTheSelectedItem)
{
    open();
    window->MMN_P_EMlistClick(); // nothing listed: no print
    EXPECT_EQ(FmLVDatePrint, nullptr);
    // The catalogue print carries the title 員工 statistics heading and every item caption through
    // the last, and its preview is named after that title.
    window->SBtn_PrintEmStatInfoClick();
    ASSERT_TRUE(FmLVDatePrint);
    EXPECT_TRUE(FmLVDatePrint->REM_Date->toPlainText().contains(QStringLiteral("员工信息提醒统计")));
    EXPECT_TRUE(FmLVDatePrint->REM_Date->toPlainText().contains(QStringLiteral("本月试用到期的")));
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env), text_print_reading::namedAs("员工信息提醒统计"));

    // After a click the people print is headed by the item and lists 甲; SBtn_EmIconClick runs
    // first, and the list header must still be visible after printing.
    click(window->LV_Left, QStringLiteral("本日入职的"));
    window->SBtn_EmIconClick();
    window->MMN_P_EMlistClick();
    EXPECT_FALSE(window->LV_Main->isHeaderHidden());
    EXPECT_TRUE(FmLVDatePrint->REM_Date->toPlainText().contains(QStringLiteral("本日入职的")));
    EXPECT_TRUE(FmLVDatePrint->REM_Date->toPlainText().contains(QStringLiteral("甲")));
    // The reminder's caption says whose list it is; the print is the window's.
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env), text_print_reading::namedAs("人事工作提醒(本日入职的)"));
}

// The people list's print and workbook are named after the item whose
// people were read, not after the item the page shown has selected: another
// page whose catalogue the engine refused to read, or a selection that read
// nothing, leaves the list and its name together.
TEST_F(HumanWorkTest, ThePeoplesPrintAndWorkbookNameTheItemTheyWereReadFor)
{
    // Layout 3 lets an item on the custom page be clicked first, so the standard page's later
    // click replaces a list read on the other page.
    platform::Registry::setValue(QStringLiteral("ltno"), QStringLiteral("3"));
    open();
    window->show();
    window->PC_Left->setCurrentIndex(1);
    click(window->LV_Left2, QStringLiteral("本日:体检日"));
    window->PC_Left->setCurrentIndex(0);
    click(window->LV_Left, QStringLiteral("本日入职的"));
    const QList<int> listed = people();
    const QString count = window->StatusCount->text();
    ASSERT_FALSE(listed.isEmpty());
    // Each check rebuilds the print and starts an export answered with no file; both must name
    // 本日入职的 and leave the listed people and status count unchanged.
    const auto namedAfterTheirItem = [&](const char *step) {
        SCOPED_TRACE(step);
        delete FmLVDatePrint;
        window->MMN_P_EMlistClick();
        ASSERT_TRUE(FmLVDatePrint);
        EXPECT_EQ(FmLVDatePrint->REM_Date->toPlainText().section(u'\n', 0, 0).trimmed(), QStringLiteral("本日入职的"));
        EXPECT_EQ(text_print_reading::previewNames(dialogs, env),
                  text_print_reading::namedAs("人事工作提醒(本日入职的)"));
        dialogs.answerFile({});
        window->SBtn_NewEmInfoClick();
        EXPECT_EQ(dialogs.last().text, QStringLiteral("本日入职的.xlsx"));
        EXPECT_EQ(people(), listed);
        EXPECT_EQ(window->StatusCount->text(), count);
    };

    // The selection moves to 本月入职的 without its click handler, so nothing is read for it.
    item(window->LV_Left, QStringLiteral("本月入职的"))->setSelected(true);
    item(window->LV_Left, QStringLiteral("本日入职的"))->setSelected(false);
    namedAfterTheirItem("another item selected, not clicked");

    // Renaming sDCustCom2 makes the custom page's catalogue read fail when the page is shown, yet
    // the page still switches.
    dm().ADOConnectionHrms.execute(QStringLiteral("ALTER TABLE sthrEmployee RENAME COLUMN sDCustCom2 TO sDCustGone"));
    window->PC_Left->setCurrentIndex(1);
    ASSERT_EQ(window->PC_Left->currentIndex(), 1);
    namedAfterTheirItem("the custom page, whose catalogue the engine refused");
}

TEST_F(HumanWorkTest, ExportNamesTheFileAndKeepsTheWindowOnTop)
{
    open();
    window->show();
    window->SBtn_NewEmInfoClick(); // nothing listed: nothing asked
    EXPECT_TRUE(dialogs.seen().empty());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    click(window->LV_Left, QStringLiteral("本日入职的"));
    window->LV_Left->clearSelection(); // the list is still that item's
    const QString file = env.filePath(QStringLiteral("people"));
    // The answer has no extension; the export writes it with .xlsx appended, and the save dialog
    // suggests the item caption as the name.
    dialogs.answerFile(file);
    window->SBtn_NewEmInfoClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("本日入职的.xlsx"));
    EXPECT_TRUE(QFileInfo::exists(file + QStringLiteral(".xlsx")));

    item(window->LV_Left, QStringLiteral("本日入职的"))->setSelected(true);
    // The file's folder does not exist, so the write fails; Ok dismisses the message that follows,
    // leaving the save dialog second to last, and the window stays visible and on top.
    dialogs.answerFile(env.filePath(QStringLiteral("missing/folder/x.xlsx"))).answer(platform::Ok);
    window->SBtn_NewEmInfoClick();
    EXPECT_EQ(dialogs.seen()[dialogs.seen().size() - 2].text, QStringLiteral("本日入职的.xlsx"));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window->isVisible());
}

} // namespace

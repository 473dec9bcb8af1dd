/*
 * Checks the data module's keyboard and date helpers: completing typed date text, strict
 * text-to-date conversion, in-place text replacement, Enter moving focus between controls, the
 * masked date box, the employee record rules, picture file name checks and card panel painting.
 * The pure text helpers are checked through table-driven cases that call static TDMhrms functions.
 * The widget and database tests use KeyboardDatesTest, which opens a database before each test.
 * Where a test expects a message box, it queues an answer through dialogs before the call and
 * reads the shown message back afterwards.
 */
#include "core/datamodule/dm_hrms.h"
#include "core/datamodule/my_panel.h"
#include "core/record_set_rules.h"
#include "platform/text/date_text.h"
#include "platform/widgets/date_mask_edit.h"
#include "support/data_module_fixture.h"
#include "support/time_limit.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Joins gtest's Test with DataModuleTest so the tests can use dm(), env and dialogs; SetUp opens
// the database, so each TEST_F starts with a live connection.
class KeyboardDatesTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override { openDatabase(); }
};

TEST(DateTextTest, TypedDatesAreCompletedOrRefused)
{
    // An empty completion means the text is refused. The two-digit years show the century rule: 0,
    // 5 and 11 become 20xx while 12 and 98 become 19xx. Only ranges are checked, not the calendar,
    // so "2005-02-31" is kept. A missing day leaves "2005-03-" open.
    const struct {
        const char *typed;
        const char *completed;
    } cases[] = {
        {"5-3-7", "2005-03-07"},       {"98-12-31", "1998-12-31"},   {"11-1-1", "2011-01-01"},
        {"12-1-1", "1912-01-01"},      {"0-1-1", "2000-01-01"},      {"005-3-7", "2005-03-07"},
        {"2005-3-7", "2005-03-07"},    {"2005- 3- 7", "2005-03-07"}, {"2005-02-31", "2005-02-31"},
        {"2005-3", "2005-03-"},        {"2005-03-  ", "2005-03-"},   {"2005-13-01", ""},
        {"2005-00-01", ""},            {"2005-3-32", ""},            {"2005-3-0", ""},
        {"-3-7", ""},                  {"    -  -  ", ""},           {"2005--7", ""},
        {"20050307", ""},              {"ab-3-7", ""},               {"2005-a-7", ""},
        {"2005-3-x", ""},              {"2005-3-7-1", ""},           {"2 05-3-7", ""},
    };
    for (const auto &c : cases) {
        // The output starts as "stale", so a refusal only passes if the call overwrites it with an
        // empty text.
        QString result = "stale";
        TDMhrms::NormalizeDateText(QString::fromUtf8(c.typed), result);
        EXPECT_EQ(result, QString::fromUtf8(c.completed)) << c.typed;
    }
}

TEST(DateTextTest, TextToDatePadsShortTextsAndNamesTheTextItRefuses)
{
    EXPECT_EQ(TDMhrms::TextToDate("2005-03-07"), QDate(2005, 3, 7));
    // An empty text gives the 1111-11-11 date, and a month-only text is padded with day 11.
    EXPECT_EQ(TDMhrms::TextToDate(""), QDate(1111, 11, 11));
    EXPECT_EQ(TDMhrms::TextToDate("2005-03"), QDate(2005, 3, 11));
    // TextToDate is stricter than NormalizeDateText: an unpadded "2005-3-7" and a calendar-invalid
    // 02-30 are both refused, and the thrown error carries the exact refused text.
    for (const char *bad : {"2005-02-30", "2005-3-7", "abcd-01-01", "    -  -  "}) {
        try {
            TDMhrms::TextToDate(bad);
            // Only reached if no exception was thrown.
            ADD_FAILURE() << bad;
        } catch (const platform::DateTextError &e) {
            EXPECT_EQ(e.text(), QString::fromUtf8(bad));
        }
    }
    EXPECT_EQ(platform::shortDateText(QDate(2026, 1, 5)), "2026-01-05");
}

TEST(ReplaceAllTest, ReplacesEachOccurrenceOfTheTextAsItWasOnce)
{
    // The character with code 25 appears in the text, the old part and the new part, and each case
    // expects it to be treated like any other character.
    const QString c25(QChar(25));
    // Occurrences are matched from left to right without overlap and with letter case counting:
    // "abab" with "ab"→"ba" gives "baba". An empty old part, or an empty text, leaves the text as
    // it is.
    const struct {
        QString text, oldPart, newPart, result;
    } cases[] = {
        {"AAA", "A", "AB", "ABABAB"},
        {"ABB", "B", "C", "ACC"},
        {"abab", "ab", "ba", "baba"},
        {"x1y1", "1", "一二三四五", "x一二三四五y一二三四五"},
        {"A" + c25 + "A", "A", "AB", "AB" + c25 + "AB"}, // a code-25 character already there stays
        {"a" + c25 + "b" + c25, c25, c25 + "!", "a" + c25 + "!b" + c25 + "!"},
        {"a" + c25 + "b", c25, "-", "a-b"},
        {"AA", "A", "A" + c25, "A" + c25 + "A" + c25},
        {"甲" + c25 + "乙", "甲", "甲甲", "甲甲" + c25 + "乙"},
        {"Ab", "a", "x", "Ab"}, // letter case counts
        {"abc", "", "x", "abc"},
        {"", "a", "b", ""},
    };
    for (const auto &c : cases) {
        QString text = c.text;
        // The text is changed in place, so each case works on its own copy.
        TDMhrms::ReplaceAllText(text, c.oldPart, c.newPart);
        EXPECT_EQ(text, c.result) << c.text.toStdString() << " / " << c.oldPart.toStdString();
    }
}

// Replacements whose result holds the old part again, made by the new part
// alone or with its neighbours: each occurrence of the original text is
// replaced once, and the call returns.
TEST(ReplaceAllTest, SelfCreatingReplacementsEnd)
{
    // Worked example: "aab" with "ab"→"b" replaces the single match at index 1 and gives "ab".
    // That result holds "ab" again but is not scanned a second time. In the same way, "aaa" with
    // "aa"→"b" gives "ba", leaving the trailing "a".
    const struct {
        QString text, oldPart, newPart, result;
    } cases[] = {
        {"甲甲乙", "甲乙", "乙乙甲甲", "甲乙乙甲甲"},
        {"甲乙", "甲乙", "甲乙甲乙", "甲乙甲乙"},
        {"ab", "ab", "aabb", "aabb"},
        {"aab", "ab", "b", "ab"},
        {"bbaa", "ba", "b", "bba"},
        {"aabb", "ab", "ba", "abab"},
        {"aaaa", "aa", "a", "aa"},
        {"aaa", "aa", "b", "ba"},
        {"x12y", "12", "1122", "x1122y"},
        {"ab", "b", "bb", "abb"},
        {"ba", "ba", "bba", "bba"},
    };
    for (const auto &c : cases) {
        QString text = c.text;
        // Each call runs under runWithinTimeLimit, labelled with its arguments, because these
        // inputs would never finish if the output were rescanned.
        runWithinTimeLimit("ReplaceAllText(" + c.text.toStdString() + ", " + c.oldPart.toStdString() + ", "
                               + c.newPart.toStdString() + ")",
                           [&] { TDMhrms::ReplaceAllText(text, c.oldPart, c.newPart); });
        EXPECT_EQ(text, c.result) << c.text.toStdString() << " / " << c.oldPart.toStdString();
    }
}

TEST_F(KeyboardDatesTest, EnterMovesOnInEachKindOfControl)
{
    // The four controls are laid out in focus order, so Enter should step from one to the next.
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *first = new QLineEdit;
    auto *memo = new QPlainTextEdit;
    QStandardItemModel model(2, 3);
    auto *grid = new QTableView;
    grid->setModel(&model);
    auto *last = new QLineEdit;
    for (QWidget *w : std::initializer_list<QWidget *>{first, memo, grid, last})
        layout->addWidget(w);
    form.show();
    // The form must be the active window before focus changes and focusWidget give real results.
    QApplication::setActiveWindow(&form);
    dm().InstallEnterKeyPress(&form);

    // The Return event is sent synchronously to the target, so its effect can be checked on the
    // next line.
    auto pressEnter = [](QWidget *target) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(target, &press);
    };

    first->setFocus();
    pressEnter(first);
    EXPECT_EQ(form.focusWidget(), memo);

    // A plain-text memo keeps Enter for itself: it inserts a newline and keeps the focus.
    pressEnter(memo);
    EXPECT_EQ(form.focusWidget(), memo);
    EXPECT_EQ(memo->toPlainText(), "\n"); // the memo kept its Enter

    grid->setFocus();
    // Starting at row 1, column 1 of a 2×3 model, Enter steps right to column 2. The next Enter
    // wraps to column 0 of the same row, not to the next row.
    grid->setCurrentIndex(model.index(1, 1));
    pressEnter(grid);
    EXPECT_EQ(grid->currentIndex(), model.index(1, 2));
    pressEnter(grid);
    EXPECT_EQ(grid->currentIndex(), model.index(1, 0)); // from the last column back to the first
    EXPECT_EQ(form.focusWidget(), grid);

    // Called directly: only Enter, and only for a window.
    int key = Qt::Key_Tab;
    dm().EnterKeyPress(&form, key);
    EXPECT_EQ(key, Qt::Key_Tab);
    key = Qt::Key_Return;
    dm().EnterKeyPress(first, key);
    EXPECT_EQ(key, Qt::Key_Return);
    first->setFocus();
    dm().EnterKeyPress(&form, key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(form.focusWidget(), memo);
}

TEST_F(KeyboardDatesTest, DateBoxShowsTheMaskTextStoresEmptyAndChecksOnLeaving)
{
    platform::DateMaskEdit box;
    // The empty mask shows spaces around the separators, while the stored value is an empty text.
    EXPECT_EQ(box.editText(), "    -  -  ");
    EXPECT_EQ(box.editText().trimmed(), "-  -");
    EXPECT_EQ(box.value(), "");
    // On an empty box, CaretToEmptyDate moves the caret to the start and selects one character, so
    // typing overwrites the mask.
    box.setCursorPosition(6);
    TDMhrms::CaretToEmptyDate(&box);
    EXPECT_EQ(box.selectionStart(), 0);
    EXPECT_EQ(box.selectedText().size(), 1);
    EXPECT_TRUE(box.checkOnExit()); // untouched: not completed, no message
    EXPECT_TRUE(dialogs.seen().empty());

    // Leaving the box completes the typed text by the same rule that NormalizeDateText uses.
    box.setText("5-3-7");
    EXPECT_TRUE(box.checkOnExit());
    EXPECT_EQ(box.value(), "2005-03-07");
    box.setCursorPosition(6);
    TDMhrms::CaretToEmptyDate(&box); // not empty: caret left alone
    EXPECT_EQ(box.cursorPosition(), 6);

    // A date without a day is accepted on leaving, and the box shows the padded month with blanks
    // for the day.
    box.setText("2005-3");
    EXPECT_TRUE(box.checkOnExit());
    EXPECT_EQ(box.editText(), "2005-03-  ");

    // Month 13 is refused on leaving: the queued Ok answers the error message, checkOnExit returns
    // false, and the text is kept as typed so it can be corrected.
    box.setText("2005-13-01");
    dialogs.answer(platform::Ok);
    EXPECT_FALSE(box.checkOnExit());
    EXPECT_EQ(dialogs.last().text, "日期输入错误!");
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
    EXPECT_EQ(box.editText(), "2005-13-01");

    // Month mode has only year and month, and it completes "5-3" the same way, to "2005-03".
    platform::DateMaskEdit month(nullptr, platform::DateMaskEdit::Month);
    EXPECT_EQ(month.editText().trimmed(), "-");
    EXPECT_EQ(month.value(), "");
    month.setText("5-3");
    EXPECT_TRUE(month.checkOnExit());
    EXPECT_EQ(month.value(), "2005-03");
}

TEST_F(KeyboardDatesTest, EmployeeRecordRulesCoverItsColumnsAndBlankUntouchedDates)
{
    const platform::DatabaseLocation db = env.location();
    // Every date, work-age and amount field named by the rules must exist as a column of
    // sthrEmployee.
    EXPECT_EQ(record_set_rules::employeeDateFields().size(), 18);
    for (const QString &field : record_set_rules::employeeDateFields() + record_set_rules::employeeWorkAgeFields()
                                    + record_set_rules::employeeAmountFields())
        EXPECT_TRUE(hasColumn(db, "sthrEmployee", field)) << field.toStdString();
    EXPECT_TRUE(hasColumn(db, "sthrEvaluate", "sEvaluateTime"));
    // The lower-case "sbirthday" still gets the date mask, so the mask lookup does not depend on
    // letter case. Fields that are neither dates nor work ages get no mask.
    EXPECT_EQ(record_set_rules::employeeInputMask("sbirthday"), "0000-00-00; ");
    EXPECT_EQ(record_set_rules::employeeInputMask("iWorkAge"), "00; ");
    EXPECT_EQ(record_set_rules::employeeInputMask("sName"), "");
    EXPECT_EQ(record_set_rules::employeeDisplayFormat("fCustom3"), "0.00");
    EXPECT_EQ(record_set_rules::evaluationInputMask("sEvaluateTime"), "0000-00-00; ");

    // sReserved holds a shorter run of mask blanks and dashes and is still blanked. sName holds
    // the full mask but is kept, because only fields in the given list are touched.
    QVariantMap row{{"sBirthDay", "    -  -  "}, {"sInTime", "2005-03-07"}, {"sName", "    -  -  "},
                    {"sReserved", " -  - "}};
    record_set_rules::blankUntouchedDates(row, record_set_rules::employeeDateFields());
    EXPECT_EQ(row.value("sBirthDay").toString(), "");
    EXPECT_EQ(row.value("sReserved").toString(), "");
    EXPECT_EQ(row.value("sInTime").toString(), "2005-03-07");
    EXPECT_EQ(row.value("sName").toString(), "    -  -  "); // not a date field
}

TEST_F(KeyboardDatesTest, AnUntouchedDateIsStoredAsAnEmptyTextNotNull)
{
    platform::DateMaskEdit box;
    QVariantMap row{{"sBirthDay", "    -  -  "}};
    record_set_rules::blankUntouchedDates(row, record_set_rules::employeeDateFields());
    // The birth date comes from a blanked row and the hire date from an untouched box's value, so
    // both routes are checked.
    dm().ADOConnectionHrms.execute("INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sBirthDay, sInTime) "
                                   "VALUES (1, 'A1', :Birth, :InTime)",
                                   {{"Birth", row.value("sBirthDay")}, {"InTime", box.value()}});
    // In SQL, concatenating with NULL yields NULL, so "[][]" proves both columns hold empty texts
    // rather than NULL.
    EXPECT_EQ(dm().ADOConnectionHrms.scalar("SELECT '[' || sBirthDay || '][' || sInTime || ']' FROM sthrEmployee")
                  .toString(),
              "[][]");
    EXPECT_EQ(dm().ADOConnectionHrms.scalar("SELECT count(*) FROM sthrEmployee WHERE sBirthDay='' AND sInTime=''")
                  .toInt(),
              1);
}

TEST_F(KeyboardDatesTest, PictureNamesNeedExactlyBmpOrEmf)
{
    const struct {
        const char *name;
        bool accepted;
    } cases[] = {
        {"chart.emf", true}, {"chart.BMP", true}, {"/tmp/x.y/chart.Bmp", true}, {"chart.png", false},
        {"chart", false},    {"chart.B", false},  {"chart.MP", false},          {"chart.", false},
        {"chart.bmp.emf.x", false},
    };
    for (const auto &c : cases) {
        // A refused name shows a warning, so an Ok answer is queued for it first.
        if (!c.accepted)
            dialogs.answer(platform::Ok);
        // canClose starts as the opposite of the expected result, so the check only passes if the
        // call sets it.
        bool canClose = !c.accepted;
        dm().SavePictureDialog1CanClose(c.name, canClose);
        EXPECT_EQ(canClose, c.accepted) << c.name;
    }
    EXPECT_EQ(dialogs.last().caption, "警告！");
    EXPECT_EQ(dialogs.last().text, "请您输入正确的文件扩展名");
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Warning);

    // Execute keeps asking: the PNG name is refused and its warning acknowledged, then the EMF
    // name is accepted and returned.
    dialogs.answerFile("/tmp/chart.png").answer(platform::Ok).answerFile("/tmp/chart.emf");
    EXPECT_EQ(dm().SavePictureDialog1Execute("chart"), "/tmp/chart.emf");
    // A cancelled file dialog, given as an empty name, makes Execute return an empty name.
    dialogs.answerFile("");
    EXPECT_EQ(dm().SavePictureDialog1Execute("chart"), "");
}

TEST_F(KeyboardDatesTest, ChartPicturesAreBitmapsOrPngAndAMetafileIsRefusedWithItsReason)
{
    using Files = TDMhrms::PictureFiles;
    const struct {
        const char *name;
        bool accepted;
        const char *refusal;
    } cases[] = {
        {"chart.png", true, nullptr},
        {"/tmp/chart.PNG", true, nullptr},
        {"chart.Bmp", true, nullptr},
        {"chart.emf", false, "本系统不能保存EMF图元文件，请保存为.bmp或.png图片文件"},
        {"chart.EMF", false, "本系统不能保存EMF图元文件，请保存为.bmp或.png图片文件"},
        {"chart.jpg", false, "请您输入正确的文件扩展名"},
        {"chart", false, "请您输入正确的文件扩展名"},
    };
    for (const auto &c : cases) {
        if (!c.accepted)
            dialogs.answer(platform::Ok);
        bool canClose = !c.accepted;
        dm().SavePictureDialog1CanClose(c.name, canClose, Files::ChartPicture);
        EXPECT_EQ(canClose, c.accepted) << c.name;
        if (!c.accepted) {
            EXPECT_EQ(dialogs.last().caption, "警告！");
            EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.refusal)) << c.name;
            EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Warning);
        }
    }

    // The same retry loop applies, with the roles reversed: EMF is refused and PNG is accepted.
    dialogs.answerFile("/tmp/chart.emf").answer(platform::Ok).answerFile("/tmp/chart.png");
    EXPECT_EQ(dm().SavePictureDialog1Execute("chart", Files::ChartPicture), "/tmp/chart.png");
    // The file types are named in Chinese.
    EXPECT_EQ(dialogs.last().filter, "BMP 位图文件 (*.bmp)|*.bmp|PNG 图片文件 (*.png)|*.png");
    // Other callers keep the designed rule: a metafile name is taken, a PNG is not.
    dialogs.answerFile("/tmp/x.png").answer(platform::Ok).answerFile("/tmp/x.emf");
    EXPECT_EQ(dm().SavePictureDialog1Execute("x"), "/tmp/x.emf");
}

TEST_F(KeyboardDatesTest, CardPanelIsAWhiteCardWithGreyBorders)
{
    TMyPanel panel;
    panel.resize(100, 60);
    int painted = 0;
    // The panel paints nothing itself. Its OnPaint handler calls PaintCardPanel, and the counter
    // proves that one render triggers exactly one paint.
    QObject::connect(&panel, &TMyPanel::OnPaint, [&](TMyPanel *sender) {
        ++painted;
        dm().PaintCardPanel(sender);
    });
    QImage image(100, 60, QImage::Format_RGB32);
    // The image is pre-filled with a colour that is not grey, so any pixel the painter skips keeps
    // it and can be detected.
    image.fill(QColor(10, 20, 30));
    panel.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(painted, 1);

    auto grey = [](int n) { return QColor(n, n, n).rgb(); };
    // On the 100×60 panel the outline runs at x 1 and 98 and y 1 and 58. Shade lines take x 0 and
    // 99 and y 59, and the lighter top line takes y 0.
    EXPECT_EQ(image.pixel(50, 30), grey(255));  // inside
    EXPECT_EQ(image.pixel(50, 1), grey(152));   // top of the outline
    EXPECT_EQ(image.pixel(1, 30), grey(152));   // left of the outline
    EXPECT_EQ(image.pixel(98, 30), grey(152));  // right of the outline (w - 2)
    EXPECT_EQ(image.pixel(50, 58), grey(152));  // bottom of the outline (h - 2)
    EXPECT_EQ(image.pixel(50, 0), grey(203));   // the light line above
    EXPECT_EQ(image.pixel(0, 30), grey(253));   // left shade
    EXPECT_EQ(image.pixel(99, 30), grey(253));  // right shade
    EXPECT_EQ(image.pixel(50, 59), grey(253));  // bottom shade
    EXPECT_EQ(image.pixel(95, 0), QColor(10, 20, 30).rgb()); // the line stops before w - 5
    EXPECT_EQ(image.pixel(0, 0), QColor(10, 20, 30).rgb());   // corners are not painted

    QImage grip(6, 100, QImage::Format_RGB32);
    grip.fill(Qt::white);
    {
        // The painter is scoped so it finishes before the pixels are read.
        QPainter painter(&grip);
        TDMhrms::DrawSplitterGrip(painter, grip.size());
    }
    // d = 4, top = 30: the first stroke runs from (1, 30) towards (5, 34).
    EXPECT_EQ(grip.pixel(1, 30), grey(150));
    EXPECT_EQ(grip.pixel(4, 33), grey(150));
    EXPECT_EQ(grip.pixel(1, 29), grey(255));
    // Ten steps of d = 4 below top 30 put the eleventh stroke at y 70. Its diagonal reaches (4,
    // 73), and (1, 74) stays white.
    EXPECT_EQ(grip.pixel(1, 70), grey(150)); // the eleventh stroke starts at top + 10 d
    EXPECT_EQ(grip.pixel(4, 73), grey(150));
    EXPECT_EQ(grip.pixel(1, 74), grey(255));
}

} // namespace

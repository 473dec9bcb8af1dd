/*
 * Walks the Qt focus chain of each registered window, keeps the widgets Tab would stop at together
 * with their rectangles in window coordinates, and reports every step that goes against the
 * on-screen layout and every control placed after a closing button. The parameterized test gets
 * its window classes from registeredClasses, which registers them while the tests are listed and
 * unregisters them again. SetUp seeds one department, one employee and one salary set, then
 * registers the windows anew for each test. TearDown closes every top-level widget, so no window
 * outlives its test. A separate test builds the new-month dialog through the salary manage
 * window's factory and checks it the same way.
 */
#include "every_window.h"
#include "core/datamodule/dm_hrms.h"
#include "core/modules/module_registry.h"
#include "payroll/manage/frm_salary_manage.h"
#include "support/data_module_fixture.h"
#include "support/window_content.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;

namespace {

// A control the Tab key stops at, with its place in the window.
struct TabStop {
    QWidget *widget;
    QRect place;
};

// A widget counts only if it belongs to this window and not to another top-level one, would be
// visible whenever the window is, is enabled, takes Tab focus, hands focus to no proxy, and is not
// placed inside a compound control as insideCompound decides.
bool isTabStop(const QWidget *w, const QWidget *window)
{
    return w->window() == window && w->isVisibleTo(window) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)
        && !w->focusProxy() && !insideCompound(w, window);
}

// The buttons that close a dialog: they come after everything else.
bool isClosingButton(const QWidget *w)
{
    // Any child of a QDialogButtonBox counts, whatever its text.
    if (qobject_cast<const QDialogButtonBox *>(w->parentWidget()))
        return true;
    const auto *button = qobject_cast<const QAbstractButton *>(w);
    if (!button)
        return false;
    // Mnemonic ampersands are removed so "&OK" matches, and startsWith lets a caption followed by
    // more text match too.
    QString text = button->text();
    text.remove(QLatin1Char('&'));
    for (const QString &caption : {QStringLiteral("确定"), QStringLiteral("取消"), QStringLiteral("OK"),
                                   QStringLiteral("Cancel")})
        if (text.startsWith(caption))
            return true;
    return false;
}

QList<TabStop> tabStops(QWidget *window)
{
    QList<TabStop> out;
    // Starting after the window and stopping when the chain wraps back to it (or ends) gives the
    // stops in the order Tab visits them.
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (isTabStop(w, window))
            out.append({w, QRect(w->mapTo(window, QPoint(0, 0)), w->size())});
    return out;
}

bool sameRow(const QRect &a, const QRect &b)
{
    // QRect::bottom is top + height - 1. Example: a at top 0 and b at top 5, both 20 high, give
    // bottoms 19 and 24 and an overlap of 19 - 5 = 14, which is more than 20 / 2 = 10, so they
    // share a row.
    const int overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    return overlap > std::min(a.height(), b.height()) / 2;
}

// Whether Tab may go from `a` to `b`: down, right along a row, or up to the
// top of a column further right.
bool followsLayout(const QRect &a, const QRect &b)
{
    // Lets neighbouring controls be misaligned by up to 4 pixels.
    constexpr int slack = 4;
    if (sameRow(a, b))
        return b.left() >= a.left() - slack;
    // Any step to a lower control is allowed, including back to the left edge when a new line
    // starts.
    if (b.top() >= a.top())
        return true;
    // Upward only into a further column. Example: a spans x 10 to 109, so its right is 109; b at
    // left 106 passes, while b at left 100 fails.
    return b.left() >= a.right() - slack;
}

// Every step of the window's tab order that goes against its layout.
QStringList stepsAgainstLayout(QWidget *window)
{
    QStringList faults;
    const QList<TabStop> stops = tabStops(window);
    bool closingSeen = false;
    QList<TabStop> body;
    for (const TabStop &stop : stops) {
        // Closing buttons are kept out of the layout check; any ordinary stop met after one of
        // them is a fault.
        if (isClosingButton(stop.widget)) {
            closingSeen = true;
            continue;
        }
        if (closingSeen)
            faults << controlName(stop.widget) + QStringLiteral(" comes after OK/Cancel");
        body << stop;
    }
    // Only consecutive pairs of the remaining stops are compared, so steps into, between or out of
    // closing buttons are never judged by position.
    for (qsizetype i = 1; i < body.size(); ++i)
        if (!followsLayout(body[i - 1].place, body[i].place))
            faults << controlName(body[i - 1].widget) + QStringLiteral(" -> ") + controlName(body[i].widget);
    return faults;
}

class TabOrderTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        CurrentUser = "admin";
        CurrentGroup = "系统管理员";
        // A department with an employee in a salary set, so that no window
        // stops at an empty list.
        platform::Database &db = dm().ADOConnectionHrms;
        db.execute("INSERT INTO sthrDept (sDeptNo, sDept) VALUES ('01', '总部')");
        db.execute("INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName, sDeptNo, sDept, iflag) "
                   "VALUES (1, 'A001', '张三', '01', '总部', 2)");
        db.execute("INSERT INTO stsysuit (iSuitNo, sSuitName, iflag) VALUES (1, '工资', 1)");
        db.execute("INSERT INTO stsyEmandSuit (iEmplyID, iSuitNo, fSalaryDegree) VALUES (1, 1, 0)");
        // Registers again because registeredClasses took every registration back while the tests
        // were being listed.
        RegisterEveryWindow();
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        // Runs the deleteLater calls queued by closing, so the next test starts without leftover
        // windows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QStringList faultsOf(QWidget *window)
    {
        // Handles pending show and layout events first, so the geometry read afterwards is the one
        // the user would see.
        QApplication::processEvents();
        return stepsAgainstLayout(window);
    }
};

// A test of each registered window: its class.
class EachWindowsTabOrder : public TabOrderTest, public ::testing::WithParamInterface<QString> {};

// The registered windows' classes, as registered when the tests are listed
// (and taken back, so that no other test finds them registered).
std::vector<QString> registeredClasses()
{
    // Runs when the suite is instantiated, before any SetUp, so the fixture's own registration
    // cannot be relied on here.
    RegisterEveryWindow();
    const QStringList classes = RegisteredModuleWindows();
    for (const QString &name : classes)
        UnregisterModuleWindow(name);
    return {classes.cbegin(), classes.cend()};
}

TEST_P(EachWindowsTabOrder, FollowsItsLayout)
{
    const QString &cls = GetParam();
    // A QPointer turns null if the window is deleted, which the assertion then reports instead of
    // dereferencing it.
    QPointer<QWidget> window = ShowModuleWindow(cls, cls, ShowMode::Single);
    ASSERT_TRUE(window) << qPrintable(cls);
    QStringList faults;
    for (const QString &f : faultsOf(window))
        faults << cls + QStringLiteral(": ") + f;
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(EveryRegisteredWindow, EachWindowsTabOrder, ::testing::ValuesIn(registeredClasses()),
                         [](const ::testing::TestParamInfo<QString> &info) { return info.param.toStdString(); });

TEST_F(TabOrderTest, TheNewMonthDialogTabsInTheOrderOfItsLayout)
{
    QPointer<QWidget> manage = ShowModuleWindow(QStringLiteral("TFrmSalaryManage"), QString(), ShowMode::Single);
    ASSERT_TRUE(manage);
    // The factory pointer must be set; otherwise the test fails at this line rather than calling
    // through a null pointer.
    ASSERT_TRUE(TFrmSalaryManage::MakeNewSalaryDialog);
    std::unique_ptr<QDialog> dialog(TFrmSalaryManage::MakeNewSalaryDialog(
        static_cast<TFrmSalaryManage *>(manage.data()), false, QStringLiteral("总部"), QStringLiteral("01")));
    dialog->show();
    const QStringList faults = faultsOf(dialog.get());
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(QLatin1Char('\n')));
}

} // namespace

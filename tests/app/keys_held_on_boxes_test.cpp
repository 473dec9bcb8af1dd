// A key held on a box, a spin box or a tab bar of a window reads once, for
// the choice where the key stops: the window asks the database nothing while
// the repeats come, and one read after the last of them, as a user holding
// Up on a year box over a slow link waits for one read, not one a year.
// On a file and on a server, for every window the program registers, on
// every box, spin box and tab bar the window shows as it opens; a box whose
// change reads nothing asks nothing. The repeats come flagged as the
// keyboard's repeats one way, then unflagged (as some window systems deliver
// them, or a hand tapping quickly) the other way.
#include "office_window_test.h"

#include "platform/db/database.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/event_delivery.h"
#include "support/going_on.h"
#include "support/user_clicks.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QDialog>
#include <QPointer>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <map>

using namespace testing_support;
using namespace registered_windows;

namespace {

// A box, spin box or tab widget a user keys through, and the widget the keys
// go to: the box itself, a tab widget's bar.
struct HeldBox {
    QPointer<QWidget> box;
    QPointer<QWidget> keyed;
};

// Whether the widget stands in the window as a selector of its own (not the
// editor a list opened in one of its cells).
bool holdableIn(const QWidget *widget, const QWidget *window)
{
    if (widget->window() != window || !widget->isVisible() || !widget->isEnabled())
        return false;
    for (const QWidget *up = widget->parentWidget(); up && up != window; up = up->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(up))
            return false;
    return true;
}

// The first row of each list of the window clicked, as a user marks what
// the window's boxes then read for (a department for a year's months).
void clickFirstRowsOf(QWidget *window)
{
    const QPointer<QWidget> alive(window);
    QList<QPointer<QAbstractItemView>> views;
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>())
        views << view;
    for (const QPointer<QAbstractItemView> &view : views) {
        if (!alive || !alive->isVisible())
            return;
        if (view && holdableIn(view, window) && view->model() && view->model()->rowCount() > 0
            && view->focusPolicy() != Qt::NoFocus && view->selectionModel()) {
            clickAt(view, view->model()->index(0, 0));
            settle();
        }
    }
}

// The boxes, spin boxes and tab bars of the window that offer more than one
// choice to keys.
QList<HeldBox> heldBoxesOf(QWidget *window)
{
    QList<HeldBox> found;
    for (QComboBox *box : window->findChildren<QComboBox *>())
        if (holdableIn(box, window) && box->count() > 1 && box->focusPolicy() != Qt::NoFocus)
            found.append(HeldBox{box, box});
    for (QAbstractSpinBox *box : window->findChildren<QAbstractSpinBox *>())
        if (holdableIn(box, window) && !box->isReadOnly() && box->focusPolicy() != Qt::NoFocus)
            found.append(HeldBox{box, box});
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>())
        if (holdableIn(tabs, window) && tabs->count() > 1 && tabs->tabBar()->isVisible())
            found.append(HeldBox{tabs, tabs->tabBar()});
    return found;
}

// The choice the box shows.
QString heldChoiceOf(const QWidget *box)
{
    if (const auto *combo = qobject_cast<const QComboBox *>(box))
        return QStringLiteral("%1 %2").arg(combo->currentIndex()).arg(combo->currentText());
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(box))
        return spin->text();
    if (const auto *tabs = qobject_cast<const QTabWidget *>(box))
        return QStringLiteral("%1 %2").arg(tabs->currentIndex()).arg(tabs->tabText(tabs->currentIndex()));
    return {};
}

// The box's name in the failure: its object name and class, its choice.
QString heldBoxName(const QWidget *box)
{
    return QStringLiteral("%1 (%2)").arg(box->objectName(), QString::fromLatin1(box->metaObject()->className()));
}

// The key that moves the box on from its choice: ahead, or back where it
// stands at its end (a combo box or tab bar stops there, a spin box too).
struct HoldKeys {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

HoldKeys holdKeysOn(const QWidget *box, bool ahead)
{
    // A tab widget turns its pages round with Ctrl+Tab from anywhere on it,
    // so that every key of a hold turns a page however few there are.
    if (qobject_cast<const QTabWidget *>(box))
        return ahead ? HoldKeys{Qt::Key_Tab, Qt::ControlModifier} : HoldKeys{Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier};
    bool atEnd = false;
    if (const auto *combo = qobject_cast<const QComboBox *>(box))
        atEnd = ahead ? combo->currentIndex() >= combo->count() - 1 : combo->currentIndex() <= 0;
    else if (const auto *spin = qobject_cast<const QSpinBox *>(box))
        atEnd = spin->value() == (ahead ? spin->maximum() : spin->minimum());
    else if (const auto *number = qobject_cast<const QDoubleSpinBox *>(box))
        atEnd = number->value() == (ahead ? number->maximum() : number->minimum());
    else if (const auto *date = qobject_cast<const QDateTimeEdit *>(box))
        atEnd = date->dateTime() == (ahead ? date->maximumDateTime() : date->minimumDateTime());
    const bool up = qobject_cast<const QComboBox *>(box) ? !ahead : ahead; // a combo box's next item is below
    return {(up != atEnd) ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier};
}

// What the database was asked while a key was held: each top-level
// delivery of the event loop (a key, a posted read, whatever the keys posted)
// that asked anything, with the box's choice as it asked.
class ReadsDuringKeys final : public QObject {
public:
    ReadsDuringKeys(platform::Database &db, QWidget *box) : m_db(db), m_box(box)
    {
        QCoreApplication::instance()->installEventFilter(this);
        m_db.setBeforeStatement([this](const QString &) {
            if (m_counting && m_box)
                m_reads.emplace(m_delivery, heldChoiceOf(m_box));
        });
    }
    ~ReadsDuringKeys() override
    {
        m_db.setBeforeStatement({});
        QCoreApplication::instance()->removeEventFilter(this);
    }
    ReadsDuringKeys(const ReadsDuringKeys &) = delete;
    ReadsDuringKeys &operator=(const ReadsDuringKeys &) = delete;

    bool eventFilter(QObject *, QEvent *) override
    {
        if (platform::eventDeliveryDepth() == 1)
            ++m_delivery;
        return false;
    }

    void count(bool on) { m_counting = on; }
    // The choices read, one a delivery that asked the database, in turn.
    QStringList reads() const
    {
        QStringList choices;
        for (const auto &[delivery, choice] : m_reads)
            choices << choice;
        return choices;
    }

private:
    platform::Database &m_db;
    QPointer<QWidget> m_box;
    quint64 m_delivery = 0;
    bool m_counting = false;
    std::map<quint64, QString> m_reads;
};

// A key sent as the keyboard sends it: to the window's focus widget.
void heldKeyToFocus(const HeldBox &box, QEvent::Type type, const HoldKeys &keys, bool repeat)
{
    QWidget *window = box.keyed->window();
    QWidget *target = window->focusWidget() ? window->focusWidget() : box.keyed.data();
    sendKey(target, type, keys.key, keys.modifiers, repeat);
}

class KeyHeldOnEachBox : public OfficeWindowTest {
protected:
    // The key held on the box: its press, and what that posted while the
    // keyboard waits before it repeats (a read of the press's choice); then
    // `repeats` repeats, flagged as such or not, its release and what they
    // posted, counted. False when the key moved nothing after its press.
    bool hold(const HeldBox &box, bool ahead, bool flagged, QStringList &reads, QString &stopped)
    {
        const HoldKeys keys = holdKeysOn(box.box, ahead);
        box.keyed->setFocus(Qt::TabFocusReason);
        settle();
        if (!box.box || !box.box->isVisible())
            return false;
        ReadsDuringKeys seen(dm().ADOConnectionHrms, box.box);
        heldKeyToFocus(box, QEvent::KeyPress, keys, false);
        settle();
        if (!box.box || !box.box->isVisible())
            return false;
        const QString pressed = heldChoiceOf(box.box);
        seen.count(true);
        for (int repeat = 0; repeat < Repeats && box.box; ++repeat)
            heldKeyToFocus(box, QEvent::KeyPress, keys, flagged);
        if (box.box)
            heldKeyToFocus(box, QEvent::KeyRelease, keys, false);
        settle();
        seen.count(false);
        if (!box.box)
            return false;
        reads = seen.reads();
        stopped = heldChoiceOf(box.box);
        return stopped != pressed;
    }

    static constexpr int Repeats = 6;
    // What a read asks on the way is answered, not counted: a modal window
    // is closed unchanged.
    GoingOnDialogs going{dialogs};
};

TEST_P(KeyHeldOnEachBox, ReadsOnceWhereTheKeyStops)
{
    QPointer<QWidget> window = openAsTheProgramDoes();
    ASSERT_TRUE(window) << qPrintable(caption()) << " 没有打开";
    window->activateWindow();
    settle();
    clickFirstRowsOf(window);
    ASSERT_TRUE(window && window->isVisible()) << qPrintable(caption());
    for (const HeldBox &box : heldBoxesOf(window)) {
        for (const bool flagged : {true, false}) {
            if (!window || !window->isVisible())
                break;
            if (!box.box || !box.keyed || !holdableIn(box.keyed, window))
                continue;
            const QString name = heldBoxName(box.box);
            QStringList reads;
            QString stopped;
            if (!hold(box, flagged, flagged, reads, stopped))
                continue;
            EXPECT_LE(reads.size(), 1) << qPrintable(caption()) << " 的 " << qPrintable(name)
                                       << (flagged ? " 按住键" : " 连按键") << "读了 " << reads.size()
                                       << " 次: " << qPrintable(reads.join(QStringLiteral(" | ")))
                                       << "；停在 " << qPrintable(stopped);
            if (!reads.isEmpty()) {
                EXPECT_EQ(reads.last().toStdString(), stopped.toStdString())
                    << qPrintable(caption()) << " 的 " << qPrintable(name) << " 读的不是键停下的选择";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, KeyHeldOnEachBox, ::testing::ValuesIn(everyWindow()), testNameOf);

} // namespace

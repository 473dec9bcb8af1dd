// A combo box's item, a spin box's value, a tab widget's page and a list's
// selection that a window reads for are read as a list's row is when keys
// move them (a tab widget's page by the arrows on its bar, or by Ctrl+Tab on
// a list of its page): keys
// tapped faster than the reads come read once, for the choice they stop on;
// a choice the program makes is read at once; a read still owed when its
// window closes is dropped.
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/key_move_click.h"
#include "support/going_on.h"
#include "support/user_clicks.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using testing_support::sendKey;
using testing_support::settle;

namespace {

// What the window reads for.
enum class Reads { ComboItem, ComboChosen, SpinValue, TabPageByItsBar, TabPageFromAPage, ListSelection, ListCurrentRow };

const char *named(Reads how)
{
    switch (how) {
    case Reads::ComboItem: return "a combo box's item";
    case Reads::ComboChosen: return "a combo box's item chosen";
    case Reads::SpinValue: return "a spin box's value";
    case Reads::TabPageByItsBar: return "a tab widget's page, keyed on its bar";
    case Reads::TabPageFromAPage: return "a tab widget's page, keyed on a list of its page";
    case Reads::ListSelection: return "a list's selection";
    case Reads::ListCurrentRow: return "a list's current row";
    }
    return "";
}

// A window of 40 groups in a combo box, years in a spin box, 40 pages in a
// tab widget (a list of days on the first) and 40 employees in a list,
// reading for one of them, which has the focus.
struct ChoosingWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QComboBox *groups = new QComboBox(window.get());
    QSpinBox *years = new QSpinBox(window.get());
    QTabWidget *pages = new QTabWidget(window.get());
    QTreeWidget *days = new QTreeWidget;
    QTreeWidget *employees = new QTreeWidget(window.get());
    QWidget *keyed = nullptr;
    Qt::Key next = Qt::Key_Down; // the key to the next choice
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QStringList reads;

    explicit ChoosingWindow(Reads how)
    {
        auto *layout = new QVBoxLayout(window.get());
        layout->addWidget(groups);
        layout->addWidget(years);
        layout->addWidget(pages);
        layout->addWidget(employees);
        for (int i = 1; i <= 40; ++i) {
            groups->addItem(QStringLiteral("组%1").arg(i));
            new QTreeWidgetItem(employees, {QStringLiteral("员工%1").arg(i)});
            new QTreeWidgetItem(days, {QStringLiteral("日%1").arg(i)});
            pages->addTab(i == 1 ? days : new QWidget, QStringLiteral("页%1").arg(i));
        }
        days->setCurrentItem(days->topLevelItem(0));
        employees->setHeaderHidden(true);
        years->setRange(1900, 2999);
        years->setValue(2000);
        employees->setCurrentItem(employees->topLevelItem(0));
        const auto read = [this] { reads << shown(); };
        switch (how) {
        case Reads::ComboItem: platform::readOnChoice(groups, window.get(), read); keyed = groups; break;
        case Reads::ComboChosen: platform::readOnActivated(groups, window.get(), read); keyed = groups; break;
        case Reads::SpinValue:
            platform::readOnChoice(years, window.get(), read);
            keyed = years;
            next = Qt::Key_Up;
            break;
        case Reads::TabPageByItsBar:
            platform::readOnChoice(pages, window.get(), read);
            keyed = pages->tabBar();
            next = Qt::Key_Right;
            break;
        case Reads::TabPageFromAPage:
            platform::readOnChoice(pages, window.get(), read);
            keyed = days;
            next = Qt::Key_Tab;
            modifiers = Qt::ControlModifier;
            break;
        case Reads::ListSelection: platform::readOnSelection(employees, window.get(), read); keyed = employees; break;
        case Reads::ListCurrentRow:
            platform::readOnCurrentItem(employees, window.get(), [read](QTreeWidgetItem *, QTreeWidgetItem *) { read(); });
            keyed = employees;
            break;
        }
        window->show();
        window->activateWindow();
        keyed->setFocus();
        QCoreApplication::processEvents();
        RunGuarded([] {});
        reads.clear();
    }

    // The choice the keyed box or list stands on.
    QString shown() const
    {
        if (keyed == groups)
            return groups->currentText();
        if (keyed == years)
            return QString::number(years->value());
        if (keyed == days || keyed == pages->tabBar())
            return pages->tabText(pages->currentIndex());
        return employees->currentItem() ? employees->currentItem()->text(0) : QString();
    }
    // The choice `keys` keys on from the first.
    QString on(int keys) const
    {
        if (keyed == days || keyed == pages->tabBar())
            return QStringLiteral("页%1").arg(keys + 1);
        return keyed == years ? QString::number(2000 + keys)
                              : (keyed == groups ? QStringLiteral("组%1") : QStringLiteral("员工%1")).arg(keys + 1);
    }
    QString thirtyOn() const { return on(30); }
};

const Reads Every[] = {Reads::ComboItem,       Reads::ComboChosen,      Reads::SpinValue,
                       Reads::TabPageByItsBar, Reads::TabPageFromAPage, Reads::ListSelection,
                       Reads::ListCurrentRow};

// 30 taps, the 29 after the first queued behind it as a quick hand queues
// them on a slow link: one read, of the choice shown, after the last.
TEST(KeyChoiceRead, ThirtyTapsReadOnceWhereTheyStop)
{
    for (const Reads how : Every) {
        SCOPED_TRACE(named(how));
        ChoosingWindow w(how);
        sendKey(w.keyed, QEvent::KeyPress, w.next, w.modifiers);
        sendKey(w.keyed, QEvent::KeyRelease, w.next, w.modifiers);
        for (int i = 1; i < 30; ++i)
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(w.keyed, new QKeyEvent(type, w.next, w.modifiers));
        EXPECT_EQ(w.reads.join(u' ').toStdString(), "");
        settle();
        EXPECT_EQ(w.shown().toStdString(), w.thirtyOn().toStdString());
        EXPECT_EQ(w.reads.join(u' ').toStdString(), w.thirtyOn().toStdString());
    }
}

// The key back to the previous choice.
Qt::Key backOf(Qt::Key next)
{
    switch (next) {
    case Qt::Key_Down: return Qt::Key_Up;
    case Qt::Key_Up: return Qt::Key_Down;
    case Qt::Key_Right: return Qt::Key_Left;
    default: return Qt::Key_Backtab;
    }
}

void postTap(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::postEvent(widget, new QKeyEvent(type, key, modifiers));
}

// Taps queued behind the first that let go of Ctrl between them (as a hand
// tapping Ctrl+Tab does), or that turn back now and then: the modifier
// alone and the key back act on nothing, so they read once, where they stop.
// (On a list a modifier changes what the next arrow does to the selection:
// there the row reached is read first.)
TEST(KeyChoiceRead, TapsLettingGoOfCtrlOrTurningBackReadOnceWhereTheyStop)
{
    for (const bool turningBack : {false, true}) {
        for (const Reads how : Every) {
            const bool list = how == Reads::ListSelection || how == Reads::ListCurrentRow;
            if (list && !turningBack)
                continue;
            SCOPED_TRACE(std::string(named(how)) + (turningBack ? ", turning back" : ", letting go of Ctrl"));
            ChoosingWindow w(how);
            const Qt::Key back = backOf(w.next);
            const Qt::KeyboardModifiers backModifiers =
                back == Qt::Key_Backtab ? w.modifiers | Qt::ShiftModifier : w.modifiers;
            sendKey(w.keyed, QEvent::KeyPress, w.next, w.modifiers);
            sendKey(w.keyed, QEvent::KeyRelease, w.next, w.modifiers);
            for (int i = 1; i < 30; ++i) {
                if (turningBack) {
                    // Two on, one back.
                    postTap(w.keyed, i % 3 == 0 ? back : w.next, i % 3 == 0 ? backModifiers : w.modifiers);
                    continue;
                }
                // Ctrl pressed for the tap that needs it and let go before the
                // key, or alone between taps.
                QCoreApplication::postEvent(w.keyed, new QKeyEvent(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier));
                if (w.modifiers & Qt::ControlModifier)
                    QCoreApplication::postEvent(w.keyed, new QKeyEvent(QEvent::KeyPress, w.next, w.modifiers));
                QCoreApplication::postEvent(w.keyed, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier));
                if (w.modifiers & Qt::ControlModifier)
                    QCoreApplication::postEvent(w.keyed, new QKeyEvent(QEvent::KeyRelease, w.next, Qt::NoModifier));
                else
                    postTap(w.keyed, w.next, w.modifiers);
            }
            EXPECT_EQ(w.reads.join(u' ').toStdString(), "");
            settle();
            // 29 after the first, a third of them back when turning back.
            const QString stopped = w.on(turningBack ? 1 + 20 - 9 : 30);
            EXPECT_EQ(w.shown().toStdString(), stopped.toStdString());
            EXPECT_EQ(w.reads.join(u' ').toStdString(), stopped.toStdString());
        }
    }
}

// A key held down, its repeats flagged as such: the press's choice is read,
// the repeats read nothing while they come, the release reads where they stopped.
TEST(KeyChoiceRead, AHeldKeyReadsWhereItStops)
{
    for (const Reads how : Every) {
        SCOPED_TRACE(named(how));
        ChoosingWindow w(how);
        sendKey(w.keyed, QEvent::KeyPress, w.next, w.modifiers);
        settle();
        const QString pressed = w.shown();
        for (int i = 0; i < 29; ++i)
            sendKey(w.keyed, QEvent::KeyPress, w.next, w.modifiers, true);
        settle();
        EXPECT_EQ(w.reads, QStringList{pressed});
        sendKey(w.keyed, QEvent::KeyRelease, w.next, w.modifiers);
        settle();
        // A spin box may step once more on a held arrow's first repeat.
        EXPECT_NE(w.shown(), pressed);
        EXPECT_EQ(w.reads, (QStringList{pressed, w.shown()}));
    }
}

// The window closes before the key's read comes: nothing is read for it.
TEST(KeyChoiceRead, AReadOwedToAClosedWindowIsDropped)
{
    for (const Reads how : Every) {
        SCOPED_TRACE(named(how));
        ChoosingWindow w(how);
        sendKey(w.keyed, QEvent::KeyPress, w.next, w.modifiers);
        sendKey(w.keyed, QEvent::KeyRelease, w.next, w.modifiers);
        w.window->close();
        settle();
        EXPECT_EQ(w.reads.join(u' ').toStdString(), "");
    }
}

// The program's own choice is read at once, where the window reads for
// every change (not for a combo box's item the user chose).
TEST(KeyChoiceRead, TheProgramsOwnChoiceIsReadAtOnce)
{
    for (const Reads how : Every) {
        SCOPED_TRACE(named(how));
        ChoosingWindow w(how);
        w.groups->setCurrentIndex(4);
        w.years->setValue(2004);
        w.pages->setCurrentIndex(4);
        w.employees->setCurrentItem(w.employees->topLevelItem(4));
        const QString read = how == Reads::ComboChosen ? QString() : w.shown();
        EXPECT_EQ(w.reads.join(u' ').toStdString(), read.toStdString());
        settle();
        EXPECT_EQ(w.reads.join(u' ').toStdString(), read.toStdString());
    }
}

} // namespace

/*
 * Finds every step a user can take in a window and takes each one with the database server
 * stopped, checking what the program shows. commandsOf and stepsOf gather named UserSteps from
 * menu entries, toolbar actions, buttons, ticks, list rows, tabs, combo choices, spin boxes, dates
 * and pressable panels; their closures hold guarded pointers. sweep opens the window with the
 * server up, lists the step names, stops the server and takes each step by name through takeStep.
 * Whenever a step is no longer found, it reopens the window with the server briefly back. While a
 * step runs, m_step collects every box and modal window the service is asked to show. takeStep
 * then expects one error box naming the lost server once a statement has failed, no window left
 * open, and no change to what the window showed.
 */
#include "support/server_loss_sweep.h"

#include "support/going_on.h"
#include "support/user_clicks.h"
#include "support/window_content.h"

#include "platform/db/database.h"
#include "platform/ui/action_scope.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QEventLoop>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <iostream>

namespace testing_support {

using namespace platform;

namespace {

// Removes mnemonic ampersands and collapses whitespace: "&Save  as" becomes "Save as".
QString cleanText(QString text)
{
    text.remove(QLatin1Char('&'));
    return text.simplified();
}

// Every entry of a menu and of its submenus, with the path of titles to it.
void addMenuEntries(QMenu *menu, const QString &path, QList<QPair<QString, QAction *>> &out)
{
    // Separators, hidden entries and entries without text are skipped. A submenu extends the path
    // with an arrow and is not an entry itself.
    for (QAction *action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible() || cleanText(action->text()).isEmpty())
            continue;
        const QString name = path + cleanText(action->text());
        if (action->menu())
            addMenuEntries(action->menu(), name + QStringLiteral(" → "), out);
        else
            out.append({name, action});
    }
}

bool opensOnlyAMenu(const QAbstractButton *button)
{
    // A push button with a menu only pops that menu up. A tool button does so only in
    // instant-popup mode; otherwise it also has a click of its own.
    if (const auto *push = qobject_cast<const QPushButton *>(button))
        return push->menu() != nullptr;
    if (const auto *tool = qobject_cast<const QToolButton *>(button))
        return tool->menu() && tool->popupMode() == QToolButton::InstantPopup;
    return false;
}

// A widget other than a button that reports a press (a captioned panel).
bool reportsPresses(const QWidget *widget)
{
    // Buttons are excluded because commandsOf and stepsOf offer them already.
    if (qobject_cast<const QAbstractButton *>(widget))
        return false;
    const QMetaObject *meta = widget->metaObject();
    // Any widget that declares a pressed() or clicked() signal counts, whatever its class.
    return meta->indexOfSignal("pressed()") >= 0 || meta->indexOfSignal("clicked()") >= 0;
}

// A step that saves what the window holds: a button or entry named 保存
// (not a save into a file, "保存为…").
bool isSaveButton(const QString &step)
{
    // Only the exact label 保存 matches; 保存为… and any longer label do not.
    const QString label = labelOf(step);
    return label == QStringLiteral("保存");
}

// A choice among round buttons is one control: clicking one clears the other.
bool isPartOf(const QWidget *control, const QWidget *own)
{
    // own is the control the step changes itself. When own is not an auto-exclusive radio button,
    // only the identical control counts.
    if (control == own)
        return true;
    const auto *choice = qobject_cast<const QRadioButton *>(own);
    return choice && qobject_cast<const QRadioButton *>(control) && choice->autoExclusive()
           && control->parentWidget() == own->parentWidget();
}

// What a step that found the server gone changed of what the window showed,
// a line a control: a control it changed itself (a tab, a choice), a box
// left empty that it filled (a price filled with zero before saving) and a
// status line that now reports the failure are the step's own.
QStringList changesOf(const QList<ShownControl> &before, const QList<ShownControl> &after, const QWidget *own)
{
    // Controls are matched by pointer, and one change is reported per control whose text differs.
    QStringList changes;
    for (const ShownControl &was : before) {
        if (!was.control || isPartOf(was.control, own))
            continue;
        for (const ShownControl &is : after) {
            if (is.control != was.control || is.text == was.text)
                continue;
            if (was.typed && was.text.trimmed().isEmpty())
                continue;
            if (qobject_cast<const QLabel *>(is.control) && is.text.contains(QRegularExpression(QStringLiteral("失败|错误"))))
                continue;
            changes << QStringLiteral("%1「%2」→「%3」").arg(was.name, was.text.left(120), is.text.left(120));
        }
    }
    // A control shown or hidden (another list put in a list's place).
    const auto holds = [](const QList<ShownControl> &controls, const QWidget *control) {
        return std::any_of(controls.begin(), controls.end(), [control](const ShownControl &c) { return c.control == control; });
    };
    // Both directions are checked, so a list swapped for another reports one control gone and one
    // newly shown.
    for (const ShownControl &was : before)
        if (was.control && !isPartOf(was.control, own) && !holds(after, was.control))
            changes << QStringLiteral("%1「%2」不再显示").arg(was.name, was.text.left(120));
    for (const ShownControl &is : after)
        if (is.control && !isPartOf(is.control, own) && !holds(before, is.control))
            changes << QStringLiteral("%1「%2」显示了出来").arg(is.name, is.text.left(120));
    return changes;
}

} // namespace

QString labelOf(const QString &commandName)
{
    // Takes the last part of a menu path and cuts it before " (": "文件 → 查询 (btnFind)" gives "查询".
    return commandName.section(QStringLiteral(" → "), -1).section(QStringLiteral(" ("), 0, 0);
}

bool WindowCommand::isEnabled() const
{
    // A command holds either an action or a button; one with neither counts as disabled.
    if (action)
        return action->isEnabled();
    return button && button->isEnabled();
}

void WindowCommand::press(QWidget *window) const
{
    if (action) {
        // Taken as a user does: its shortcut, its toolbar button, its line
        // of the menu.
        if (window && action->isEnabled())
            takeEntry(window, action);
    } else if (button && button->isEnabled() && button->isVisible()) {
        // Pressed at its centre only while enabled and visible, so a step whose button has since
        // been hidden does nothing.
        pressAndRelease(button, button->rect().center());
    }
}

QList<WindowCommand> commandsOf(QWidget *window)
{
    QList<WindowCommand> commands;
    // Menu entries and toolbar buttons: the menus of the window's menu bars,
    // its toolbars, its buttons and its own menus.
    QList<QPair<QString, QAction *>> entries;
    // Only the visible top-level menus of each menu bar are walked.
    for (QMenuBar *bar : window->findChildren<QMenuBar *>())
        for (QAction *top : bar->actions())
            if (top->menu() && top->isVisible())
                addMenuEntries(top->menu(), cleanText(top->text()) + QStringLiteral(" → "), entries);
    for (QToolBar *bar : window->findChildren<QToolBar *>())
        for (QAction *action : bar->actions()) {
            // A control standing in the toolbar is a step of its own kind.
            if (action->isSeparator() || !action->isVisible() || cleanText(action->text()).isEmpty())
                continue;
            if (action->menu())
                addMenuEntries(action->menu(), cleanText(action->text()) + QStringLiteral(" → "), entries);
            else
                entries.append({cleanText(action->text()), action});
        }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        QMenu *menu = nullptr;
        if (auto *push = qobject_cast<QPushButton *>(button))
            menu = push->menu();
        else if (auto *tool = qobject_cast<QToolButton *>(button))
            menu = tool->menu();
        // Only buttons whose own window is this one, and that are visible in it, contribute their
        // menus.
        if (menu && button->window() == window && button->isVisibleTo(window))
            addMenuEntries(menu, cleanText(button->text()) + QStringLiteral(" → "), entries);
    }
    // Menus found as children include those already reached through menu bars and buttons; the
    // duplicates are dropped below.
    for (QMenu *menu : window->findChildren<QMenu *>())
        addMenuEntries(menu, cleanText(menu->title()) + QStringLiteral(" → "), entries);
    QSet<QAction *> actions;
    for (const auto &[name, action] : std::as_const(entries)) {
        // Each action becomes one command, under the first name found for it.
        if (actions.contains(action) || name.endsWith(QStringLiteral("→ ")))
            continue;
        actions.insert(action);
        commands.append({name, action});
    }

    // Other buttons: not a tick or a choice, which are steps of their own.
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        // Buttons that only open a menu, ticks and round choices are not commands. A tool button
        // showing an action already listed is skipped, so it isn't offered twice.
        if (button->window() != window || !button->isVisibleTo(window) || opensOnlyAMenu(button)
            || qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button))
            continue;
        if (auto *tool = qobject_cast<QToolButton *>(button); tool && actions.contains(tool->defaultAction()))
            continue;
        const QString text = cleanText(button->text());
        // A button without text is named by its control name alone; otherwise it is named by its
        // text followed by its control name.
        commands.append({text.isEmpty() ? controlName(button) : text + QStringLiteral(" (") + controlName(button) + u')',
                         {}, button});
    }
    return commands;
}

QList<UserStep> stepsOf(QWidget *window, const QStringList &leftOut, StepsOffered offered)
{
    QList<UserStep> steps;
    // A step is dropped when its name contains any left-out word. `on` defaults to `own`, the
    // control the step changes itself.
    const auto offer = [&](const QString &name, std::function<void()> take, QWidget *own = nullptr,
                           UserStep::Kind kind = UserStep::Command, QWidget *on = nullptr) {
        for (const QString &word : leftOut)
            if (name.contains(word))
                return;
        steps.append({name, std::move(take), own, kind, on ? on : own});
    };

    const QList<WindowCommand> commands = commandsOf(window);
    QHash<QAbstractButton *, WindowCommand> buttons;
    // Button commands are held back until the button pass below, where disabled buttons are
    // skipped. Action commands are offered at once if they are enabled.
    for (const WindowCommand &command : commands) {
        if (command.button)
            buttons.insert(command.button, command);
        else if (command.isEnabled())
            offer(command.name, [command, owner = QPointer<QWidget>(window)] { command.press(owner); });
    }

    // Other buttons; a tick or a choice is a step of its own, and stays as
    // clicked.
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (button->window() != window || !button->isVisibleTo(window) || !button->isEnabled())
            continue;
        if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button)) {
            // A checked radio button would not change when clicked, so it is skipped. A checked
            // tick is still offered, because clicking it clears it.
            if (button->isChecked() && qobject_cast<QRadioButton *>(button))
                continue;
            QPointer<QAbstractButton> tick(button);
            offer(
                controlName(button) + QStringLiteral(" 勾选"),
                [tick] {
                    if (tick && tick->isEnabled() && tick->isVisible())
                        pressAndRelease(tick, tick->rect().center());
                },
                button, UserStep::Tick);
            continue;
        }
        // Buttons that commandsOf did not list are skipped: menu-only buttons and tool buttons of
        // an action already listed.
        if (!buttons.contains(button))
            continue;
        const WindowCommand command = buttons.value(button);
        // A button standing as a panel (named so) chooses what is listed.
        const bool panel = button->objectName().startsWith(QStringLiteral("Pnl_"));
        offer(command.name, [command, owner = QPointer<QWidget>(window)] { command.press(owner); }, nullptr,
              panel ? UserStep::Panel : UserStep::Command, panel ? button : nullptr);
    }

    // Rows of lists and trees, tabs and choices.
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        // Skipped: views of another window, hidden or empty views, views without a model, and the
        // popup list of a combo box.
        if (view->window() != window || !view->isVisibleTo(window) || !view->model()
            || view->model()->rowCount(view->rootIndex()) == 0 || qobject_cast<QComboBox *>(view->parentWidget()))
            continue;
        QPointer<QAbstractItemView> list(view);
        if (offered.everySelector) {
            if (qobject_cast<QHeaderView *>(view))
                continue;
            // With everySelector, the first, last and middle shown rows are offered. With five
            // rows these are rows 0, 4 and 2, named 第1行, 第5行 and 第3行 with their text.
            const QList<QPersistentModelIndex> rows = shownRows(view);
            // The one between last: the window is left on a row amid the
            // others (not on an end that stands for all of them).
            QList<qsizetype> taken{0};
            if (rows.size() > 1)
                taken << rows.size() - 1;
            if (rows.size() > 2)
                taken << rows.size() / 2;
            for (const qsizetype row : taken)
                offer(
                    controlName(view) + QStringLiteral(" 第%1行 %2").arg(row + 1).arg(rows[row].data().toString()),
                    [list, index = rows[row]] {
                        if (list && index.isValid())
                            clickAt(list, index);
                    },
                    nullptr, UserStep::Row, view);
            continue;
        }
        // Otherwise only the first and last rows are offered, by position, and the position is
        // checked against the row count when the step is taken.
        const int rows = view->model()->rowCount(view->rootIndex());
        for (const int row : rows > 1 ? QList<int>{0, rows - 1} : QList<int>{0})
            offer(
                controlName(view) + QStringLiteral(" 第%1行").arg(row + 1),
                [list, row] {
                    if (list && row < list->model()->rowCount(list->rootIndex()))
                        clickAt(list, list->model()->index(row, 0, list->rootIndex()));
                },
                nullptr, UserStep::Row, view);
    }
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        if (tabs->window() != window || !tabs->isVisibleTo(window))
            continue;
        QPointer<QTabWidget> pages(tabs);
        // One step is offered per other enabled tab; clicking the current tab would change
        // nothing.
        for (int page = 0; page < tabs->count(); ++page)
            if (page != tabs->currentIndex() && tabs->isTabEnabled(page))
                offer(
                    controlName(tabs) + QStringLiteral(" ") + cleanText(tabs->tabText(page)),
                    [pages, page] {
                        if (pages)
                            pressAndRelease(pages->tabBar(), pages->tabBar()->tabRect(page).center());
                    },
                    tabs, UserStep::Tab);
    }
    for (QComboBox *combo : window->findChildren<QComboBox *>()) {
        // A combo box with fewer than two items has nowhere to move.
        if (combo->window() != window || !combo->isVisibleTo(window) || !combo->isEnabled() || combo->count() < 2)
            continue;
        QPointer<QComboBox> box(combo);
        offer(
            controlName(combo) + QStringLiteral(" 下一项"),
            [box] {
                if (box)
                    pressKey(box, box->currentIndex() + 1 < box->count() ? Qt::Key_Down : Qt::Key_Up);
            },
            combo, UserStep::Choice);
    }
    for (QSpinBox *spin : window->findChildren<QSpinBox *>()) {
        if (spin->window() != window || !spin->isVisibleTo(window) || !spin->isEnabled() || spin->isReadOnly())
            continue;
        QPointer<QSpinBox> box(spin);
        offer(
            controlName(spin) + QStringLiteral(" 加一"),
            [box] {
                if (box)
                    pressKey(box, box->value() < box->maximum() ? Qt::Key_Up : Qt::Key_Down);
            },
            spin, UserStep::Spin);
    }
    if (offered.everySelector)
        for (QDateTimeEdit *date : window->findChildren<QDateTimeEdit *>()) {
            if (date->window() != window || !date->isVisibleTo(window) || !date->isEnabled() || date->isReadOnly())
                continue;
            QPointer<QDateTimeEdit> box(date);
            offer(
                controlName(date) + QStringLiteral(" 改日"),
                [box] {
                    if (!box)
                        return;
                    // The day typed anew: the next, or the one before at a month's end.
                    if (box->displayedSections() & QDateTimeEdit::DaySection)
                        box->setCurrentSection(QDateTimeEdit::DaySection);
                    const QDate day = box->date();
                    // January 31 moves down to January 30, because moving up to February 1 would
                    // change the month.
                    pressKey(box, day.addDays(1).month() == day.month() ? Qt::Key_Up : Qt::Key_Down);
                },
                date, UserStep::Date);
        }
    // Panels that report a press: they choose what is listed.
    for (QWidget *panel : window->findChildren<QWidget *>()) {
        if (panel->window() != window || !panel->isVisibleTo(window) || !panel->isEnabled()
            || !reportsPresses(panel))
            continue;
        const auto *label = qobject_cast<QLabel *>(panel);
        const QString caption = label ? cleanText(label->text()) : QString();
        QPointer<QWidget> pressed(panel);
        offer(
            controlName(panel) + (caption.isEmpty() ? QString() : u' ' + caption) + QStringLiteral(" 按下"),
            [pressed] {
                if (pressed && pressed->isEnabled() && pressed->isVisible())
                    pressAndRelease(pressed, pressed->rect().center());
            },
            nullptr, UserStep::Panel, panel);
    }
    return steps;
}

ServerLossSweep::ServerLossSweep(Database &db, QStringList leftOut) : m_db(db), m_leftOut(std::move(leftOut))
{
    installDialogService(this);
}

ServerLossSweep::~ServerLossSweep() { installDialogService(nullptr); }

DialogButton ServerLossSweep::showMessage(const MessageRequest &request)
{
    // Every box that names the lost server is counted, whether or not a step is running.
    if (namesTheLostServer(request))
        ++m_serverBoxes;
    // afterLoss compares the lost-statement count with its value when the step began. The last
    // field records whether an ActionScope was open when the box was shown.
    if (m_step)
        m_step->shown.push_back({request.text, request, {}, m_db.lostStatementCount() > m_lostAtStart,
                                 ActionScope::innermost() != nullptr});
    return goOnThrough(request);
}

// Every input is answered with 1, so a step that asks for a number can go on.
std::optional<QString> ServerLossSweep::input(const InputRequest &) { return QStringLiteral("1"); }

QString ServerLossSweep::chooseFile(const FileRequest &request)
{
    // The names of the file types a user reads are Chinese.
    const QStringList entries = request.filter.contains(u'|') ? request.filter.split(u'|')
                                                              : request.filter.split(QStringLiteral(";;"));
    for (qsizetype i = 0; i < entries.size(); i += request.filter.contains(u'|') ? 2 : 1) {
        const QString name = entries[i].section(u'(', 0, 0).trimmed();
        // A file-type name with no Han character is recorded, and reported with the step that
        // asked for it.
        if (!name.isEmpty() && !name.contains(QRegularExpression(QStringLiteral("\\p{Han}"))))
            m_stepFaults << QStringLiteral("文件对话框的类型名不是中文：") + name;
    }
    // Open dialogs are cancelled. A save dialog gets a file from fileToSave in m_files's folder,
    // numbered anew each time.
    if (request.kind != FileRequest::Save)
        return {};
    return fileToSave(request, m_files.path(), ++m_fileNumber);
}

int ServerLossSweep::showModal(QDialog &dialog)
{
    if (m_step)
        m_step->shown.push_back({{}, {}, cleanText(dialog.windowTitle()) + u'(' + controlName(&dialog) + u')',
                                 m_db.lostStatementCount() > m_lostAtStart});
    // The program's own windows, one level down; Qt's (printing) are cancelled.
    const bool ours = !QByteArray(dialog.metaObject()->className()).startsWith('Q');
    // Only one level deep: a window opened from within a swept modal is recorded and cancelled,
    // not swept.
    if (m_depth == 0 && ours && dialog.isVisible()) {
        ++m_depth;
        QEventLoop loop; // as the window's own loop: its steps are actions of their own
        // The sweep runs inside a nested event loop, so the modal's steps are handled as separate
        // events while the call that showed the window waits.
        QTimer::singleShot(0, &loop, [&] {
            m_modalFaults += sweepModal(dialog);
            loop.quit();
        });
        loop.exec();
        --m_depth;
    }
    // Every modal window ends as rejected, whether or not it was swept.
    return QDialog::Rejected;
}

QStringList ServerLossSweep::sweepModal(QDialog &dialog)
{
    QStringList faults;
    const QString where = cleanText(dialog.windowTitle()) + u'(' + controlName(&dialog) + u')';
    // Stops once a step has closed the dialog. Depth 1 leaves open the windows a step opened and
    // adds its losses to m_nestedLost.
    for (const UserStep &step : stepsOf(&dialog, m_leftOut)) {
        if (!dialog.isVisible())
            break;
        faults += takeStep(&dialog, step, where, 1);
    }
    return faults;
}

QStringList ServerLossSweep::takeStep(QWidget *window, const UserStep &step, const QString &where, int depth)
{
    QStringList faults;
    const QString what = where + QStringLiteral(" → ") + step.name;
    const QPointer<QWidget> living(window);
    // Snapshots taken before the step: shown content, selector positions, shown windows and loss
    // counts, for comparison afterwards.
    const QList<ShownControl> before = shownContent(window);
    const QList<ShownControl> choicesBefore = shownChoices(window);
    const QSet<QWidget *> windowsBefore = shownWindows();
    const qint64 lostBefore = m_db.lostStatementCount();
    const qint64 nestedBefore = m_nestedLost;
    StepRecord record;
    // m_step and m_lostAtStart are swapped in here and restored after the step, so a step taken
    // inside a modal sweep records into its own record.
    StepRecord *outer = std::exchange(m_step, &record);
    const qint64 outerLostAtStart = std::exchange(m_lostAtStart, lostBefore);
    step.take();
    settle();
    m_step = outer;
    m_lostAtStart = outerLostAtStart;
    ++m_stepsTaken;

    const qint64 total = m_db.lostStatementCount() - lostBefore;
    // Statements lost in steps nested inside this one are subtracted, so a step counts as lost
    // only for its own failures. With 3 lost in total and 2 of them in the modal's steps, 1
    // remains, and the step counts as lost.
    const bool lost = total - (m_nestedLost - nestedBefore) > 0;
    // Nested steps add their total here so that the enclosing step can subtract it.
    if (depth > 0)
        m_nestedLost += total;

    // Boxes before the server was found gone (a question, a refusal) are the
    // action's own; from then on one box says it, and nothing opens.
    QStringList boxes;
    bool boxSeen = false;
    for (const Shown &shown : record.shown) {
        // Boxes shown before the first loss are only checked for wrongly naming the server. Boxes
        // after it are collected, and any modal window shown after such a box is a fault.
        if (shown.modal.isEmpty()) {
            // Every box is checked whether or not the server was lost: for the unhandled-error
            // text, and for being shown outside a guarded handler.
            if (shown.box.startsWith(QStringLiteral("程序运行出错")))
                faults << what + QStringLiteral(": 未处理的错误：") + shown.box;
            if (!shown.guarded)
                faults << what + QStringLiteral(": 提示框不是由受保护的处理程序显示的：") + shown.box;
            if (!shown.afterLoss) {
                if (namesTheLostServer(shown.request))
                    faults << what + QStringLiteral(": 没有失败的语句却说服务器断开：") + shown.box;
                continue;
            }
            boxes << shown.box;
            boxSeen = true;
        } else if (boxSeen) {
            faults << what + QStringLiteral(": 提示之后仍打开了窗口 ") + shown.modal;
        }
    }
    // Setting this environment variable prints each step, indented by its depth, with what it
    // showed.
    if (qEnvironmentVariableIsSet("CALVENTO_SWEEP_LOG")) {
        QStringList shownNow;
        for (const Shown &shown : record.shown)
            shownNow << (shown.modal.isEmpty() ? QStringLiteral("框:") + shown.box : QStringLiteral("窗:") + shown.modal);
        std::cerr << qPrintable(QString(depth * 2, u' ') + what + (lost ? QStringLiteral(" [断开] ") : QStringLiteral(" "))
                                + shownNow.join(QStringLiteral(" | ")))
                  << '\n';
    }
    if (lost) {
        ++m_lostSteps;
        // Exactly one box is expected after the loss.
        if (boxes.size() != 1)
            faults << what + QStringLiteral(": 服务器断开后 %1 个提示框：").arg(boxes.size())
                          + boxes.join(QStringLiteral(" / "));
        for (const Shown &shown : record.shown) {
            if (!shown.modal.isEmpty() || !shown.afterLoss)
                continue;
            const MessageRequest &box = shown.request;
            // Each box after the loss must name the lost server, carry the caption 错误 and the
            // error icon, and hold no Latin letters apart from the one word allowed.
            if (!namesTheLostServer(box) || box.caption != QStringLiteral("错误") || box.icon != DialogIcon::Error)
                faults << what + QStringLiteral(": 提示框没有说明服务器断开：[") + box.caption + QStringLiteral("] ")
                              + box.text + u' ' + box.explanation;
            for (QString text : {box.caption, box.text, box.explanation})
                if (text.remove(QStringLiteral("Excel")).contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
                    faults << what + QStringLiteral(": 提示框中有英文：") + text;
            // A save that could not reach the server says that nothing was saved.
            if (isSaveButton(step.name) && !box.explanation.contains(QStringLiteral("没有保存")))
                faults << what + QStringLiteral(": 保存失败却没有说没有保存：") + box.explanation;
        }
        // Any new window still shown after a lost step is a fault.
        for (QWidget *opened : shownWindows() - windowsBefore)
            faults << what + QStringLiteral(": 留下了新打开的窗口 ") + cleanText(opened->windowTitle()) + u'('
                          + controlName(opened) + u')';
        // Content and selectors are compared only while the window still stands. The step's own
        // control, and its radio group, are exempt from the content check but not from the
        // selector check.
        if (living && living->isVisible()) {
            for (const QString &change : changesOf(before, shownContent(living), step.own))
                faults << what + QStringLiteral(": 窗口显示的内容变了：") + change;
            // The selectors stand where they stood: on what the window shows.
            for (const QString &change : changesOf(choicesBefore, shownChoices(living), nullptr))
                faults << what + QStringLiteral(": 选择没有回到窗口显示的内容：") + change;
        }
    }
    // What a step opened without the server (a preview of what is shown, a
    // window that reads nothing) is closed before the next.
    if (depth == 0)
        for (QWidget *opened : shownWindows() - windowsBefore)
            opened->close();
    // Lets closed windows go before the next step.
    settle();
    // Faults the service noted during the step, such as file-type names, are taken and cleared.
    for (const QString &fault : std::exchange(m_stepFaults, {}))
        faults << what + QStringLiteral(": ") + fault;
    // Faults from swept modal windows are reported with the top-level step that opened them.
    if (depth == 0 && !m_modalFaults.isEmpty())
        faults += std::exchange(m_modalFaults, {});
    return faults;
}

QStringList ServerLossSweep::stepNames(const Window &target)
{
    // The same filter as sweep is installed while listing, so the listed names match those sweep
    // finds.
    CloseUnaskedLoops closer;
    qApp->installEventFilter(&closer);
    QPointer<QWidget> window = target.open();
    QStringList names;
    if (window) {
        // Enlarged to at least 1366 by 768 as in sweep, so the same controls are visible and
        // named.
        window->resize(window->size().expandedTo(QSize(1366, 768)));
        settle();
        for (const UserStep &step : stepsOf(window, m_leftOut))
            names << step.name;
        window->close();
    }
    settle();
    qApp->removeEventFilter(&closer);
    return names;
}

QStringList ServerLossSweep::sweep(const QString &caption, const Window &target, const std::optional<QStringList> &only)
{
    CloseUnaskedLoops closer;
    qApp->installEventFilter(&closer);
    QStringList faults;
    // As large as on an office's screen, so that no control is left out for
    // want of room (a toolbar's overflow).
    const auto open = [&target]() -> QWidget * {
        QWidget *opened = target.open();
        if (opened)
            opened->resize(opened->size().expandedTo(QSize(1366, 768)));
        return opened;
    };
    QPointer<QWidget> window = open();
    if (!window) {
        qApp->removeEventFilter(&closer);
        return {caption + QStringLiteral(": 服务器正常时窗口没有打开")};
    }
    settle();
    // The steps of the window as it opens; one that an earlier step closed
    // or hid is taken in the window opened afresh.
    QStringList names;
    for (const UserStep &step : stepsOf(window, m_leftOut))
        names << step.name;
    // `only` replaces the listed names, so a test can sweep chosen steps; each is still looked up
    // by name.
    if (only)
        names = *only;
    // The server is stopped only after the step names have been read with it up.
    target.stopServer();
    // Each step is looked up afresh by name, since an earlier step may have changed the window's
    // controls.
    const auto find = [this, &window](const QString &name) -> std::optional<UserStep> {
        if (!window || !window->isVisible())
            return std::nullopt;
        for (const UserStep &step : stepsOf(window, m_leftOut))
            if (step.name == name)
                return step;
        return std::nullopt;
    };
    for (const QString &name : std::as_const(names)) {
        std::optional<UserStep> step = find(name);
        // A missing step: the window is closed and reopened with the server briefly up, then the
        // server is stopped again and the step looked up once more. If it is still absent, it is
        // skipped.
        if (!step) {
            if (window)
                window->close();
            settle();
            target.startServer();
            window = open();
            settle();
            target.stopServer();
            if (!window) {
                faults << caption + QStringLiteral(": 服务器恢复后窗口没有再打开");
                // Without a window no further step can be taken.
                break;
            }
            step = find(name);
        }
        if (step)
            faults += takeStep(window, *step, caption, 0);
    }
    // The server is restarted and the window closed whatever happened in the loop.
    target.startServer();
    if (window)
        window->close();
    settle();
    qApp->removeEventFilter(&closer);
    return faults;
}

} // namespace testing_support

#pragma once

#include "platform/ui/dialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

namespace testing_support {

// One thing a user can do in a window: take a menu entry or a toolbar
// button, press a button, tick a box, click a row of a list or tree or a
// panel that chooses what is listed, pick a tab or another choice of a combo
// box, step a spin box or a date box.
struct UserStep {
    enum Kind { Command, Tick, Row, Tab, Choice, Spin, Date, Panel };
    QString name;
    std::function<void()> take;
    // The control the step changes itself (a tab, a tick, a combo box, a round
    // button with those of its choice): what it shows afterwards is the step's
    // own doing.
    QPointer<QWidget> own = {};
    Kind kind = Command;
    // The control it acts on: the list or tree of a row, the panel, the
    // choice itself (none for a command).
    QPointer<QWidget> on = {};
};

// A command of a window: a menu entry (of its menu bars, toolbars, button
// menus and own menus, submenus too) or a toolbar button, or another button
// (not a tick, a round button or one that only opens a menu), enabled or not.
struct WindowCommand {
    QString name;
    QPointer<QAction> action = {};
    QPointer<QAbstractButton> button = {};

    bool isEnabled() const;
    // As a user's hand takes it: an entry by its shortcut, its toolbar
    // button or its line of the menu, a button pressed and released.
    void press(QWidget *window) const;
};

// A window a check over every window goes through, and its server.
struct WindowUnderCheck {
    // Opens the window as the program does (the server answering) and
    // returns it; nullptr when it did not open.
    std::function<QWidget *()> open;
    // Empty where the database cannot be taken away (a file).
    std::function<void()> stopServer;
    std::function<void()> startServer;
};

// The window's commands that are visible, in the order stepsOf offers them.
QList<WindowCommand> commandsOf(QWidget *window);

// What a command, a step, says on its own: its last menu entry without the
// name of its button ("查询" of "查询 (SBtn_Search)", "统计样式1" of
// "统计A → 部门工资年报Y → 统计样式1").
QString labelOf(const QString &commandName);

// Which choices stepsOf offers: by default the first and the last top-level
// row of each list or tree; with every selector also one row between them
// (offered after the last), counted over the rows a tree shows open, and a
// changed day in each date box.
struct StepsOffered {
    bool everySelector = false;
};

// The steps a window offers, in a fixed order (the same for a window made
// again): its menu entries and toolbar buttons, then its other buttons (a
// tick, a round button not yet chosen; not a button that only opens a menu,
// whose entries are steps of their own), then the rows of each list or tree,
// each further tab, the next choice of each combo box, a step of each spin
// box (and date box) and a press on each panel that reports presses (a
// captioned panel choosing what is listed; a button named as a panel is one
// too). Steps whose name contains one of `leftOut` are not offered.
QList<UserStep> stepsOf(QWidget *window, const QStringList &leftOut = {}, StepsOffered offered = {});

// Goes through what a user can do in a window while the database server
// cannot be reached, answering every box, question and file dialog as a
// user going on would (yes, OK, a file in a folder of its own for a save,
// nothing to open). A modal window that a step opens is shown as the program
// shows it and its own steps are taken in turn (one level down). Each step
// that found the server gone must show one box, naming the lost server, open
// no window and leave what the window showed as it was; a step that did not
// must show no box about the server. Every box of a step comes from a
// guarded handler, and the file types a file dialog names are Chinese. The
// faults found, one line each.
class ServerLossSweep final : public platform::DialogService {
public:
    explicit ServerLossSweep(platform::Database &db, QStringList leftOut = {});
    ~ServerLossSweep() override;

    using Window = WindowUnderCheck;
    // Takes every step of the window with the server stopped (those named
    // `only`, in that order, when given); a step that closes the window has
    // it opened again (server started and stopped) for the next. The server
    // is answering again at the end.
    QStringList sweep(const QString &caption, const Window &window, const std::optional<QStringList> &only = {});
    // The names of the steps sweep() takes, as the window opens with the
    // server answering.
    QStringList stepNames(const Window &window);

    // Steps taken, and those that found the server gone.
    int stepsTaken() const { return m_stepsTaken; }
    int stepsThatLostTheServer() const { return m_lostSteps; }
    // Boxes shown so far that name the lost server, in a step or not.
    int serverBoxesShown() const { return m_serverBoxes; }

    std::optional<QString> input(const platform::InputRequest &request) override;
    QString chooseFile(const platform::FileRequest &request) override;

protected:
    platform::DialogButton showMessage(const platform::MessageRequest &request) override;
    int showModal(QDialog &dialog) override;

private:
    // What a step showed: its boxes and the modal windows it ran, in turn.
    struct Shown {
        QString box; // empty for a modal window
        platform::MessageRequest request;
        QString modal;
        bool afterLoss = false; // shown once a statement had found the server gone
        bool guarded = true;    // shown by a handler running through the guard
    };
    struct StepRecord {
        std::vector<Shown> shown;
    };
    QStringList takeStep(QWidget *window, const UserStep &step, const QString &where, int depth);
    QStringList sweepModal(QDialog &dialog);

    platform::Database &m_db;
    QStringList m_leftOut;
    QTemporaryDir m_files;
    StepRecord *m_step = nullptr;
    qint64 m_lostAtStart = 0; // failed statements before the step under way
    int m_depth = 0;
    QStringList m_modalFaults;
    QStringList m_stepFaults; // found by the dialogs of the step under way
    int m_stepsTaken = 0;
    int m_lostSteps = 0;
    int m_fileNumber = 0;
    int m_serverBoxes = 0;
    qint64 m_nestedLost = 0; // failed statements of steps taken in a modal window
};

} // namespace testing_support

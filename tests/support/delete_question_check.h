#pragma once

#include "platform/ui/dialogs.h"
#include "support/stored_rows.h"
#include "support/user_marks.h"

#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <optional>

namespace platform {
class Database;
}

namespace testing_support {

// Every delete command of a window (a menu entry or a button whose caption
// holds 删除) taken as a user takes it: a row of a list or tree marked by a
// click (on each tab; a row of a list that a first click filled, too), the
// command pressed, every question answered yes. A delete must ask before it
// deletes anything, and its question must name every row it deleted or
// marked deleted (see DeletedRowNames); so nothing is deleted that the
// question leaves out. The modal windows that the window's commands open
// are checked so too, one level down. After each delete the database is put
// back as it was.
class DeleteQuestionCheck final : public platform::DialogService {
public:
    DeleteQuestionCheck(platform::Database &db, QStringList leftOut);
    ~DeleteQuestionCheck() override;

    // Checks the window that `open` makes (anew for each delete) and the
    // modal windows of its commands. The faults, one line each.
    QStringList check(const QString &caption, const std::function<QWidget *()> &open);

    // What check() takes, part by part, so that a test can take one part
    // alone: each mark over which the window offers a delete command, and
    // each command other than a delete with the marks it is taken over to
    // find the windows it opens that delete.
    struct CommandToExplore {
        QString command;
        QList<UserMark> marks;
    };
    struct Parts {
        QList<UserMark> deletes;
        QList<CommandToExplore> commands;
    };
    Parts partsOf(const std::function<QWidget *()> &open);
    // The faults check() finds for one part: each delete command over the
    // mark; the command over its marks.
    QStringList checkMark(const QString &caption, const std::function<QWidget *()> &open, const UserMark &mark);
    QStringList checkCommand(const QString &caption, const std::function<QWidget *()> &open,
                             const CommandToExplore &command);

    // The deletes that deleted something, one line each: where, the command,
    // the question and the rows.
    const QStringList &deletesTaken() const { return m_deletesTaken; }

    std::optional<QString> input(const platform::InputRequest &request) override;
    QString chooseFile(const platform::FileRequest &request) override;

protected:
    platform::DialogButton showMessage(const platform::MessageRequest &request) override;
    int showModal(QDialog &dialog) override;

private:
    // What a delete showed: its questions and the rows it had deleted by the first.
    struct Asked {
        StoredRows before;
        QStringList questions;
        QStringList boxes;
        bool asked = false;
        QList<StoredRow> deletedBeforeAsking;
    };

    QStringList checkMarks(const QString &where, const std::function<QWidget *()> &fresh,
                           const QList<UserMark> &marks);
    void takeDelete(QWidget *window, const QString &command, const QString &where);
    // Runs `body` with the window `open` makes anew each time it is asked
    // for; closes what it opened and puts the database back at the end.
    QStringList within(const std::function<QWidget *()> &open,
                       const std::function<void(const std::function<QWidget *()> &fresh)> &body);
    QList<CommandToExplore> commandsToExplore(const std::function<QWidget *()> &fresh, const QList<UserMark> &marks);
    void exploreCommand(const QString &caption, const std::function<QWidget *()> &fresh,
                        const CommandToExplore &command);
    void checkModal(QDialog &dialog);
    QStringList deleteCommands(QWidget *window) const;
    // Puts back the tables that differ from `stored` (in `now`, else as read).
    void putBack(const StoredRows &stored, const std::optional<StoredRows> &now = std::nullopt);

    platform::Database &m_db;
    QStringList m_leftOut;
    QTemporaryDir m_files;
    int m_fileNumber = 0;
    Asked *m_asked = nullptr;
    bool m_exploring = false;
    QString m_exploringWhere;
    QSet<QString> m_modalsChecked;
    int m_depth = 0;
    int m_boxesShown = 0;
    int m_modalsShown = 0;
    int m_deletableModalsShown = 0;
    QStringList m_faults;
    QStringList m_deletesTaken;
};

} // namespace testing_support

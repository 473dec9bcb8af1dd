#pragma once

#include "platform/ui/dialogs.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

namespace testing_support {

// Opens a window as the program opens it, with the database server taken
// away just before one of the statements the opening sends: one as the
// window is made, the first as it is shown, the first of what runs once the
// opening has returned (its first activation, a read posted for later) and
// the last. Each such opening must show one box naming the lost server and
// leave no window behind, shown or hidden; with the server back the same
// opening must show the window as an opening that found the server shows it,
// with no further box. Boxes are answered as a user going on would; a modal
// window is looked at as it is shown and then cancelled.
class ServerLossOpening final : public platform::DialogService {
public:
    explicit ServerLossOpening(platform::Database &db);
    ~ServerLossOpening() override;

    // When a statement of an opening is sent.
    enum class Phase { Made, Shown, AfterOpening };

    struct Opening {
        // Opens the window the program's way (inside a guarded handler, as a
        // user's double-click would).
        std::function<void()> open;
        std::function<void()> stopServer;
        std::function<void()> startServer;
    };
    // The faults found, one line each.
    QStringList check(const QString &caption, const Opening &opening);

    // The statements at which the server was taken away.
    int lossesTried() const { return m_lossesTried; }

    std::optional<QString> input(const platform::InputRequest &request) override;
    QString chooseFile(const platform::FileRequest &request) override;

protected:
    platform::DialogButton showMessage(const platform::MessageRequest &request) override;
    int showModal(QDialog &dialog) override;

private:
    // What one opening showed: its boxes and the text of the windows it
    // opened.
    struct Opened {
        std::vector<platform::MessageRequest> boxes;
        QStringList windows; // shown, as text
        QStringList hidden;  // alive but not shown
        std::vector<Phase> phases; // of each statement sent, in turn
        bool stopped = false;    // the server was taken away
        bool lost = false;       // a statement found it gone
    };
    Opened openOnce(const Opening &opening, int loseAt);
    QString contentOf(const QWidget *window) const;

    platform::Database &m_db;
    Opened *m_opened = nullptr;
    int m_lossesTried = 0;
};

} // namespace testing_support

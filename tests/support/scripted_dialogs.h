#pragma once

#include "platform/ui/dialogs.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace testing_support {

// One dialog the program asked for, as the user would have seen it.
struct SeenDialog {
    enum Kind { Message, Input, File, Modal } kind = Message;
    QString caption;
    QString text; // message text, input prompt, file dialog's starting folder, or a modal window's object name
    platform::DialogIcon icon = platform::DialogIcon::None;
    platform::DialogButtons buttons = 0;
    platform::DialogButton defaultButton = platform::NoButton;
    // A message's sentence under the text and its detail (a failure's cause
    // and the engine's text).
    QString explanation = {};
    QString detail = {};
    QString filter = {}; // a file dialog's filter, as the program gave it
};

// Answers dialogs from a script and records them. A dialog with no answer
// left fails the test; so does an answer left unused at the end.
class ScriptedDialogs final : public platform::DialogService {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    ScriptedDialogs &answer(platform::DialogButton button);
    ScriptedDialogs &answerInput(const std::optional<QString> &text);
    ScriptedDialogs &answerFile(const QString &path);
    // A save dialog in which the user keeps the proposed name, as the dialog
    // shows it (after the last "/"), and goes to `folder`.
    ScriptedDialogs &answerFileAsProposed(const QString &folder);
    // A window shown modally: `inspect` sees it (and may fill it in) before it
    // closes with `result`.
    ScriptedDialogs &answerModal(int result, std::function<void(QDialog &)> inspect = {});
    // Shows a modal window as the program does before it runs (what it reads
    // as it is shown is read first).
    ScriptedDialogs &showModalWindows(bool shown = true)
    {
        m_showsWindows = shown;
        return *this;
    }

    std::optional<QString> input(const platform::InputRequest &request) override;
    QString chooseFile(const platform::FileRequest &request) override;
    void beep() override { ++beeps; }

    // The box as it is shown, for a double that forwards its boxes here.
    platform::DialogButton answerBox(const platform::MessageRequest &request) { return showMessage(request); }

    const std::vector<SeenDialog> &seen() const { return m_seen; }
    QStringList texts() const;
    const SeenDialog &last() const;
    int beeps = 0;

protected:
    platform::DialogButton showMessage(const platform::MessageRequest &request) override;
    int showModal(QDialog &dialog) override;
    // A scripted window is not shown unless the test asks for it: the test
    // sees it as it was made.
    bool showsWindows() const override { return m_showsWindows; }

private:
    struct Answer {
        SeenDialog::Kind kind;
        platform::DialogButton button = platform::NoButton;
        std::optional<QString> text;
        std::function<void(QDialog &)> inspect;
        std::optional<QString> proposedIn = std::nullopt; // the folder of answerFileAsProposed
    };
    std::optional<Answer> take(SeenDialog::Kind kind, const SeenDialog &seen);

    std::deque<Answer> m_script;
    bool m_showsWindows = false;
    std::vector<SeenDialog> m_seen;
};

} // namespace testing_support

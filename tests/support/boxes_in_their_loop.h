#pragma once

#include "support/scripted_dialogs.h"

namespace testing_support {

// Boxes as a user meets them: each a window of its own, run modally in an
// event loop of its own, where the user's hand clicks the scripted answer (a
// press and a release on its button, a gesture of that loop). The script
// records each box and gives its answer; input boxes and file dialogs are the
// script's alone. Installed while it lives, then the script is again.
class BoxesAnsweredInTheirLoop final : public platform::DialogService {
public:
    explicit BoxesAnsweredInTheirLoop(ScriptedDialogs &script);
    ~BoxesAnsweredInTheirLoop() override;
    BoxesAnsweredInTheirLoop(const BoxesAnsweredInTheirLoop &) = delete;
    BoxesAnsweredInTheirLoop &operator=(const BoxesAnsweredInTheirLoop &) = delete;

    std::optional<QString> input(const platform::InputRequest &request) override { return m_script.input(request); }
    QString chooseFile(const platform::FileRequest &request) override { return m_script.chooseFile(request); }

    // The event-loop level each box's button was clicked at.
    QList<int> clickedAtLevels;

protected:
    platform::DialogButton showMessage(const platform::MessageRequest &request) override;

private:
    ScriptedDialogs &m_script;
};

} // namespace testing_support

/*
 * Stands in as the installed dialog service for a test. It answers each message box, input, file
 * and modal request from a queue that the answer methods fill in order. take records every
 * request, pops the next answer and checks that its kind matches. The destructor uninstalls the
 * service and fails the test if answers remain.
 */
#include "support/scripted_dialogs.h"

#include <QDialog>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace testing_support {

using namespace platform;

ScriptedDialogs::ScriptedDialogs() { installDialogService(this); }

ScriptedDialogs::~ScriptedDialogs()
{
    installDialogService(nullptr);
    EXPECT_TRUE(m_script.empty()) << m_script.size() << " scripted dialog answer(s) were never asked for";
}

ScriptedDialogs &ScriptedDialogs::answer(DialogButton button)
{
    m_script.push_back({SeenDialog::Message, button, std::nullopt, {}});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::answerInput(const std::optional<QString> &text)
{
    m_script.push_back({SeenDialog::Input, NoButton, text, {}});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::answerFile(const QString &path)
{
    m_script.push_back({SeenDialog::File, NoButton, path, {}});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::answerFileAsProposed(const QString &folder)
{
    m_script.push_back({SeenDialog::File, NoButton, std::nullopt, {}, folder});
    return *this;
}

std::optional<ScriptedDialogs::Answer> ScriptedDialogs::take(SeenDialog::Kind kind, const SeenDialog &seen)
{
    m_seen.push_back(seen);
    // A dialog with nothing scripted is still recorded in m_seen before it fails the test.
    if (m_script.empty()) {
        ADD_FAILURE() << "unexpected dialog: [" << seen.caption.toStdString() << "] "
                      << seen.text.toStdString();
        return std::nullopt;
    }
    // A mismatched answer is consumed too, so the next dialog takes the answer after it.
    Answer a = m_script.front();
    m_script.pop_front();
    if (a.kind != kind) {
        ADD_FAILURE() << "dialog of another kind than scripted: [" << seen.caption.toStdString() << "] "
                      << seen.text.toStdString();
        return std::nullopt;
    }
    return a;
}

DialogButton ScriptedDialogs::showMessage(const MessageRequest &r)
{
    const auto a = take(SeenDialog::Message, {SeenDialog::Message, r.caption, r.text, r.icon, r.buttons,
                                              r.defaultButton, r.explanation, r.detail});
    // When nothing is scripted, the gentlest button offered is returned: Cancel before No, and Ok
    // otherwise.
    if (!a)
        return (r.buttons & Cancel) ? Cancel : ((r.buttons & No) ? No : Ok);
    return a->button;
}

std::optional<QString> ScriptedDialogs::input(const InputRequest &r)
{
    const auto a = take(SeenDialog::Input, {SeenDialog::Input, r.caption, r.prompt, DialogIcon::None, 0, NoButton});
    return a ? a->text : std::nullopt;
}

QString ScriptedDialogs::chooseFile(const FileRequest &r)
{
    SeenDialog seen{SeenDialog::File, r.caption, r.directory, DialogIcon::None, 0, NoButton};
    seen.filter = r.filter;
    const auto a = take(SeenDialog::File, seen);
    // The proposed name is the last part of the starting path: folder /out and starting path
    // /home/a/list.xls give /out/list.xls.
    if (a && a->proposedIn)
        return *a->proposedIn + QLatin1Char('/') + QFileInfo(r.directory).fileName();
    // An answer without text, or no answer at all, gives an empty path.
    return a && a->text ? *a->text : QString();
}

ScriptedDialogs &ScriptedDialogs::answerModal(int result, std::function<void(QDialog &)> inspect)
{
    m_script.push_back({SeenDialog::Modal, DialogButton(result), std::nullopt, std::move(inspect)});
    return *this;
}

int ScriptedDialogs::showModal(QDialog &dialog)
{
    const auto a = take(SeenDialog::Modal, {SeenDialog::Modal, dialog.windowTitle(), dialog.objectName(),
                                            DialogIcon::None, 0, NoButton});
    if (!a)
        return QDialog::Rejected;
    if (a->inspect)
        a->inspect(dialog);
    // The result is also set on the dialog, so code that reads dialog.result() sees the scripted
    // value.
    dialog.setResult(int(a->button));
    return int(a->button);
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const SeenDialog &d : m_seen)
        out << d.text;
    return out;
}

const SeenDialog &ScriptedDialogs::last() const
{
    static const SeenDialog none;
    // Before any dialog is seen, a default-built SeenDialog is returned, so last() always has
    // something to refer to.
    return m_seen.empty() ? none : m_seen.back();
}

} // namespace testing_support

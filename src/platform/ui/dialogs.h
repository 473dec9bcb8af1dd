#pragma once

#include "platform/db/db_error.h"
#include "platform/outcome.h"

#include <QString>
#include <optional>

class QDialog;
class QFont;

namespace platform {

enum class DialogIcon { None, Information, Warning, Error, Question };

enum DialogButton : int {
    NoButton = 0,
    Ok = 0x1,
    Cancel = 0x2,
    Yes = 0x4,
    No = 0x8,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
};
using DialogButtons = int; // an or-ed set of DialogButton

struct MessageRequest {
    QString caption;
    QString text;
    DialogIcon icon = DialogIcon::None;
    DialogButtons buttons = Ok;
    DialogButton defaultButton = NoButton; // NoButton: the first of the set
    // Under the text: what a database failure most likely means for the
    // user, and the engine's own words, shown on request.
    QString explanation = {};
    QString detail = {};
};

struct InputRequest {
    QString caption;
    QString prompt;
    QString value; // preset text
};

struct FileRequest {
    enum Kind { Open, Save, Folder };
    Kind kind = Open;
    QString caption;
    QString directory; // starting folder, or a full file name to propose
    QString filter;    // "Excel files (*.xlsx)|*.xlsx" or Qt's ";;" form
    QString defaultSuffix;
};

// Every message box, confirmation, input box and file dialog of the program
// goes through here, so that tests can answer them with a scripted double.
class DialogService {
public:
    virtual ~DialogService() = default;
    // Shows a message box. A box shown while the action that met a database
    // failure is still going names the failure's cause, whichever helper
    // made it (see withFailureCause). Once the action found the server gone,
    // its first box tells so (serverLossBox) and ends the action where it can
    // (see ActionEnded); it shows no other box after that one.
    DialogButton message(const MessageRequest &request);
    virtual std::optional<QString> input(const InputRequest &request) = 0; // nullopt: cancelled
    virtual QString chooseFile(const FileRequest &request) = 0;            // empty: cancelled
    virtual void beep() {}
    // Shows a window modally and returns its result (QDialog::Accepted or
    // Rejected); tests see which window it was and close it with a result.
    // A window whose first reads (as it is made or shown) found the server
    // gone is not shown or stays up: the action's box says so and the action
    // ends (see stopIfServerLost).
    int runModal(QDialog &dialog);

protected:
    // Shows the box as it is given.
    virtual DialogButton showMessage(const MessageRequest &request) = 0;
    // Runs the window modally once it has been shown (showForFirstReads).
    virtual int showModal(QDialog &dialog);
    // Whether the window is shown before it runs, so that what it reads as it
    // is shown is read before it is used (a test double may leave it unshown).
    virtual bool showsWindows() const { return true; }
};

DialogService &dialogs();
// Installs a service (not owned); nullptr puts back the one that shows Qt dialogs.
void installDialogService(DialogService *service);

// Shorthands for the common shapes.
void notice(const QString &caption, const QString &text, DialogIcon icon = DialogIcon::None);
// The narrowest a box is shown, so that its caption stands whole in the
// window's title bar.
int minimumBoxWidth(const QString &caption, const QFont &font);

// The caption a box shows: its own, or "提示" where the window's rules give it
// none (the window system would put the program's name there).
QString boxCaption(const QString &caption);
DialogButton ask(const QString &caption, const QString &text, DialogIcon icon, DialogButtons buttons,
                 DialogButton defaultButton = NoButton);

// The usual database error box: the text with caption "错误" and an OK button.
void databaseErrorBox(const QString &text);

// The sentence naming the cause of an engine failure; empty for Other. A
// lost server is said apart for a read (what the window shows stays) and a
// save (it was not saved).
QString explainFailure(EngineFailure failure, bool whileWriting = true);

// The text of the box a lost server gives where the window's rules have none
// of their own: the read or the save failed.
QString serverLossHeadline(bool whileWriting);
// What a box says of a server lost after the action's write had landed: the
// change is saved, the list was not read again.
QString savedThenServerLost();

// The box as it is shown: when the current action met a database failure
// that no box has reported yet and no statement has gone through since, the
// box reports it. Its cause, when the user can act on it (a lost server, a
// full disk, a lock, a read-only or damaged file), becomes the explanation
// and the engine's text the detail; the caption and text stay the window's
// own. A box that already has an explanation is left as it is, but for a
// lost server, whose box has one look everywhere (see serverLossBox).
MessageRequest withFailureCause(MessageRequest request);

// The box that tells of a lost server, made from the box the window asked
// for: the window's text where it reports a failure (a database error, a
// failed save; the save's headline where a save's check reports with the
// read's), otherwise (a conclusion drawn from what could not be read) the
// read's or save's own headline with only an OK button; always the caption
// "错误", the error icon, the cause for a read or a save (a save also where
// the window's text says its save failed), and the engine's text as detail.
MessageRequest serverLossBox(const MessageRequest &request, bool whileWriting, const QString &engineText);

// Tells what a service refused or failed to do: the beep it asks for, then
// its box.
void tell(const Notice &notice);

// True when the outcome went through; otherwise tells its notice first.
template <typename T>
bool succeeded(const Outcome<T> &outcome)
{
    if (!outcome)
        tell(outcome.notice());
    return bool(outcome);
}

} // namespace platform

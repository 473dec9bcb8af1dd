#pragma once

#include "platform/ui/dialogs.h"

#include <QDialog>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace testing_support {

// What tests that take the server away share: the answer of a user going on
// through a box (yes, OK, else its first button), whether a box names the lost
// server as its cause, and letting posted work and deletions run.
platform::DialogButton goOnThrough(const platform::MessageRequest &box);
bool namesTheLostServer(const platform::MessageRequest &box);
void settle();

// The name a user going on saves a file under: the next numbered one in the
// folder, of the kind the dialog offers first (which it takes).
QString fileToSave(const platform::FileRequest &request, const QString &folder, int number);
// The kind of file the dialog offers first: its default suffix, else the
// first "*.suffix" of its filter; empty when it names none.
QString offeredSuffix(const platform::FileRequest &request);

// A menu a handler pops up runs a loop of its own: it is closed as soon as
// the loop runs, nothing chosen there. Whether the widget was such a menu.
bool closeUnaskedMenu(QWidget *shown);

// While installed on the application: menus and windows run modally without
// the dialog service (a popup menu a handler shows, say) are closed as soon
// as their loop runs; a test going on chooses nothing there.
class CloseUnaskedLoops final : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// While it lives, every box is answered as a user going on does, a file
// dialog cancelled, an input refused; a modal window is shown as the program
// shows it and `modal` decides what becomes of it (rejected, where unset).
class GoingOnDialogs final : public platform::DialogService {
public:
    explicit GoingOnDialogs(platform::DialogService &previous);
    ~GoingOnDialogs() override;

    std::optional<QString> input(const platform::InputRequest &) override { return std::nullopt; }
    QString chooseFile(const platform::FileRequest &) override { return {}; }

    std::function<int(QDialog &)> modal;
    QList<QPointer<QDialog>> shown; // the modal windows run, in turn
    int boxes = 0;

protected:
    platform::DialogButton showMessage(const platform::MessageRequest &request) override;
    int showModal(QDialog &dialog) override;

private:
    platform::DialogService &m_previous;
};

} // namespace testing_support

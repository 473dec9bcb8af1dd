#pragma once

#include "support/command_output.h"
#include "support/server_loss_sweep.h"

#include "platform/chart/chart_output.h"
#include "platform/ui/dialogs.h"

#include <QObject>
#include <QPointer>
#include <QTemporaryDir>
#include <vector>

class QWidget;

namespace testing_support {

// Whether a command, by its name (the path of menu titles to it), prints,
// previews, exports or saves into a file: not an import, not a plain save
// into the database.
bool producesOutput(const QString &commandName);

// Captures what a window would produce, as a user pressing each of its
// print, export and file-save commands would get it, and answers the boxes
// and dialogs of the steps taken between captures. While it lives it is the
// dialog service (the one before is put back at its end) and records every
// chart printed instead of printing it.
//
// In a capture every box is answered yes or OK and its text kept; a save
// dialog keeps the name it proposes, in a folder of its own; an open dialog
// is cancelled; an input box keeps its preset value; a window of the
// program shown modally is read (its caption, its boxes' texts, its rows)
// and accepted as shown through its 确定, 预览, 打印 or 导出 button, one
// window deep; a Qt dialog (printing) is cancelled. Previews are read as
// they come up. Everything a command opened is closed before the next, and
// a panel or page it showed in the window is put away again (the print
// commands on a panel it showed are captured first, as its own).
//
// Between captures boxes are answered as a user going on would (yes, OK),
// file and input dialogs are cancelled and modal windows closed unused.
class OutputCapture final : public platform::DialogService {
public:
    OutputCapture();
    ~OutputCapture() override;
    OutputCapture(const OutputCapture &) = delete;
    OutputCapture &operator=(const OutputCapture &) = delete;

    WindowCapture capture(QWidget *window);

    // The texts of the boxes shown since the last call (between captures).
    QStringList takeBoxes() { return std::exchange(m_boxes, {}); }
    // What the boxes shown since beginWrite() explained under their text.
    const QStringList &explanationsSinceWrite() const { return m_explanations; }

    // While a read is taken between captures (till endRead): a window of the
    // program that it runs modally is accepted, with `search` typed into it
    // when not empty, and an input box is answered with `search`.
    void beginRead(const QString &search)
    {
        m_reading = true;
        m_search = search;
    }
    void endRead()
    {
        m_reading = false;
        m_writing = false;
        m_search.clear();
    }
    // The same for a write (till endRead): a window it runs is saved as
    // shown, through its 确定, else its 确认 or 保存.
    void beginWrite()
    {
        beginRead(QString());
        m_writing = true;
        m_explanations.clear();
    }
    // While a choice is made through a window of the program run modally
    // (a department picker): the row between the first and the last of its
    // list or tree is clicked and the window accepted.
    void beginChoice() { m_choosing = true; }
    void endChoice() { m_choosing = false; }

    std::optional<QString> input(const platform::InputRequest &request) override;
    QString chooseFile(const platform::FileRequest &request) override;

protected:
    platform::DialogButton showMessage(const platform::MessageRequest &request) override;
    int showModal(QDialog &dialog) override;

private:
    // Sees each window come up (a preview, a window a command opens).
    class ShowWatcher final : public QObject {
    public:
        explicit ShowWatcher(OutputCapture &capture) : m_capture(capture) {}
        bool eventFilter(QObject *watched, QEvent *event) override;

    private:
        OutputCapture &m_capture;
    };
    void shown(QWidget *widget);

    struct Opened {
        QPointer<QWidget> window;
        CommandOutput read;
    };
    CommandOutput press(QWidget *window, const WindowCommand &command);
    int acceptForTheRead(QDialog &dialog);
    int chooseARow(QDialog &dialog);
    void readOpened(Opened &opened) const;

    platform::DialogService *m_previous = nullptr;
    platform::RecordingChartPrinter m_charts;
    QTemporaryDir m_files;
    int m_folderNumber = 0;
    QPointer<QWidget> m_window;        // the window being captured
    CommandOutput *m_output = nullptr; // the command being captured
    QStringList m_folders;             // the folders its save dialogs gave
    std::vector<Opened> m_opened;      // the windows it brought up
    QDialog *m_modal = nullptr;        // the one it runs modally
    int m_modalDepth = 0;
    QStringList m_boxes;
    bool m_reading = false;
    bool m_writing = false;
    QStringList m_explanations;
    bool m_choosing = false;
    QString m_search;
    ShowWatcher m_watcher{*this};
};

} // namespace testing_support

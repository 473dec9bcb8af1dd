#pragma once

#include "platform/outcome.h"

#include <QDialog>

#include <functional>
#include <initializer_list>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace platform {
class DateMaskEdit;
}

// What the two training editors share: the heading, the dates, the content,
// the trainer and the result, the buttons, the save that checks the texts and
// tells its outcome, and the close that reports whether anything was saved.
class TrainEditorDialog : public QDialog {
    Q_OBJECT
public:
    QLabel *LblTitle = nullptr;
    QLineEdit *edtTrainTitle = nullptr;
    platform::DateMaskEdit *medtBeginDate = nullptr;
    platform::DateMaskEdit *medtEndDate = nullptr;
    QPlainTextEdit *memTrainContent = nullptr;
    QLineEdit *edtTrainer = nullptr;
    QPlainTextEdit *memResult = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnClose = nullptr;

    // Accepted when something was saved, rejected otherwise.
    void btnCloseClick();
    void reject() override; // Escape and the close box close as the close button does

protected:
    TrainEditorDialog(const QString &heading, QWidget *parent);

    // Runs once, guarded, when the window is first shown.
    virtual void firstShown() = 0;

    // The form's parts, placed in the grid in the order of the tab chain.
    void addCaption(const QString &text, int row, int column, Qt::Alignment vertical = Qt::AlignVCenter);
    QLineEdit *lineBox(const QString &name);
    QPlainTextEdit *memoBox(const QString &name);
    // The dates (row 1), the content (row 2) and the trainer (row 3, left).
    void addDatesContentTrainer();
    // The result below the trainer (row 4).
    void addResult(const QString &caption);
    // The grid into the window and the buttons, right-aligned, below it.
    void finishForm(std::initializer_list<QPushButton *> buttons);
    QPushButton *button(const QString &name, const QString &text);

    // The texts checked ("标题和培训内容不能为空！"), the save run and its
    // outcome told; true when saved.
    bool saveAndTell(const std::function<platform::Done()> &save);

    QGridLayout *m_grid = nullptr;

    void showEvent(QShowEvent *event) override;

private:
    QVBoxLayout *m_outer = nullptr;
    bool m_saved = false;
    bool m_shown = false;
};

#pragma once

#include "platform/outcome.h"

#include <QDialog>
#include <QList>
#include <QMetaObject>
#include <QString>

#include <functional>
#include <initializer_list>

class QCloseEvent;
class QHBoxLayout;
class QPushButton;
class QShowEvent;

namespace platform {
class CheckedDateEdit;
} // namespace platform

// A record editor that may only close once its question about unsaved
// changes allows it: the close button, the close box and Esc all ask
// FormClose, and a refused or failed save keeps the editor open.
// It also holds what the editors share around a save: the buttons 新增,
// 保存 and 关闭, the check of the required boxes, the question before
// unsaved changes are left and the pickers whose leaving is watched.
class AskingCloseDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
    ~AskingCloseDialog() override;

    QPushButton *BitBtn_New = nullptr;
    QPushButton *BitBtn_Save = nullptr;
    QPushButton *BitBtn_Close = nullptr;

    // True when the window may close (saved, discarded or unchanged).
    virtual bool FormClose() = 0;
    // Runs once, guarded, when the window is first shown.
    virtual void FormShow() = 0;
    virtual void BitBtn_NewClick() = 0;
    virtual bool BitBtn_SaveClick() = 0; // true when the row was saved
    // The close button's handler.
    void BitBtn_CloseClick();
    // A save was refused because another copy of the program had changed
    // or deleted the row (or the employee it names) since it was read: the
    // opener reads its list again once the editor has closed.
    bool refusedOverAnotherCopy() const { return m_refused; }

protected:
    struct RequiredText {
        QString text;
        QString emptyMessage;
    };

    // The buttons 新增, 保存 and 关闭 at the right of a row, wired to
    // their handlers; none of them is a default button.
    QHBoxLayout *makeButtonRow();
    // The first empty (or blank) text is told as an error and gives false.
    static bool requiredFilled(std::initializer_list<RequiredText> texts);
    // "是否保存修改的记录？" with Yes, No and Cancel: Yes gives what the save
    // gives, No discards and gives true, Cancel gives false.
    static bool askSaveOrDiscard(const std::function<bool()> &save, const std::function<void()> &discard);
    // "保存成功！" (caption "信息").
    static void tellSaved();
    // Notes a save's outcome for refusedOverAnotherCopy().
    void noteRefusal(const platform::Done &saved);
    // The handler runs whenever the focus leaves the picker.
    void watchLeaving(platform::CheckedDateEdit *picker, std::function<void()> handler);

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    struct LeaveWatch {
        platform::CheckedDateEdit *picker;
        std::function<void()> handler;
    };
    void focusChanged(QWidget *old, QWidget *now);

    QList<LeaveWatch> m_leaveWatches;
    QMetaObject::Connection m_focusWatch;
    bool m_closing = false;
    bool m_shown = false;
    bool m_refused = false;
};

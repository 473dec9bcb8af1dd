#pragma once

#include <QDialog>

class QCloseEvent;

// A record editor that may only close once its question about unsaved
// changes allows it: the close button, the close box and Esc all ask
// FormClose, and a refused or failed save keeps the editor open.
class AskingCloseDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    // True when the window may close (saved, discarded or unchanged).
    virtual bool FormClose() = 0;
    // The close button's handler.
    void BitBtn_CloseClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    bool m_closing = false;
};

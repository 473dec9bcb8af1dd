#include "hr_records/widgets/asking_close_dialog.h"

#include "platform/ui/guarded_slot.h"

#include <QCloseEvent>

void AskingCloseDialog::BitBtn_CloseClick()
{
    if (!FormClose())
        return;
    m_closing = true;
    done(QDialog::Rejected);
}

void AskingCloseDialog::reject()
{
    if (m_closing) {
        QDialog::reject();
        return;
    }
    RunGuarded([this] { BitBtn_CloseClick(); });
}

void AskingCloseDialog::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        QDialog::closeEvent(event);
        return;
    }
    event->ignore();
    RunGuarded([this] { BitBtn_CloseClick(); });
}

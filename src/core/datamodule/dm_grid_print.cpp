/*
 * Shows a statement's rows in the grid print window, through a layout and status class, as a modal
 * dialog, but only when the flag is 1.
 */
#include "core/datamodule/dm_hrms.h"
#include "core/layouts/frm_prit_db_grid.h"
#include "platform/ui/dialogs.h"

void TDMhrms::PreviewQueryGrid(const platform::SqlStatement &sql, const QString &caption, int flag, int status,
                               int layout)
{
    // Any other flag returns before a window is created.
    if (flag != 1)
        return;
    // The window lives on the stack, so it ends when runModal returns.
    TFMPritDBGrid window(*this);
    window.setStatement(sql);
    window.setLayoutNumber(layout);
    window.setStatusClass(status);
    window.setWindowTitle(caption);
    // Called after all the setters, so it sees the statement, layout, status and title.
    window.FormShow();
    platform::dialogs().runModal(window);
}

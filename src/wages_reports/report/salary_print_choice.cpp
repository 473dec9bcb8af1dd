/*
 * Picks one print's layout. The column offset always comes from the stored width, and the dialog's
 * values are used only when the setting asks for them and the dialog is confirmed.
 */
#include "wages_reports/report/salary_print_choice.h"

#include "wages_reports/report/salary_rep_settings.h"

namespace wages_reports {

SalaryPrintLayout choosePrintLayout(int storedItemWidth, const AskPrintSettings &ask)
{
    SalaryPrintLayout layout;
    layout.columnOffset = narrowColumnOffset(storedItemWidth);
    if (customPrintWanted() && ask)
        layout.dialog = ask();
    return layout;
}

} // namespace wages_reports

#pragma once

#include "core/text_print_preview.h"
#include "platform/chart/stat_chart.h"
#include "statistics_import/join_leave/fm_em_sat.h"
#include "statistics_import/statistics/widgets/stat_chart_pages.h"
#include "support/scripted_dialogs.h"
#include "support/text_print_lines.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QStringList>
#include <QToolButton>
#include <QTreeWidget>

namespace testing_support {

// What the window shows: the title and points of the first page's chart, the
// row of the table under the charts and the detail list (name and date).
inline QStringList joinLeaveShown(const TFmEmSat &window)
{
    const platform::StatChart *chart = window.PC_Main->chart(0);
    QStringList points;
    for (const platform::ChartPoint &p : chart->points())
        points << p.label + u'|' + QString::number(p.value);
    QStringList table;
    if (const QTreeWidgetItem *row = window.LV_Bottom->topLevelItem(0))
        for (int c = 0; c < window.LV_Bottom->columnCount(); ++c)
            table << window.LV_Bottom->headerItem()->text(c) + u'=' + row->text(c);
    QStringList listed;
    for (int i = 0; i < window.LV_Main->topLevelItemCount(); ++i)
        listed << window.LV_Main->topLevelItem(i)->text(0) + u'|' + window.LV_Main->topLevelItem(i)->text(7);
    return {chart->title(), points.join(u','), listed.join(u','), table.join(u',')};
}

// The lines of the text print just previewed (its rules and its maker's line
// left out), the preview then closed; nothing when none came up.
inline QStringList previewedLines()
{
    if (!FmLVDatePrint)
        return {};
    const QStringList lines = textPrintLines(FmLVDatePrint->REM_Date->toPlainText());
    delete FmLVDatePrint;
    return lines;
}

// What the window makes of what it shows, the first chart page shown: the
// question and proposed file name of "另存" (the picture saved into
// `folder`), the lines of "统计表(文本)" and of "明细列表(文本)", and the
// file name "明细列表导为Excel" proposes (the workbook written into
// `folder`) or the box it gives for an empty list.
inline QStringList joinLeaveOutputs(TFmEmSat &window, ScriptedDialogs &dialogs, const QString &folder)
{
    QStringList made;
    const auto seenFrom = [&](size_t first) {
        for (size_t i = first; i < dialogs.seen().size(); ++i)
            made << dialogs.seen()[i].text;
    };
    size_t first = dialogs.seen().size();
    dialogs.answer(platform::Yes).answerFile(folder + QStringLiteral("/chart.png"));
    window.TBtn_SavePict->click();
    seenFrom(first);

    delete FmLVDatePrint;
    window.MMN_Print_SatList->trigger();
    made << previewedLines();
    window.MMN_Print_List->trigger();
    made << previewedLines();

    first = dialogs.seen().size();
    if (window.LV_Main->topLevelItemCount() == 0)
        dialogs.answer(platform::Ok);
    else
        dialogs.answerFile(folder + QStringLiteral("/list.xlsx"));
    window.Excel1->trigger();
    seenFrom(first);
    return made;
}

} // namespace testing_support

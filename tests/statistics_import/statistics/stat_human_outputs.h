#pragma once

#include "core/text_print_preview.h"
#include "platform/chart/stat_chart.h"
#include "statistics_import/statistics/frm_stat_human.h"
#include "statistics_import/statistics/widgets/stat_chart_pages.h"
#include "support/scripted_dialogs.h"
#include "support/text_print_lines.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStringList>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <utility>

namespace testing_support {

// The chart shown: its title and its points, and the row of the table under
// it, its cells after the caption sorted (the engine decides their order).
inline QStringList shownCounts(const TFrmStatHuman &window)
{
    QStringList points;
    if (const platform::StatChart *chart = window.PC_Main->activeChart())
        for (const platform::ChartPoint &p : chart->points())
            points << p.label + u'|' + QString::number(p.value);
    std::sort(points.begin(), points.end());
    QStringList row;
    if (const QTreeWidgetItem *item = window.LV_Bottom->topLevelItem(0))
        for (int c = 0; c < window.LV_Bottom->columnCount(); ++c)
            row << item->text(c);
    if (!row.isEmpty())
        std::sort(row.begin() + 1, row.end());
    const platform::StatChart *chart = window.PC_Main->activeChart();
    return {chart ? chart->title() : QString(), points.join(u','), row.join(u',')};
}

// What the headcount statistics make of what the window shows: the question
// and proposed file name of "另存图片" (the picture saved into `folder`),
// the question of "打印图片" (answered no) and the text of "打印统计数据表":
// its title, then each row by its caption and its cells in sorted order (the
// engine decides the order of the counts).
inline QStringList statOutputs(TFrmStatHuman &window, ScriptedDialogs &dialogs, const QString &folder)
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

    first = dialogs.seen().size();
    dialogs.answer(platform::No);
    window.MMN_Chatr->trigger();
    seenFrom(first);

    delete FmLVDatePrint;
    window.MMN_List->trigger();
    if (FmLVDatePrint) {
        bool title = true;
        for (const QString &line : textPrintLines(FmLVDatePrint->REM_Date->toPlainText())) {
            QStringList words = line.split(u' ');
            if (!std::exchange(title, false))
                std::sort(words.begin() + 1, words.end());
            made << words.join(u' ');
        }
        delete FmLVDatePrint;
    }
    return made;
}

} // namespace testing_support

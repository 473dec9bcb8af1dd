#pragma once

// The statistics window as the tests drive it: opened over a date range, a
// department taken in the picker, a statistic chosen and run, and what the
// window shows and would print.
#include "core/layouts/widgets/grid_print_page.h"
#include "core/pickers/frm_dept_select.h"
#include "platform/report/grid_report.h"
#include "support/scripted_dialogs.h"
#include "wages_reports/wagestats/fm_generstatsear.h"

#include <QAbstractItemModel>
#include <QDateEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace wage_stats_window {

inline std::unique_ptr<TFmgenerstatsear> open(int kind, const QDate &begin, const QDate &end)
{
    auto w = std::make_unique<TFmgenerstatsear>();
    w->StatKind = kind;
    w->show();
    w->DTP_BeginDate->setDate(begin);
    w->DTP_EndDate->setDate(end);
    return w;
}

inline void pickDept(testing_support::ScriptedDialogs &dialogs, TFmgenerstatsear &w, const QString &name)
{
    dialogs.answerModal(QDialog::Accepted, [name](QDialog &d) {
        auto &picker = dynamic_cast<TFrmDeptSelect &>(d);
        const auto found = picker.tvDept->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty());
        picker.tvDept->setCurrentItem(found.first());
    });
    w.sbDeptClick();
}

inline void choose(TFmgenerstatsear &w, const QString &caption)
{
    const QList<QListWidgetItem *> found = w.LV_StatList->findItems(caption, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << caption.toStdString();
    w.LV_StatList->setCurrentItem(found.front());
}

inline void runStat(TFmgenerstatsear &w, const QString &caption)
{
    choose(w, caption);
    w.SpeedButton2Click();
}

// The grid's rows, cells joined by "|", in the order shown.
inline QStringList grid(const TFmgenerstatsear &w)
{
    QStringList out;
    const QAbstractItemModel *m = w.DB_Main->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->data(m->index(r, c)).toString();
        out << cells.join(u'|');
    }
    return out;
}

// Everything of the statistic shown, a line each: the grid's rows, its
// column captions and widths, the title memo, and the report a print takes
// (its title, columns and rows).
inline QStringList shown(const TFmgenerstatsear &w)
{
    QStringList out = grid(w);
    const QAbstractItemModel *m = w.DB_Main->model();
    for (int c = 0; c < m->columnCount(); ++c)
        out << QStringLiteral("列 %1 %2").arg(m->headerData(c, Qt::Horizontal).toString()).arg(w.DB_Main->columnWidth(c));
    out << QStringLiteral("标题 ") + w.PrintPage->Mm_PrSetCapt->toPlainText();
    const platform::GridReportSpec spec = w.printReport();
    out << QStringLiteral("打印标题 ") + QStringList({spec.title.left, spec.title.center, spec.title.right}).join(u'|');
    for (const platform::GridColumn &column : spec.columns)
        out << QStringLiteral("打印列 %1 %2 %3 %4").arg(column.caption, column.field).arg(column.width).arg(column.mask);
    for (int r = 0; r < spec.data.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < spec.data.fields().size(); ++c)
            cells << spec.data.value(r, c).toString();
        out << QStringLiteral("打印行 ") + cells.join(u'|');
    }
    return out;
}

} // namespace wage_stats_window

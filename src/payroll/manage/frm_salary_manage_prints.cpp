// The payroll window's prints and exports: the salary report form's sheets,
// slips and workbooks, the fixed-width text prints, the user's export
// templates and the print of the list as shown.
#include "payroll/manage/frm_salary_manage.h"

#include "core/datamodule/dm_hrms.h"
#include "core/layouts/grid_print_report.h"
#include "core/text_print_preview.h"
#include "payroll/formats/frm_salary_date_format.h"
#include "payroll/formats/salary_format_store.h"
#include "payroll/manage/salary_export_path.h"
#include "payroll/options/salary_print_settings.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "platform/spreadsheet/spreadsheet_names.h"
#include "platform/text/date_text.h"
#include "platform/text/file_name_text.h"
#include "platform/text/gbk.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/ui/window_front.h"

#include <QAction>
#include <QDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTreeWidget>
#include <algorithm>

namespace {

// Caption given to the report module window whenever printReport or exportWorkbook opens it by
// class name instead of building the form here.
const QString kReportCaption = QStringLiteral("报表");

// The list's captions and rows as texts.
void listTexts(const QTreeWidget *list, QStringList &captions, QList<QStringList> &rows)
{
    // The column count is read once, so every row list has one text per caption, indexed alike.
    // Only top-level items are read, and both lists are appended to rather than cleared.
    const int columns = list->columnCount();
    for (int c = 0; c < columns; ++c)
        captions << list->headerItem()->text(c);
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row << list->topLevelItem(r)->text(c);
        rows << row;
    }
}

} // namespace

// Fills every field only while a month is listed. Otherwise only the user is set and month, batch,
// suit and department stay empty.
SalaryReportMonth TFrmSalaryManage::ReportMonth() const
{
    SalaryReportMonth m;
    m.user = CurrentUser;
    if (!m_listed.isShown())
        return m;
    const payroll::ListedSalaryMonth &listed = *m_listed;
    // Each part is trimmed before joining, so a year box text with a trailing space still gives a
    // plain "year-month" text.
    m.month = listed.year.trimmed() + QLatin1Char('-') + listed.monthText.trimmed();
    m.batch = QString::number(listed.batchNo);
    m.suit = QString::number(listed.suitNo);
    m.deptName = listed.deptName.trimmed();
    m.deptCode = listed.deptCode.trimmed();
    return m;
}

// --- the report form's prints

void TFrmSalaryManage::printReport(const QString &operation, const std::function<void(SalaryReportForm &)> &print,
                                   bool parentIsThis, const ModuleArgs &extra)
{
    // The busy check runs before the listed check, so an open report is reported even when no
    // month is listed.
    if (FmSalaryRep && FmSalaryRep->ReportBusy()) {
        platform::notice(QStringLiteral("错误！"), QStringLiteral("您必须先关闭其它的报表后才能打开本报表!"),
                         platform::DialogIcon::Error);
        return;
    }
    if (!m_listed.isShown())
        return;
    // An idle form is dropped, not released: its own print releases it.
    FmSalaryRep = nullptr;
    // With no form class registered, the module window does the work itself, driven by the
    // Operation name and the extra arguments. The print callback is never run on this path.
    if (!IsSalaryReportFormRegistered()) {
        ModuleArgs args = SalaryReportMonthArgs(ReportMonth());
        args.insert(QStringLiteral("Operation"), operation);
        args.insert(extra);
        ShowModuleWindow(QStringLiteral("TFmSalaryRep"), kReportCaption, ShowMode::ModalNew, args);
        return;
    }
    // A fresh form is made for every print. A null result ends the call quietly.
    FmSalaryRep = MakeSalaryReportForm();
    if (!FmSalaryRep)
        return;
    // Qt::Window keeps the form a separate top-level window while this window becomes its Qt
    // parent, so it is destroyed with this window.
    if (parentIsThis)
        FmSalaryRep->setParent(this, FmSalaryRep->windowFlags() | Qt::Window);
    // The callback holds the month captured at click time, so later changes to the selectors do
    // not reach this print.
    print(*FmSalaryRep);
}

void TFrmSalaryManage::MMN_PrintSalarySheetClick()
{
    // The month is read before printReport runs and copied into the callback, so both the module
    // path and the form path see the same values.
    const SalaryReportMonth m = ReportMonth();
    printReport(QStringLiteral("PrintSalarySheet"), [m](SalaryReportForm &form) { form.PrintSalarySheet(m); }, false);
}

void TFrmSalaryManage::MMN_PrintPaySlipsClick()
{
    const SalaryReportMonth m = ReportMonth();
    // Pay slips are the only print here that passes true, so only their form gets this window as
    // parent.
    printReport(QStringLiteral("PrintPaySlips"), [m](SalaryReportForm &form) { form.PrintPaySlips(m); }, true);
}

void TFrmSalaryManage::MMN_PrintPaySignBankClick()
{
    const SalaryReportMonth m = ReportMonth();
    // Kind 0 goes both into the callback and into the module arguments, so either path prints the
    // same sign sheet.
    printReport(QStringLiteral("PrintPaySignSheet"), [m](SalaryReportForm &form) { form.PrintPaySignSheet(m, 0); },
                false, {{QStringLiteral("Kind"), 0}});
}

void TFrmSalaryManage::MMN_PrintPaySignDeptClick()
{
    const SalaryReportMonth m = ReportMonth();
    // Same as the bank sheet above, but with Kind 1.
    printReport(QStringLiteral("PrintPaySignSheet"), [m](SalaryReportForm &form) { form.PrintPaySignSheet(m, 1); },
                false, {{QStringLiteral("Kind"), 1}});
}

// --- workbooks

QString TFrmSalaryManage::AskExportFileName(const QString &filter, const QString &proposedName)
{
    // The dialog starts at the remembered path's folder with the proposed name appended. With
    // nothing remembered, it starts from the bare name.
    const QString remembered = payroll::salaryExportPath();
    const QString name = platform::fileNameFromTitle(proposedName);
    platform::FileRequest request;
    request.kind = platform::FileRequest::Save;
    request.filter = filter;
    request.directory =
        remembered.trimmed().isEmpty() ? name : QFileInfo(remembered).absolutePath() + QLatin1Char('/') + name;
    const QString chosen = platform::dialogs().chooseFile(request);
    // Whatever the dialog returns is stored, trimmed, so an empty result also replaces the
    // remembered path for the next export.
    payroll::setSalaryExportPath(chosen.trimmed());
    return chosen;
}

// mode is passed on untouched. The Excel print items pass 1 and the export items pass 0.
void TFrmSalaryManage::exportWorkbook(bool paySlips, int mode)
{
    if (!m_listed.isShown())
        return;
    const SalaryReportMonth m = ReportMonth();
    // The name proposed is the department, then the month, then 工资条 for slips or 工资单 for the
    // sheet.
    const QString proposed =
        QString(m.deptName + m.month + (paySlips ? QStringLiteral("工资条") : QStringLiteral("工资单"))).trimmed();
    const QString chosen = AskExportFileName(platform::workbookSaveFilter(), proposed).trimmed();
    if (chosen.isEmpty())
        return;
    // The path is split into a folder ending in a slash and a name with the workbook suffix
    // removed. For example, a choice of /d/x.xlsx gives the folder "/d/".
    const QFileInfo info(chosen);
    const QString folder = info.path() + QLatin1Char('/');
    const QString name = platform::withoutWorkbookSuffix(info.fileName());
    if (!IsSalaryReportFormRegistered()) {
        ModuleArgs args = SalaryReportMonthArgs(m);
        args.insert(QStringLiteral("Operation"),
                    paySlips ? QStringLiteral("ExportPaySlipsToExcel") : QStringLiteral("ExportSalarySheetToExcel"));
        args.insert(QStringLiteral("FileName"), name);
        args.insert(QStringLiteral("Folder"), folder);
        args.insert(QStringLiteral("Mode"), mode);
        ShowModuleWindow(QStringLiteral("TFmSalaryRep"), kReportCaption, ShowMode::ModalNew, args);
        return;
    }
    // Unlike printReport, a form held from earlier is reused here. A fresh form gets this window
    // as parent only for the sheet; a fresh pay-slip form stays unparented.
    if (!FmSalaryRep) {
        FmSalaryRep = MakeSalaryReportForm();
        if (!FmSalaryRep)
            return;
        if (!paySlips)
            FmSalaryRep->setParent(this, FmSalaryRep->windowFlags() | Qt::Window);
    }
    if (paySlips)
        FmSalaryRep->ExportPaySlipsToExcel(m, name, folder, mode);
    else
        FmSalaryRep->ExportSalarySheetToExcel(m, name, folder, mode);
}

void TFrmSalaryManage::MMN_PrintSalarySheetExcelClick() { exportWorkbook(false, 1); }
void TFrmSalaryManage::MMN_PrintPaySlipsExcelClick() { exportWorkbook(true, 1); }
void TFrmSalaryManage::MMN_ExportSalarySheetClick() { exportWorkbook(false, 0); }
void TFrmSalaryManage::MMN_ExportPaySlipsClick() { exportWorkbook(true, 0); }

// --- text prints

void TFrmSalaryManage::printSalaryText(payroll::SalaryTextKind kind)
{
    // The check happens before anything is built, so an empty list never opens a preview.
    const int rows = LVSalaryTable->topLevelItemCount();
    if (rows == 0 || !m_listed.isShown()) {
        platform::notice(QStringLiteral("提醒"), QStringLiteral("没有工资数据可导出，请先察看工资！"));
        return;
    }
    const payroll::ListedSalaryMonth &listed = *m_listed;
    // When the listed name is empty, the title falls back to 全体人员. The set name is followed by the
    // 套帐 marker.
    const QString month = (listed.listedName().isEmpty() ? QStringLiteral("全体人员") : listed.listedName()) + listed.year
                          + QStringLiteral("年") + listed.monthText + QStringLiteral("月") + listed.suitName
                          + QStringLiteral("(套帐) ");
    // The count is one less than the rows the list holds, so a list of 11 rows reads "共计10 条记录".
    const QString count = QStringLiteral("  共计") + QString::number(rows - 1) + QStringLiteral(" 条记录");
    const QString title = month + QStringLiteral("工资") + count;
    // Both texts print the same title; the pay slips go by a name of their
    // own, so that saving one does not propose the other's file.
    const QString name =
        kind == payroll::SalaryTextKind::PaySlips ? month + QStringLiteral("工资条") + count : title;
    // The preview is created under the chosen name. The text is then written into its REM_Date
    // editor before it is brought to the front.
    TFmLVDatePrint *preview = TFmLVDatePrint::forPrint(this, name);
    const SalaryReportMonth m = ReportMonth();
    writeSalaryText(kind, LVSalaryTable, preview->REM_Date, title, platform::shortDateText(platform::Clock::today()),
                    CurrentUser, m.batch, m.suit);
    platform::showInFront(preview, this);
}

void TFrmSalaryManage::MMN_PrintSalarySheetTextClick() { printSalaryText(payroll::SalaryTextKind::SalarySheet); }
void TFrmSalaryManage::MMN_PrintPaySlipsTextClick() { printSalaryText(payroll::SalaryTextKind::PaySlips); }

// Entry point for callers with their own list and editor. It fixes the kind to the salary sheet.
void TFrmSalaryManage::PrintSalarySheetText(QTreeWidget *list, QPlainTextEdit *editor, const QString &title,
                                            const QString &date, const QString &user, const QString &batch,
                                            const QString &suit)
{
    writeSalaryText(payroll::SalaryTextKind::SalarySheet, list, editor, title, date, user, batch, suit);
}

// Entry point for callers with their own list and editor. It fixes the kind to pay slips.
void TFrmSalaryManage::PrintPaySlipsText(QTreeWidget *list, QPlainTextEdit *editor, const QString &title,
                                         const QString &date, const QString &user, const QString &batch,
                                         const QString &suit)
{
    writeSalaryText(payroll::SalaryTextKind::PaySlips, list, editor, title, date, user, batch, suit);
}

// The text layout comes from the custom-print setting, which is "1" when the key is absent. "1"
// asks for columns, "0" prints without asking, and any other value leaves the editor untouched.
void TFrmSalaryManage::writeSalaryText(payroll::SalaryTextKind kind, QTreeWidget *list, QPlainTextEdit *editor,
                                       const QString &title, const QString &date, const QString &user,
                                       const QString &batch, const QString &suit)
{
    using platform::Registry;
    const QString &customPrint = payroll::print_setting::CustomPrint;
    QString mode = Registry::contains(customPrint) ? Registry::value(customPrint) : QStringLiteral("1");
    payroll::SalaryTextPrint print;
    listTexts(list, print.captions, print.rows);
    print.title = title;
    print.date = date;
    print.user = user;
    if (mode == QStringLiteral("1")) {
        // The column dialog lists the employee columns and the month's items,
        // ticked; its row r stands for list column r + 2.
        const payroll::SalaryMonth month{batch.toInt(), suit.toInt(), ReportMonth().month};
        const ModuleArgs args{{QStringLiteral("LayoutMode"), 0},
                              {QStringLiteral("ItemSql"), QVariant::fromValue(month)}};
        QPointer<QWidget> window(
            CreateModuleWindow(QStringLiteral("TFmSalaryPrintSet"), QStringLiteral("工资打印项目设置"), args));
        // The QPointer becomes null if the window deletes itself during the run. The guard then
        // deletes nothing, and otherwise it frees the window on every exit.
        const auto release = qScopeGuard([&window] { delete window.data(); });
        auto *dialog = qobject_cast<QDialog *>(window.data());
        // A rejected dialog, or a window that is not a QDialog, falls back to mode "0". In that
        // case print.columns stays empty.
        if (dialog && platform::dialogs().runModal(*dialog) == QDialog::Accepted) {
            print.columns = {0, 1};
            // Columns 0 and 1 are always kept. Ticked rows whose column would lie past the list
            // are skipped. For example, with six columns, ticks on rows 0, 3 and 4 give columns 0,
            // 1, 2 and 5.
            if (const QTreeWidget *rows = dialog->findChild<QTreeWidget *>(QStringLiteral("LV_Main")))
                for (int r = 0; r < rows->topLevelItemCount(); ++r)
                    if (rows->topLevelItem(r)->checkState(0) == Qt::Checked && r + 2 < list->columnCount())
                        print.columns << r + 2;
        } else {
            mode = QStringLiteral("0");
        }
    }
    if (mode != QStringLiteral("1") && mode != QStringLiteral("0"))
        return;

    bool ok = false;
    // The font size must parse as a positive number. A missing, blank, zero or negative value
    // falls back to 8.
    int fontSize = Registry::value(QStringLiteral("prtxtfs")).trimmed().toInt(&ok);
    if (!ok || fontSize <= 0)
        fontSize = 8;
    // Repaints are held off while the font and the whole text change, then turned back on. That
    // way the editor redraws once.
    editor->setUpdatesEnabled(false);
    editor->setFont(TFmLVDatePrint::tableFont(fontSize));
    editor->setPlainText(payroll::salaryTextLines(kind, print).join(u'\n'));
    editor->setUpdatesEnabled(true);
}

// --- export templates

void TFrmSalaryManage::LoadTemplateMenu()
{
    // The previous template actions are deleted first, so reloading never doubles the menu.
    for (QAction *action : std::as_const(TemplateActions))
        delete action;
    TemplateActions.clear();
    QStringList names;
    try {
        // On a database error the menu keeps no template items, because the old ones are already
        // gone.
        names = payroll::salaryFormatNames(DMhrms->ADOConnectionHrms);
    } catch (const platform::DbError &) {
        showAccessError();
        return;
    }
    // Names are ordered by GBK comparison of their trimmed text. The stable sort keeps equal names
    // in the order they were loaded.
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return platform::gbkLessThan(a.trimmed(), b.trimmed());
    });
    const QList<QAction *> items = MenuExport->actions();
    const qsizetype bankAt = items.indexOf(MenuBankFiles->menuAction());
    // Templates go right after the bank-files submenu. If that submenu is missing or last, the
    // anchor is null and they are appended at the end.
    QAction *before = bankAt >= 0 && bankAt + 1 < items.size() ? items.at(bankAt + 1) : nullptr;
    for (const QString &name : std::as_const(names)) {
        // Each template is inserted before the same anchor, so the sorted order holds. A '&' is
        // doubled so it shows as text instead of marking a shortcut.
        auto *action = new QAction(QString(name.trimmed()).replace(u'&', QStringLiteral("&&")), MenuExport);
        action->setData(name);
        MenuExport->insertAction(before, action);
        // The slot captures the untrimmed name. TemplateMenuClick trims it before exporting.
        connect(action, &QAction::triggered, this, GuardedSlot(this, [this, name] { TemplateMenuClick(name); }));
        TemplateActions << action;
    }
}

// Exports only when a month is listed and the user answers Yes.
void TFrmSalaryManage::TemplateMenuClick(const QString &templateName)
{
    if (!m_listed.isShown())
        return;
    if (platform::ask(QStringLiteral("提示"), QStringLiteral("您真的要按自定义格式导出工资数据?确定"),
                      platform::DialogIcon::Question, platform::Yes | platform::No)
        == platform::Yes)
        ExportByTemplate(templateName.trimmed());
}

// The template's content is looked up by name. A database error shows the access error, and a
// missing template or no listed month ends the call silently.
void TFrmSalaryManage::ExportByTemplate(const QString &templateName)
{
    std::optional<QString> content;
    try {
        content = payroll::findSalaryFormatContent(DMhrms->ADOConnectionHrms, templateName);
    } catch (const platform::DbError &) {
        showAccessError();
        return;
    }
    if (!content || !m_listed.isShown())
        return;
    // The title reads as the listed name, then the year with 年, then the month with 月 工资.
    const QString title = m_listed->listedName() + QLatin1Char(' ') + m_listed->year + QStringLiteral(" 年 ")
                          + m_listed->monthText + QStringLiteral(" 月 工资");
    try {
        TFrmSalaryDateFormat::RunExport(this, *content, title, LVSalaryTable);
    } catch (const std::exception &) {
        platform::ask(QStringLiteral("错误!"), QStringLiteral("访问数据库出错!"), platform::DialogIcon::Error,
                      platform::Ok | platform::Cancel);
    }
}

// --- the list as shown

platform::GridReportSpec TFrmSalaryManage::ShownListReport()
{
    // Each print turns the page: the first is landscape.
    m_shownListPage.orientation = m_shownListPage.orientation == platform::Orientation::Portrait
                                      ? platform::Orientation::Landscape
                                      : platform::Orientation::Portrait;
    // The page setup is read after the toggle above, so the spec carries the new orientation.
    platform::GridReportSpec spec;
    spec.reportTitle = windowTitle();
    spec.setup = m_shownListPage;
    spec.rowNumberCaption.clear();
    spec.stretchColumns = true;
    const SalaryReportMonth m = ReportMonth();
    // With no month listed, both the name and m.month are empty. The header then holds only the
    // signature line.
    spec.pageHeader.center = (m_listed.isShown() ? m_listed->listedName() : QString()) + m.month + QLatin1Char('\n')
                             + QStringLiteral("签字 人事：        财务：        领导：");
    // The footer names today's date as yyyy-MM-dd and the current user, with the page fields on
    // the right.
    spec.pageFooter.center = QStringLiteral("制表日期：") + platform::Clock::today().toString(QStringLiteral("yyyy-MM-dd"))
                             + QStringLiteral(" 制表人：") + CurrentUser;
    spec.pageFooter.right = grid_print::PageFields;
    spec.headerFont = platform::ReportFont{platform::FontFace::Song, 12};

    QStringList fields;
    QList<int> shown;
    const QHeaderView *header = LVSalaryTable->header();
    // Columns are walked in visual order, so the print follows the user's dragged order. Hidden
    // columns and invalid logical indexes are skipped.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (column < 0 || LVSalaryTable->isColumnHidden(column))
            continue;
        shown << column;
        // Fields are named after the logical column. For example, logical column 4 shown first
        // yields "c4" as the first field.
        const QString field = QStringLiteral("c") + QString::number(column);
        fields << field;
        // Amounts stand to the right, as the list shows them.
        const QTreeWidgetItem *captions = LVSalaryTable->headerItem();
        // Only the horizontal alignment bits are kept. A header with none of them prints
        // left-aligned.
        const Qt::Alignment aligned = Qt::Alignment(captions->textAlignment(column)) & Qt::AlignHorizontal_Mask;
        spec.columns.push_back({captions->text(column), double(LVSalaryTable->columnWidth(column)), field,
                                aligned ? aligned : Qt::AlignLeft, QString()});
    }
    // Cells are taken in the same order as the shown columns, so each row matches the fields by
    // position.
    std::vector<QVariantList> rows;
    for (int r = 0; r < LVSalaryTable->topLevelItemCount(); ++r) {
        QVariantList row;
        for (const int column : std::as_const(shown))
            row << LVSalaryTable->topLevelItem(r)->text(column);
        rows.push_back(row);
    }
    spec.data = platform::DataSet(fields, rows);
    return spec;
}

// Each call builds a new spec and so flips the page orientation once.
void TFrmSalaryManage::PrintShownList() { platform::previewGridReport({ShownListReport()}, this); }

#pragma once

#include "payroll/month/salary_month.h"
#include "payroll/month/salary_month_view.h"

#include <QDate>
#include <QString>

namespace platform {
class Database;
}

// The salary sheet and the pay slips of a month written into a new workbook
// and saved, as the report form's two exports do it. Nothing here shows a
// dialog: the result says what the window tells.
namespace wages_reports {

// The employees of a workbook: those with a row of the month in the
// department's subtree, in the report form's order (TFmSalaryRep.OrderField).
struct SalaryWorkbookSource {
    payroll::SalaryMonth month;
    QString deptCode;
    QString orderField = QStringLiteral("sEmplyNo");
};

struct SalaryWorkbookRequest {
    SalaryWorkbookSource source;
    QString fileName; // without folder and suffix: the title in A1 and the document's
    // The salary sheet's alone.
    QString userName;
    QString sheetNo;
    QDate today;
    QString numberMask = QStringLiteral("0.00"); // SalaryNumberMask
    payroll::ListEmColumns employeeColumns;      // SalaryListEmCols
};

enum class SalaryWorkbookKind { PaySlips, SalarySheet };

// What an export came to, in the order the window tells it.
struct SalaryWorkbookExport {
    // Filling stopped at a database or writer error, or the month has no
    // items: "创建Excel报表失败！" comes first.
    bool fillFailed = false;
    // The full name of the saved workbook; empty when nothing was saved.
    QString savedFile;
    // Why saving failed (the file is named); empty when it did not fail.
    QString saveFailure;
};

// Folder (ending in a separator) + name + ".xlsx".
QString salaryWorkbookFileName(const QString &folder, const QString &fileName);

// Fills the workbook of the kind and saves it under salaryWorkbookFileName.
// Pay slips are saved also after a failed filling, with what was written; a
// failed salary sheet is not saved. A failed save leaves an older file of
// that name as it was.
SalaryWorkbookExport exportSalaryWorkbook(platform::Database &db, SalaryWorkbookKind kind,
                                          const SalaryWorkbookRequest &request, const QString &folder);

// The texts the window shows.
QString workbookFailedText(); // "创建Excel报表失败！"
QString workbookSavedText(const QString &fullName); // "数据已经写入" + the full name

} // namespace wages_reports

#pragma once

#include "platform/outcome.h"
#include "platform/report/report_data.h"
#include "platform/report/report_model.h"
#include "wages_reports/report/salary_report_data.h"

#include <QDate>
#include <QString>
#include <optional>

namespace platform {
class Database;
}

// The pay sign-off sheets (工资发放签领单): one row per employee with the net
// pay and empty cells for the signature and the date of receipt, A4
// portrait. Kind 0 (QuickRep_Pay) shows the ID card and the bank account,
// kind 1 (QuickRep_Pay2) the department and the post. The values of the rows
// and the total print in one size over the sheet: the designed one, or the
// largest below it at which each of them fits its cell.
namespace wages_reports {

enum class PaySignKind { Bank = 0, Dept = 1 };

// The kind of a number handed over; nothing for any other number.
std::optional<PaySignKind> paySignKindOf(int kind);

struct PaySignSheetRequest {
    PaySignKind kind = PaySignKind::Bank;
    QString month; // "yyyy-mm"
    QString deptName;
    QString userName;
    QString sheetNo;
    QDate today;
    QString numberMask = QStringLiteral("0.00"); // SalaryNumberMask
};

// DeptName + yyyy + "年" + mm + "月 工资发放签领单", with "(附银行卡号)" for kind 0:
// the sheet's title and the preview's caption.
QString paySignSheetTitle(PaySignKind kind, const QString &deptName, const QString &month);

// The sheet laid out for the request; its data set is "AQMaster".
platform::Report layoutPaySignSheet(const PaySignSheetRequest &request);

// Every employee column and the net pay "ftotal" of each employee with a row
// of the month in the department's subtree, whatever the status, in the
// print's order. Throws platform::DbError when the engine refuses.
platform::DataSet loadPaySignSheetRows(platform::Database &db, const SalaryReportSource &source);

// The sheet and its rows, ready for the preview. Throws platform::DbError.
PreparedSalaryReport preparePaySignSheet(platform::Database &db, const PaySignSheetRequest &request,
                                         const SalaryReportSource &source);

} // namespace wages_reports

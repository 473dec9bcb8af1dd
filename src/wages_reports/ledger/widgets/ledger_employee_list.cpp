/*
 * Fills an employee tree list from a database statement and tints list rows by position. The
 * loader's database failure is handled before anything on screen changes, and the new rows are
 * built while painting is paused.
 */
#include "wages_reports/ledger/widgets/ledger_employee_list.h"

#include "core/datamodule/dm_hrms.h"
#include "core/datamodule/list_images.h"
#include "platform/ui/dialogs.h"
#include "wages_reports/ledger/salary_ledger.h"

#include <QLabel>
#include <QPalette>
#include <QTreeWidget>

namespace ledger {

namespace {

constexpr int ImageMan = 2;
constexpr int ImageWoman = 3;
constexpr int ImageNoDepartment = 46;

} // namespace

// Rows are rebuilt from scratch and keep the loader's order. A database error shows the
// access-error box and returns nothing, leaving the list and the count panel as they were. An
// empty result clears the list, shows "0 人" and returns 0.
std::optional<int> fillEmployeeList(QTreeWidget *list, QLabel *countPanel, const platform::SqlStatement &statement,
                                    EmployeeListColumn third, EmployeeListChecks checks)
{
    std::vector<LedgerEmployee> employees;
    try {
        employees = loadEmployees(DMhrms->ADOConnectionHrms, statement);
    } catch (const platform::DbError &) {
        platform::databaseErrorBox(DbMessages::AccessError);
        return std::nullopt;
    }
    if (countPanel)
        countPanel->setText(QString::number(employees.size()) + QStringLiteral(" 人"));
    // Painting is paused so that a long list is drawn once, after all rows exist.
    list->setUpdatesEnabled(false);
    list->clear();
    for (const LedgerEmployee &e : employees) {
        auto *item = new QTreeWidgetItem(list);
        if (checks == EmployeeListChecks::Ticked)
            item->setCheckState(0, Qt::Checked);
        // The checks run in order, so the last match wins: a woman whose trimmed department is
        // "未分部门" gets ImageNoDepartment, not ImageWoman.
        int image = ImageMan;
        if (e.Sex == QStringLiteral("女"))
            image = ImageWoman;
        if (e.Dept.trimmed() == QStringLiteral("未分部门"))
            image = ImageNoDepartment;
        setListImage(item, 0, image);
        item->setData(0, Qt::UserRole, e.EmplyId);
        item->setText(0, e.EmplyNo);
        item->setText(1, e.Name);
        setListImage(item, 1, employeeStatusImage(e.Flag));
        item->setText(2, third == EmployeeListColumn::Department ? e.Dept : e.Title);
    }
    list->setUpdatesEnabled(true);
    return int(employees.size());
}

// `odd` goes to the palette's AlternateBase. `even` replaces Base only when it is a valid colour,
// so the default argument keeps the list's own background.
void tintListRows(QTreeWidget *list, const QColor &odd, const QColor &even)
{
    QPalette palette = list->palette();
    if (even.isValid())
        palette.setColor(QPalette::Base, even);
    palette.setColor(QPalette::AlternateBase, odd);
    list->setPalette(palette);
    list->setAlternatingRowColors(true);
}

} // namespace ledger

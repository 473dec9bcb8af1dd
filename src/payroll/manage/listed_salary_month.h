#pragma once

#include "payroll/month/salary_month.h"
#include "payroll/month/salary_month_view.h"
#include "platform/text/search_title.h"

#include <QList>
#include <QString>

namespace payroll {

// The salary month whose rows the payroll window lists: what its prints,
// exports, entries, imports, tools and deletes act on and name, whatever the
// selectors have been turned to since.
struct ListedSalaryMonth {
    QString deptCode;
    QString deptName;
    QString year;      // as the year box showed it
    QString monthText; // two digits
    int suitNo = 0;
    int batchNo = 0;
    QString suitName;
    // What a search of the month looked for (查找): its rows are of every
    // department, so its lists name the search, not the department.
    QString searched;
    bool search = false;
    QString typed; // the search's text as typed, which a read again looks for
    // Every set and batch the month holds for the department: the sums over
    // all of them beside the tree.
    QList<MonthSuitEntry> monthEntries;

    QString date() const { return year + QLatin1Char('-') + monthText; } // "yyyy-mm"
    // What the listed rows are named after: the department, or the search.
    QString listedName() const { return searched.isEmpty() ? deptName : platform::searchResultTitle(searched); }
    SalaryMonth salaryMonth() const { return {batchNo, suitNo, date()}; }
    bool sameMonthAs(const ListedSalaryMonth &other) const
    {
        return date() == other.date() && suitNo == other.suitNo && batchNo == other.batchNo;
    }
};

} // namespace payroll

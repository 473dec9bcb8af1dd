#pragma once

#include "platform/db/row_version.h"

#include <QString>

namespace employees {

// One row of sthrDept as the department window shows and saves it. Dates are
// "yyyy-mm-dd" or empty.
struct DeptDetail {
    int deptId = 0;         // iDeptID
    QString code;           // sDeptNo, the place in the tree
    QString name;           // sDept
    QString number;         // sNo, typed by the user
    int headcountLimit = 0; // iDeptEmCount
    bool limitEnforced = false; // iConFirmEC = 1
    QString moneySource;    // sMoneySource
    QString memo;           // sMemo
    QString manager;        // sMgr
    QString managerTitle;   // sMgerTitle
    QString managerSince;   // sDateMgr
    QString founded;        // sDateBuid
    QString dissolved;      // sDateabort
    platform::RowVersion version; // the row as read, for the save's check
};

// The department number the details show: the number typed for it, or its
// code while none was typed, so that an unchanged department saves as shown.
inline QString ShownNumber(const DeptDetail &d) { return d.number.trimmed().isEmpty() ? d.code : d.number; }

// A department as a question names it: its name, and its number where
// another department has the same name.
struct DeptName {
    QString code;           // sDeptNo
    QString name;           // sDept
    QString number;         // sNo, or the code while none was typed
    bool nameRepeats = false;
};
inline QString NamedDept(const DeptName &d)
{
    return d.nameRepeats ? d.name + u'(' + d.number + u')' : d.name;
}

// One department or leader change (hrDeptMg).
struct DeptChange {
    int id = 0;              // iID
    QString number;          // sNo: the department number it belongs to
    QString change;          // sChange
    QString date;            // sDate, "yyyy-mm-dd" or empty
    QString dept;            // sDept
    QString manager;         // sMger
    QString managerTitle;    // sMgerTitle
    QString confirmDept;     // sConfirmDept
    QString confirmEmployee; // sConfirmEm
    QString memo;            // sMemo
    platform::RowVersion version; // the row as read (empty for a new record)
};

} // namespace employees

#pragma once

#include "support/command_output.h"

#include <QDate>
#include <QMap>
#include <QStringList>
#include <optional>

namespace platform {
class Database;
}

namespace testing_support {

// The office's departments, each by its name with its code: a department's
// own rows and those of the departments below it (codes that begin with its
// code) lie within it.
struct OfficeDepartments {
    QMap<QString, QString> codeOf;

    static OfficeDepartments read(platform::Database &db);
    // Whether the department `name` is `named` or lies below it.
    bool within(const QString &name, const QString &named) const;
};

// A span of days a title names: from its first to its last day.
struct NamedPeriod {
    QDate first;
    QDate last;
    bool operator==(const NamedPeriod &) const = default;
};

// What the title of a print or export names of its rows: the departments
// (by name), a status class ("在职" for "在职人员"), a period: two dates or
// months joined by 至, 到, －, ~ or 从…至…, or one month.
struct NamedSubject {
    QStringList departments;
    QString status;
    std::optional<NamedPeriod> period;
};

// An output's titles, page headings, proposed and written file names: its
// naming but its boxes, input prompts and folders.
QStringList titlesOf(const CommandOutput &output);

// What an output's titles name.
NamedSubject subjectNamed(const CommandOutput &output, const OfficeDepartments &office);

// The period one text names, if any (exposed for the table of its cases).
std::optional<NamedPeriod> periodNamedIn(const QString &text);

// The rows of the output that lie outside what its title names, a line
// each: a row showing departments, none of them within a department the
// title names; a row showing a status other than the title's; a row showing
// dates, none of them within the title's period. A row that shows none of
// these says nothing.
QStringList rowsOutsideTheirTitle(const QString &command, const CommandOutput &output, const OfficeDepartments &office);

} // namespace testing_support

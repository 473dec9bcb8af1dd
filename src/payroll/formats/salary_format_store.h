#pragma once

#include "platform/db/database.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// The salary export templates in stSalaryFormat: a name and the template's
// text. Every function throws platform::DbError when a statement fails.
namespace payroll {

struct SalaryFormat {
    int id = 0;
    QString name;
    bool operator==(const SalaryFormat &) const = default;
};

// In the order they were added.
QList<SalaryFormat> loadSalaryFormats(platform::Database &db);
// The names as stored, for the export menu.
QStringList salaryFormatNames(platform::Database &db);
// A new template with empty text; its id from counter 11 through `nextId`.
// False (nothing stored) when the counter is missing. A name another copy
// stored meanwhile (for this or, on a rename, another template) is refused
// with platform::RecordChangedError.
bool addSalaryFormat(platform::Database &db, const QString &name, const std::function<int()> &nextId);
// The rename, the delete and the text's save take what the window read: a
// template another copy changed or deleted since is refused with
// platform::RecordChangedError.
void renameSalaryFormat(platform::Database &db, int id, const QString &nameAsRead, const QString &name);
// A delete checks the name and, when the window shows the template's text,
// that text as read.
void deleteSalaryFormat(platform::Database &db, int id, const QString &nameAsRead,
                        const std::optional<QString> &contentAsRead = std::nullopt);
// The text of the template; nothing when there is no such template.
std::optional<QString> loadSalaryFormatContent(platform::Database &db, int id);
// The text of the template of that name.
std::optional<QString> findSalaryFormatContent(platform::Database &db, const QString &name);
// Replaces the text of the template (checked against the text as read, when given).
void saveSalaryFormatContent(platform::Database &db, int id, const std::optional<QString> &contentAsRead,
                             const QString &content);

} // namespace payroll

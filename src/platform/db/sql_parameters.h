#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// A statement written with ":Name" placeholders, turned into positional "?"
// placeholders. Names are kept in lower case because parameter names are
// matched regardless of letter case. Text inside quotes or square brackets is
// left alone, so '12:30' or [a:b] are not parameters.
struct ParsedStatement {
    QString positionalSql;
    QStringList parameterNames; // one per "?", lower case, in order
};

ParsedStatement parseNamedParameters(const QString &sql);

} // namespace platform

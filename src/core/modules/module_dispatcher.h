#pragma once

#include "core/modules/module_registry.h"

#include <QList>
#include <QString>

// One row of the dispatcher: the form name stored in a resource node, the
// window class it opens, its caption and how it is shown.
struct DispatchRow {
    QString formName;
    QString className;
    QString caption;
    ShowMode mode;
    int recordKind = 0; // > 0: the row opens the record list of that kind
};

const QList<DispatchRow> &DispatchTable();

// The node whose rights dialog opens whatever its form name says.
inline const QString RightsNodeId = QStringLiteral("1002");

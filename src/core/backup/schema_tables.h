#pragma once

#include <QStringList>

// The tables that every database of this program holds: those of the schema
// under db/, as the build read them.
const QStringList &SchemaTableNames();

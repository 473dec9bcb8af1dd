#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

namespace statistics_import {

// One column of an import template, with the user's tick and the text of
// its cell in the row last imported.
struct ImportColumn {
    int number = 0;  // 1-based workbook column
    QString heading; // the exact text row 1 must hold
    QString field;   // column of the target table
    QString kind;    // "0" text, "1" date, "2" integer, "3" number (import_values.h)
    bool ticked = true;
    QString value;
};

// A field written just before a template column, whenever that column is
// written: a new record gets ",field" and ",:parameter" before the column's
// pair, an update "field=:parameter," before its assignment.
struct ExtraField {
    int beforeColumn = 0;
    QString field;
    QString parameter;
};

// The values of one row on their way into the statement, for a profile's
// row hook: `values` by parameter name ("asDept" for the field sDept),
// converted by kind; the hook may change them and must give every extra
// field's parameter its value. `logLine` is the row's log line.
struct RowValues {
    int row = 0;
    bool update = false;
    QVariantMap values;
    QString logLine;
};

// Everything that makes one import window's flavour of the import scheme:
// template, target table, how a new record starts, how existing ones are
// found and updated, and the texts the window shows.
struct ImportProfile {
    QList<ImportColumn> columns; // in workbook order; column 1 the name, column 2 the number

    QString table;
    int counterType = 0; // id counter of a new record

    // A new record: the fixed columns and their parameters ("iflag,iEmplyID,sName",
    // ":Flag,:EmplyID,:Name"), then the ticked columns from column 2 on.
    QString fixedColumns;
    QString fixedParameters;
    QString idParameter;     // takes the counter's next value
    QString nameParameter;   // takes the row's column 1
    QVariantMap fixedValues; // every other fixed parameter

    // Existence by name and by number, the key in the parameter "Name".
    QString existsByName;
    QString existsByNumber;
    // The WHERE clauses of an update (" WHERE sName=:Name") and the parameter that takes the key.
    QString updateWhereByName;
    QString updateKeyByName;
    QString updateWhereByNumber;
    QString updateKeyByNumber;

    QList<ExtraField> extraFields;
    // Runs for each row about to be written, inside the import's
    // transaction; a database error it raises ends the import like any other.
    std::function<void(RowValues &)> completeRow;
    // What a database error inside completeRow is told as (the write's
    // failure text when empty).
    QString completeRowFailure;
    // Runs when an import starts writing, before its first row (a hook that
    // keeps answers for one import forgets them here).
    std::function<void()> beginImport;

    // Texts.
    QString caption;
    QString keyByNameCaption;
    QString keyByNumberCaption;
    QString newRecordsCaption;
    QString appendCaption;
    QString instructions;      // the lines copied into the log when a file is chosen
    QString fileTypeNotice;    // a chosen file that is no workbook
    QString refusedNewPrefix;  // "***档案中已经有[": a new record whose key is on file
    QString refusedMissingPrefix; // "***档案中没有[": an append whose key is not on file
    QString endOfDataLine;

    // The refusal lines of the log: prefix, column 1, and the scheme's ending.
    QString refusedNewLine(const QString &name) const
    {
        return refusedNewPrefix + name + QStringLiteral("]信息，未新增导入");
    }
    QString refusedMissingLine(const QString &name) const
    {
        return refusedMissingPrefix + name + QStringLiteral("]信息，未追加导入");
    }
};

} // namespace statistics_import

#pragma once

#include "platform/report/grid_report.h"

#include <QString>
#include <vector>

// The report of the grid print preview: a grid with the columns as the user
// arranged them, titled and framed by the texts of the "打印" page.
namespace grid_print {

enum class PartPosition { Left = 0, Center = 1, Right = 2 };

struct Column {
    QString caption;
    int width = 0; // pixels, as the grid shows it
    QString field;
};

struct Settings {
    QString windowCaption;
    QString title; // one or more lines
    PartPosition titlePosition = PartPosition::Center;
    QString pageHeader;
    PartPosition headerPosition = PartPosition::Left;
    QString pageFooter; // the page fields are appended
    PartPosition footerPosition = PartPosition::Right;
    std::vector<Column> columns;
    platform::DataSet data;
};

inline const QString PageFields = QStringLiteral("第[_Rm_Page]页/共[_Rm_TotalPages]页");

platform::GridReportSpec reportSpec(const Settings &settings);

} // namespace grid_print

#pragma once

#include "platform/outcome.h"

#include <QString>
#include <optional>
#include <vector>

class TDMhrms;

// The employee column layouts: rows of sthrmsBaseInfo with iType 32, one per
// column; fPara2 the layout number (0 the fixed layout), sPara2 its name,
// fValue the position, sName the title, sPara1 the employee column, fPara1
// the width in pixels.
namespace column_layouts {

inline constexpr int LayoutListType = 32;
inline constexpr int DefaultLayout = 0;
inline const QString DefaultLayoutName = QStringLiteral("本系统默认");

struct Layout {
    int number = 0;
    QString name;
    bool operator==(const Layout &) const = default;
};

struct LayoutColumn {
    int id = 0;         // iBaseInfoID (ignored when saving: every save draws new ids)
    QString title;      // sName
    QString field;      // sPara1
    int position = 0;   // fValue
    int width = 0;      // fPara1, as stored
    bool operator==(const LayoutColumn &) const = default;
};

// Every stored layout in number order, with the stored name (layout 0's name
// as written in its rows). Throws platform::DbError.
std::vector<Layout> readLayouts(TDMhrms &dm);

// The columns of one layout in position order. Throws platform::DbError.
std::vector<LayoutColumn> readLayoutColumns(TDMhrms &dm, int layout);

// Replaces every row of the layout with `columns` (their positions and widths
// as given, new ids from counter 9), in one transaction: a failure keeps the
// old layout and answers with the message of its step. With `asRead`, the
// layout's columns as the window read them (none: a layout it added) and
// `name` as it lists the layout, a layout another copy saved, renamed or
// deleted since is refused with RecordChangedError's notice and kept as that
// copy left it.
// Gives the rows written, as readLayoutColumns would read them.
platform::Outcome<std::vector<LayoutColumn>> saveLayout(
    TDMhrms &dm, int layout, const QString &name, const std::vector<LayoutColumn> &columns,
    const std::optional<std::vector<LayoutColumn>> &asRead = std::nullopt);

// Each writes at once. With `listedName`, the layout's name as the window
// listed it, a layout another copy renamed or deleted since is refused
// (platform::RecordChangedError). Throw platform::DbError.
void renameLayout(TDMhrms &dm, int layout, const QString &name, const std::optional<QString> &listedName = std::nullopt);
void deleteLayout(TDMhrms &dm, int layout, const std::optional<QString> &listedName = std::nullopt);

// The messages of a failed save.
namespace messages {
inline const QString AccessError = QStringLiteral("访问数据库出现错误！");
inline const QString UpdateError = QStringLiteral("更新数据库出现错误！");
inline const QString ErrorCaption = QStringLiteral("错误");
} // namespace messages

} // namespace column_layouts

#pragma once

#include "platform/outcome.h"

#include <QString>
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
// old layout and answers with the message of its step. With `rowsAsRead`
// (the ids of the layout's rows as the window read them, none for a layout
// not stored then), the save writes only over those: another copy's save,
// rename or delete of the layout since answers with RecordChangedError's
// notice and writes nothing; after the save it holds the rows as written.
platform::Done saveLayout(TDMhrms &dm, int layout, const QString &name, const std::vector<LayoutColumn> &columns,
                          std::vector<int> *rowsAsRead = nullptr);

// Each writes at once, the layout as the window lists it under `listedName`:
// a layout another copy renamed or deleted since throws
// platform::RecordChangedError and nothing is written. Throw
// platform::DbError.
void renameLayout(TDMhrms &dm, int layout, const QString &listedName, const QString &name);
void deleteLayout(TDMhrms &dm, int layout, const QString &listedName);

// The ids of the columns, as a save's `rowsAsRead`.
std::vector<int> rowIds(const std::vector<LayoutColumn> &columns);

// The messages of a failed save.
namespace messages {
inline const QString AccessError = QStringLiteral("访问数据库出现错误！");
inline const QString UpdateError = QStringLiteral("更新数据库出现错误！");
inline const QString ErrorCaption = QStringLiteral("错误");
} // namespace messages

} // namespace column_layouts

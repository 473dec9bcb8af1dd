#pragma once

#include <QString>

namespace platform {

// What a search looked for, as a title names it: the field and the text,
// `姓名含“五”` for a search of a part of the field, `姓名为“五”` for the
// whole; without a field, `“五”`.
QString searchCondition(const QString &field, const QString &text, bool partOfField);

// The title of a list a search filled: no department or status of the
// window's selectors stands over its rows, only what was searched
// ("查询结果(姓名含“五”)").
QString searchResultTitle(const QString &condition);

} // namespace platform

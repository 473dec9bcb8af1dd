#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace testing_support {

// The texts the checks over every window search for: parts of the names
// of employees of different departments and status (王五 of 销售部, 赵六 of
// 生产部, 钱七 who has left), so that a search finds rows outside any one
// department or status a window may show.
inline const QStringList SearchedTexts = {QStringLiteral("五"), QStringLiteral("六"), QStringLiteral("七")};

// What a search none of those find rows by is tried with, in turn: parts of
// the office's other names (the employees of 工厂 and 总部, products,
// procedures, work types, certificates, articles), so that every search
// lists rows of what its window keeps.
inline const QStringList OtherSearchedTexts = {
    QStringLiteral("欧阳"), QStringLiteral("张"), QStringLiteral("李"), QStringLiteral("螺"),
    QStringLiteral("车削"), QStringLiteral("焊"),   QStringLiteral("证"), QStringLiteral("安全")};

// Whether a command, by its name, searches (查询, 查找, 搜索, 检索).
bool searches(const QString &commandName);

// A search set up in `within` (a search bar, a search window) as a user sets
// it up: the text typed into each box a user types into, the name chosen as
// the field where a choice offers it, a part of the field searched.
void typeSearch(QWidget *within, const QString &text);

} // namespace testing_support

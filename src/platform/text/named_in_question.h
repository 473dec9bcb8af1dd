#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// What an action takes, as its question names it: every name joined by "、"
// while there are few; of more, the first ones and how many in all
// ("张三、李四、王五等共12人", `unit` "人").
QString namesInAll(const QStringList &names, const QString &unit);

// A question with what it takes on a line of its own under its own words.
QString questionAbout(const QString &question, const QString &what);

} // namespace platform

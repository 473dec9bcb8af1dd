#pragma once

// Department names that no file can be named as they stand, each with what
// a file named after it is called (every character a file name refuses made
// "_"), and what a folder holds after a save.
#include <QDir>
#include <QString>
#include <QStringList>
#include <vector>

namespace testing_support {

struct AwkwardName {
    QString name;
    QString inFileName;
};

inline const std::vector<AwkwardName> &awkwardNames()
{
    static const std::vector<AwkwardName> names{
        {QStringLiteral("研发/测试\\组:甲*乙?\"丙\"‹丁>|戊"), QStringLiteral("研发_测试_组_甲_乙__丙_‹丁__戊")},
        {QStringLiteral("<总部>/一|二"), QStringLiteral("_总部__一_二")},
        {QStringLiteral("财务:甲*乙?\"丙\"<丁>|戊\\己"), QStringLiteral("财务_甲_乙__丙__丁__戊_己")},
    };
    return names;
}

// The files and folders in `folder`.
inline QStringList entriesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace testing_support

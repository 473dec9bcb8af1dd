#include "platform/text/named_in_question.h"

namespace platform {

namespace {

// More names than this are shown as the first of them and a count.
constexpr qsizetype FewNames = 5;
constexpr qsizetype NamesBeforeCount = 3;

} // namespace

QString namesInAll(const QStringList &names, const QString &unit)
{
    if (names.size() <= FewNames)
        return names.join(u'、');
    return names.mid(0, NamesBeforeCount).join(u'、') + QStringLiteral("等共%1%2").arg(names.size()).arg(unit);
}

QString questionAbout(const QString &question, const QString &what)
{
    return what.isEmpty() ? question : question + u'\n' + what;
}

} // namespace platform

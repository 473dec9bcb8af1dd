#include "platform/ui/translations.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

#include <clocale>

namespace platform {

namespace {

// Words of Qt that its Chinese catalogue lacks: the kinds the file dialog's
// "type" column names (Qt 6 asks them under a context the catalogue does not
// have yet).
class MissingQtWords : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        static const QHash<QByteArray, QString> words{
            {"Folder", QStringLiteral("文件夹")},      {"File Folder", QStringLiteral("文件夹")},
            {"Drive", QStringLiteral("驱动器")},       {"Shortcut", QStringLiteral("快捷方式")},
            {"Alias", QStringLiteral("快捷方式")},     {"Unknown", QStringLiteral("未知")},
        };
        return words.value(QByteArray(sourceText));
    }
};

void installMissingQtWords(QCoreApplication *app)
{
    if (app->findChild<QTranslator *>(QStringLiteral("calventoMissingQtWords")))
        return;
    auto *words = new MissingQtWords(app);
    words->setObjectName(QStringLiteral("calventoMissingQtWords"));
    QCoreApplication::installTranslator(words);
}

} // namespace

bool installChineseTranslations()
{
    auto *app = QCoreApplication::instance();
    if (!app)
        return false;
    installMissingQtWords(app);
    // Installed once; a second call finds the translator already in place.
    if (app->findChild<QTranslator *>(QStringLiteral("calventoQtTranslator")))
        return true;
    auto *translator = new QTranslator(app);
    translator->setObjectName(QStringLiteral("calventoQtTranslator"));
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), folder)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

void useChineseLocale()
{
    const auto isChinese = [](const char *variable) { return qEnvironmentVariable(variable).startsWith(u"zh"); };
    if (isChinese("LC_ALL"))
        return;
    // LC_ALL would outweigh the categories set below: it keeps only the
    // character set it gave.
    if (qEnvironmentVariableIsSet("LC_ALL")) {
        const QByteArray all = qgetenv("LC_ALL");
        qunsetenv("LC_ALL");
        if (!qEnvironmentVariableIsSet("LC_CTYPE") && !all.isEmpty())
            qputenv("LC_CTYPE", all);
    }
    for (const char *category : {"LC_TIME", "LC_MESSAGES"})
        if (!isChinese(category))
            qputenv(category, "zh_CN.UTF-8");
    // Where the C library has no Chinese locale it refuses the whole
    // environment; the character set, taken first, then stays as it was.
    std::setlocale(LC_CTYPE, "");
}

} // namespace platform

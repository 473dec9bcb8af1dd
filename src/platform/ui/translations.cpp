#include "platform/ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

bool installChineseTranslations()
{
    auto *app = QCoreApplication::instance();
    if (!app)
        return false;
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

} // namespace platform

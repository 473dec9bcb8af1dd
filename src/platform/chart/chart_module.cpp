/*
 * Loads the chart module as a shared library, looks up its exported factory and hands out the
 * ChartViews it returns. The normal path loads the file beside the program once and caches the
 * pointer in a function-local static. While a test file name is set, every call loads that file
 * anew instead. That name is a single process-wide string that a scoped guard swaps in and later
 * restores.
 */
#include "platform/chart/chart_module.h"

#include "platform/shared_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <memory>
#include <utility>

namespace platform {

namespace {

QString &fileForTests()
{
    static QString fileName;
    return fileName;
}

QString moduleBesideProgram()
{
    return QCoreApplication::applicationDirPath() + u'/' + QStringLiteral(CALVENTO_CHART_MODULE_FILE);
}

// The library is never closed: the views it made live on.
ChartViews &load(const QString &fileName)
{
    auto library = std::make_unique<SharedLibrary>(QFile::encodeName(fileName).constData());
    const auto failure = [&](const QString &reason) {
        return ChartModuleError(QStringLiteral("无法加载图表组件（") + QDir::toNativeSeparators(fileName)
                                    + QStringLiteral("），请重新安装程序。"),
                                reason);
    };
    if (!library->isLoaded())
        throw failure(QString::fromLocal8Bit(library->loadError()));
    const auto factory = reinterpret_cast<ChartViewsFactory>(library->address(ChartViewsFactoryName));
    ChartViews *views = factory ? factory() : nullptr;
    if (!views)
        throw failure(QStringLiteral("其中没有%1。").arg(QLatin1String(ChartViewsFactoryName)));
    // Releasing the owner keeps the library loaded after return, since the views live in its code.
    library.release();
    return *views;
}

} // namespace

ChartViews &chartViews()
{
    if (!fileForTests().isEmpty())
        return load(fileForTests());
    static ChartViews *views = nullptr;
    if (!views)
        views = &load(moduleBesideProgram());
    return *views;
}

// Keeps the name it replaced, so nested guards put names back in reverse order.
ChartModuleFileForTests::ChartModuleFileForTests(const QString &fileName)
    : m_previous(std::exchange(fileForTests(), fileName))
{
}

ChartModuleFileForTests::~ChartModuleFileForTests() { fileForTests() = m_previous; }

} // namespace platform

#include "platform/chart/chart_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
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

// The library handle is never unloaded: the views it made live on.
ChartViews &load(const QString &fileName)
{
    QLibrary library(fileName);
    const auto failure = [&] {
        return ChartModuleError(QStringLiteral("无法加载图表组件（") + QDir::toNativeSeparators(fileName)
                                + QStringLiteral("），请重新安装程序。\n") + library.errorString());
    };
    if (!library.load())
        throw failure();
    const auto factory = reinterpret_cast<ChartViewsFactory>(library.resolve(ChartViewsFactoryName));
    ChartViews *views = factory ? factory() : nullptr;
    if (!views)
        throw failure();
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

ChartModuleFileForTests::ChartModuleFileForTests(const QString &fileName)
    : m_previous(std::exchange(fileForTests(), fileName))
{
}

ChartModuleFileForTests::~ChartModuleFileForTests() { fileForTests() = m_previous; }

} // namespace platform

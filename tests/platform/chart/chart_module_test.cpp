#include "platform/chart/chart_module.h"
#include "platform/chart/stat_chart.h"
#include "platform/ui/guarded_slot.h"

#include "support/scripted_dialogs.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

using testing_support::ScriptedDialogs;

namespace {

std::unique_ptr<platform::StatChart> pieChart()
{
    return std::make_unique<platform::StatChart>(platform::ChartKind::Pie, QStringLiteral("饼状图"),
                                                 platform::ChartLook{});
}

TEST(ChartModule, TheChartsAreDrawnByTheModuleBesideTheProgramLoadedOnce)
{
    const auto chart = pieChart();
    ASSERT_TRUE(chart->view());
    EXPECT_TRUE(chart->view()->inherits("QChartView"));
    EXPECT_EQ(chart->view()->parentWidget(), chart.get());
    EXPECT_EQ(chart->title(), QStringLiteral("饼状图"));
    chart->fill({{QStringLiteral("男"), 3}, {QStringLiteral("女"), 1}}, QStringLiteral("性别结构图"));
    EXPECT_EQ(chart->title(), QStringLiteral("性别结构图"));
    EXPECT_EQ(chart->markTexts(), QStringList({QStringLiteral("男 75.0%"), QStringLiteral("女 25.0%")}));
    EXPECT_EQ(&platform::chartViews(), &platform::chartViews());
}

struct UnusableModule {
    const char *what;
    QString (*fileName)(); // asked when the test runs, with the application there
};

void PrintTo(const UnusableModule &module, std::ostream *out) { *out << module.what; }

class ChartModuleRefused : public ::testing::TestWithParam<UnusableModule> {};

// A chart that cannot be made stops the action that makes it: the guard
// shows why in Chinese, under the caption "错误", with the loader's own words
// only as detail; the next chart is made once the module is there again.
TEST_P(ChartModuleRefused, MakingAChartFailsThroughTheGuardWithTheFileNamed)
{
    const QString fileName = GetParam().fileName();
    const QString expected = QStringLiteral("无法加载图表组件（") + fileName + QStringLiteral("），请重新安装程序。");
    ScriptedDialogs dialogs;
    {
        const platform::ChartModuleFileForTests elsewhere(fileName);
        try {
            pieChart();
            ADD_FAILURE() << "no error";
        } catch (const platform::ChartModuleError &e) {
            EXPECT_EQ(e.message(), expected);
            EXPECT_FALSE(e.detail().isEmpty());
        }
        dialogs.answer(platform::Ok);
        bool madeIt = false;
        RunGuarded([&] {
            pieChart();
            madeIt = true;
        });
        EXPECT_FALSE(madeIt);
        ASSERT_EQ(dialogs.seen().size(), 1u);
        EXPECT_EQ(dialogs.last().text, expected);
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误"));
        EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
        // No sentence of Latin words in the text: the file's name is its only Latin.
        EXPECT_FALSE(QString(dialogs.last().text).remove(fileName).contains(QRegularExpression("[A-Za-z]{2,}")))
            << dialogs.last().text.toStdString();
        EXPECT_FALSE(dialogs.last().detail.isEmpty());
    }
    EXPECT_TRUE(pieChart()->view()->inherits("QChartView"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ChartModuleRefused,
    ::testing::Values(
        UnusableModule{"Missing",
                       [] { return QCoreApplication::applicationDirPath() + QStringLiteral("/no_such_charts.so"); }},
        // A library that loads but has no factory: the platform plugin of these tests.
        UnusableModule{"WithoutFactory",
                       [] {
                           return QLibraryInfo::path(QLibraryInfo::PluginsPath)
                                  + QStringLiteral("/platforms/libqoffscreen.so");
                       }}),
    [](const ::testing::TestParamInfo<UnusableModule> &info) { return std::string(info.param.what); });

} // namespace

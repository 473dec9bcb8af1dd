// Columns wider than the paper: scaled down together, and split over pages
// across only when the text would become too small to read.
#include "platform/report/column_plan.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

using Pages = QList<QList<int>>;

// Each case gives the natural column widths, the printable width, the smallest allowed scale and
// the columns to repeat on every page across, then the scale and pages expected. For example,
// "scaled to the width" has widths summing to 400 on 300 printable, so the expected scale is 300 /
// 400 = 0.75, above the 0.6 floor, and everything fits on one page.
struct PlanCase {
    const char *what;
    QList<double> widths;
    double printable;
    double minimumScale;
    QList<int> repeated;
    double scale;
    Pages pages;
};

class ColumnPlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(ColumnPlanTest, ScalesOrSplitsAsTheWidthAsks)
{
    const PlanCase &c = GetParam();
    // The expected scale and pages are checked first; the loop below then checks the plan's own
    // invariants, whatever the case expects.
    const ColumnPlan plan = planColumns(c.widths, c.printable, c.minimumScale, c.repeated);
    EXPECT_NEAR(plan.scale, c.scale, 1e-9) << c.what;
    EXPECT_EQ(plan.pages, c.pages) << c.what;

    // Every column is printed, and every page across fits the paper.
    QList<int> seen;
    for (const QList<int> &page : plan.pages) {
        double used = 0;
        for (int column : page) {
            used += c.widths.at(column) * plan.scale;
            if (!seen.contains(column))
                seen.append(column);
        }
        // A page holding at most one column beyond the repeated count may overflow: a column wider
        // than the paper is printed alone. For example, 900 × 0.5 = 450 is still wider than 200.
        if (page.size() > c.repeated.size() + 1) {
            EXPECT_LE(used, c.printable + 1e-9) << c.what;
        }
    }
    // Columns repeated on several pages are counted once, so this checks that every index appears
    // somewhere.
    EXPECT_EQ(seen.size(), c.widths.size()) << c.what;
}

// In the split case the widths sum to 700 on 150 printable, so the scale stops at the 0.5 floor.
// The repeated pair then takes 25 + 25, which leaves 100 for two columns of 50 on each page.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnPlanTest,
    ::testing::Values(
        PlanCase{"fits as it is", {100, 100, 100}, 300, 0.6, {0, 1}, 1.0, {{0, 1, 2}}},
        PlanCase{"scaled to the width", {100, 100, 200}, 300, 0.6, {0, 1}, 0.75, {{0, 1, 2}}},
        PlanCase{"exactly at the smallest scale", {100, 100, 100, 100, 100}, 300, 0.6, {0}, 0.6,
                 {{0, 1, 2, 3, 4}}},
        PlanCase{"split with number and name repeated",
                 {50, 50, 100, 100, 100, 100, 100, 100},
                 150,
                 0.5,
                 {0, 1},
                 0.5,
                 {{0, 1, 2, 3}, {0, 1, 4, 5}, {0, 1, 6, 7}}},
        PlanCase{"split, several columns a page", {40, 60, 100, 100, 100, 100, 100}, 250, 0.5, {0, 1}, 0.5,
                 {{0, 1, 2, 3, 4, 5}, {0, 1, 6}}},
        PlanCase{"repeated columns too wide to leave room are not repeated", {300, 300, 300, 300}, 200, 0.5,
                 {0, 1}, 0.5, {{0}, {1}, {2}, {3}}},
        PlanCase{"a column wider than the page is printed alone, nothing repeated", {50, 900, 50, 50}, 200, 0.5,
                 {0}, 0.5, {{0}, {1}, {2, 3}}},
        PlanCase{"no columns", {}, 300, 0.6, {}, 1.0, {{}}}),
    [](const auto &info) { return std::to_string(info.index); });

} // namespace

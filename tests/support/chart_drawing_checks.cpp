#include "support/chart_drawing_checks.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

namespace testing_support {

namespace {

constexpr double Tolerance = 0.5; // pixels: the chart rounds nothing, but sums do

QRectF loose(const QRectF &rect) { return rect.adjusted(-Tolerance, -Tolerance, Tolerance, Tolerance); }

bool lying(platform::ChartKind kind) { return kind == platform::ChartKind::HorizontalBars; }

} // namespace

void expectEveryValueDrawn(const platform::ChartDrawing &drawing, const QList<double> &values,
                           platform::ChartKind kind)
{
    const double low = std::min(0.0, *std::min_element(values.cbegin(), values.cend()));
    const double high = std::max(0.0, *std::max_element(values.cbegin(), values.cend()));
    EXPECT_LE(drawing.axisLow, low);
    EXPECT_GE(drawing.axisHigh, high);
    ASSERT_EQ(drawing.values.size(), values.size());
    const QRectF plot = loose(drawing.plotArea);
    for (int i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "value " << i << ": " << values[i]);
        const QRectF drawn = drawing.values[i];
        EXPECT_TRUE(plot.contains(drawn.topLeft()) && plot.contains(drawn.bottomRight()))
            << "drawn at " << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x" << drawn.height()
            << " outside the plot area";
        if (kind == platform::ChartKind::Line)
            continue;
        // A bar starts where the axis is 0 and is as long as its value's
        // share of the axis.
        const double span = drawing.axisHigh - drawing.axisLow;
        const double length = lying(kind) ? drawn.width() : drawn.height();
        const double plotLength = lying(kind) ? drawing.plotArea.width() : drawing.plotArea.height();
        EXPECT_NEAR(length, std::abs(values[i]) / span * plotLength, 1.0) << "a bar of another length";
        const double zeroShare = (0 - drawing.axisLow) / span;
        if (lying(kind)) {
            const double zeroX = drawing.plotArea.left() + zeroShare * drawing.plotArea.width();
            EXPECT_NEAR(values[i] < 0 ? drawn.right() : drawn.left(), zeroX, 1.0);
        } else {
            const double zeroY = drawing.plotArea.bottom() - zeroShare * drawing.plotArea.height();
            EXPECT_NEAR(values[i] < 0 ? drawn.top() : drawn.bottom(), zeroY, 1.0);
        }
    }
}

void expectMarksApart(const platform::ChartDrawing &drawing, const QStringList &texts, platform::ChartKind kind)
{
    EXPECT_EQ(drawing.marks, texts);
    ASSERT_EQ(drawing.markBoxes.size(), drawing.marks.size());
    ASSERT_EQ(drawing.values.size(), drawing.marks.size());
    const QRectF plot = loose(drawing.plotArea);
    for (int i = 0; i < drawing.marks.size(); ++i) {
        const QRectF box = drawing.markBoxes[i];
        SCOPED_TRACE(testing::Message() << "mark " << i << " \"" << drawing.marks[i].toStdString() << "\" at "
                                        << box.x() << "," << box.y() << " " << box.width() << "x" << box.height());
        EXPECT_TRUE(plot.contains(box)) << "outside the plot area";
        const QPointF value = drawing.values[i].center();
        if (lying(kind))
            EXPECT_TRUE(box.top() <= value.y() && value.y() <= box.bottom()) << "not level with its bar";
        else
            EXPECT_TRUE(box.left() <= value.x() && value.x() <= box.right()) << "not above or below its value";
        for (int k = i + 1; k < drawing.marks.size(); ++k)
            EXPECT_FALSE(box.intersects(drawing.markBoxes[k])) << "covers mark " << k << " \""
                                                               << drawing.marks[k].toStdString() << "\"";
    }
}

void expectMarksInPicture(const QImage &picture, const QImage &unmarked, const platform::ChartDrawing &drawing)
{
    ASSERT_EQ(picture.size(), unmarked.size());
    const QImage a = picture.convertToFormat(QImage::Format_RGB32);
    const QImage b = unmarked.convertToFormat(QImage::Format_RGB32);
    for (int i = 0; i < drawing.markBoxes.size(); ++i) {
        const QRect box = drawing.markBoxes[i].toAlignedRect().intersected(a.rect());
        int differing = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                differing += a.pixel(x, y) != b.pixel(x, y);
        // A digit alone changes a few dozen pixels.
        EXPECT_GE(differing, 10) << "mark " << i << " \"" << drawing.marks[i].toStdString() << "\" is not in the picture";
    }
}

} // namespace testing_support

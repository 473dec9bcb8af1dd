#pragma once

#include "platform/chart/chart_views.h"

#include <QImage>
#include <QList>
#include <QStringList>

namespace testing_support {

// Every value is drawn: the value axis takes it in (and 0), its bar or point
// lies inside the plot area, and a bar of a value other than 0 has a length,
// on the side of the zero line its sign says. `kind` is Bars, HorizontalBars
// or Line.
void expectEveryValueDrawn(const platform::ChartDrawing &drawing, const QList<double> &values,
                           platform::ChartKind kind);

// The marks shown are `texts`, one per value in order, each inside the plot
// area, level with its value (across the value axis) and covering no other.
void expectMarksApart(const platform::ChartDrawing &drawing, const QStringList &texts, platform::ChartKind kind);

// Each mark's box in `picture` differs from `unmarked` (the same chart with
// its marks hidden): the mark was drawn there, readable where the check above
// found it apart from the others.
void expectMarksInPicture(const QImage &picture, const QImage &unmarked, const platform::ChartDrawing &drawing);

} // namespace testing_support

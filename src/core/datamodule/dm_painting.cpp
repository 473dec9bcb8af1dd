// Paint routines of panels and splitters, and the picture save check.
#include "core/datamodule/dm_hrms.h"

#include "core/datamodule/my_panel.h"
#include "platform/text/file_name_text.h"
#include "platform/ui/dialogs.h"

#include <QFileInfo>
#include <QPainter>

namespace {

QColor grey(int n) { return QColor(n, n, n); }

// A line from `a` up to, but without, `b`, as the old canvas drew them.
void lineTo(QPainter &painter, QPoint a, QPoint b)
{
    const int dx = b.x() - a.x();
    const int dy = b.y() - a.y();
    if (dx == 0 && dy == 0)
        return;
    // Horizontal, vertical and 45-degree lines end one pixel back toward a, so b stays unpainted;
    // for example, (0,0) to (5,0) draws (0,0) to (4,0). Lines of other slopes end at b, and a
    // zero-length line draws nothing.
    if (dx == 0 || dy == 0 || std::abs(dx) == std::abs(dy))
        b -= QPoint((dx > 0) - (dx < 0), (dy > 0) - (dy < 0));
    painter.drawLine(a, b);
}

} // namespace

// A QPainter on the widget works only inside its paint event, so this is meant to be called from
// there.
void TDMhrms::PaintSplitterGrip(QWidget *sender)
{
    QPainter painter(sender);
    DrawSplitterGrip(painter, sender->size());
}

// Draws eleven grey-150 lines from x 1 to x w - 1, each dropping d = w - 2 pixels, so they run at
// 45 degrees and lose their end pixel. top centres a block 10·d high. For example, width 6 and
// height 100 give d 4 and top 30, and the lines span y 30 to 74.
void TDMhrms::DrawSplitterGrip(QPainter &painter, QSize size)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(grey(150));
    const int w = size.width();
    const int d = w - 2;
    const int top = (size.height() - 10 * d) / 2;
    for (int i = 0; i <= 10; ++i)
        lineTo(painter, QPoint(1, top + i * d), QPoint(w - 1, top + (i + 1) * d));
    painter.restore();
}

// Draws only when the panel hands out a canvas; without one nothing happens.
void TDMhrms::PaintCardPanel(TMyPanel *sender)
{
    if (QPainter *canvas = sender->canvas())
        DrawCardPanel(*canvas, sender->size());
}

// A white rounded rectangle with a 5-pixel radius and a grey-152 outline comes first. Short
// grey-203 strokes along the top and grey-253 strokes down the sides and along the bottom follow,
// each stopping short of its end point through lineTo.
void TDMhrms::DrawCardPanel(QPainter &painter, QSize size)
{
    const int w = size.width();
    const int h = size.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::white);
    painter.setPen(grey(152));
    // The outline covers (1, 1) to (w - 2, h - 2).
    painter.drawRoundedRect(QRect(1, 1, w - 3, h - 3), 5, 5, Qt::AbsoluteSize);
    painter.setPen(grey(203));
    lineTo(painter, {5, 0}, {w - 5, 0});
    lineTo(painter, {w - 5, 1}, {w - 3, 1});
    lineTo(painter, {3, 1}, {5, 1});
    painter.setPen(grey(253));
    lineTo(painter, {w - 2, 3}, {w - 2, 5});
    lineTo(painter, {w - 2, h - 5}, {w - 2, h - 3});
    lineTo(painter, {0, 5}, {0, h - 5});
    lineTo(painter, {w - 4, h - 2}, {w - 6, h - 2});
    lineTo(painter, {w - 1, 5}, {w - 1, h - 5});
    lineTo(painter, {w - 6, h - 1}, {5, h - 1});
    painter.restore();
}

// The suffix is compared upper-cased, so case is ignored. Chart pictures accept .bmp or .png and
// refuse .emf with a warning of their own. Other pictures accept .bmp or .emf. A name with no
// suffix gets the general extension warning, and canClose is set on every path.
void TDMhrms::SavePictureDialog1CanClose(const QString &fileName, bool &canClose, PictureFiles files)
{
    const QString suffix = QFileInfo(fileName).suffix();
    const QString extension = suffix.isEmpty() ? QString() : QStringLiteral(".") + suffix.toUpper();
    const QString metafile = QStringLiteral(".EMF");
    if (files == PictureFiles::ChartPicture && extension == metafile) {
        canClose = false;
        platform::notice(QStringLiteral("警告！"),
                         QStringLiteral("本系统不能保存EMF图元文件，请保存为.bmp或.png图片文件"),
                         platform::DialogIcon::Warning);
        return;
    }
    const QString second = files == PictureFiles::ChartPicture ? QStringLiteral(".PNG") : metafile;
    canClose = extension == QStringLiteral(".BMP") || extension == second;
    if (!canClose)
        platform::notice(QStringLiteral("警告！"), QStringLiteral("请您输入正确的文件扩展名"),
                         platform::DialogIcon::Warning);
}

// Reopens the dialog, proposing the rejected name again, until a name passes
// SavePictureDialog1CanClose. A cancel returns an empty string.
QString TDMhrms::SavePictureDialog1Execute(const QString &proposedName, PictureFiles files)
{
    platform::FileRequest request;
    request.kind = platform::FileRequest::Save;
    request.directory = platform::fileNameFromTitle(proposedName);
    request.filter = files == PictureFiles::ChartPicture
                         ? QStringLiteral("BMP 位图文件 (*.bmp)|*.bmp|PNG 图片文件 (*.png)|*.png")
                         : QStringLiteral("BMP 位图文件 (*.bmp)|*.bmp|EMF 增强型图元文件 (*.emf)|*.emf");
    for (;;) {
        const QString chosen = platform::dialogs().chooseFile(request);
        if (chosen.isEmpty())
            return {};
        bool canClose = false;
        SavePictureDialog1CanClose(chosen, canClose, files);
        if (canClose)
            return chosen;
        request.directory = chosen;
    }
}

/*
 * Turns what a window's commands produced into lists that can be compared, and compares two such
 * captures. readReport, readTextPrint and readWrittenFile fill a CommandOutput's naming and rows
 * from a laid-out report, a text print or a written file, and readWrittenFile passes text files on
 * to readTextPrint. changesBetween, namingMovedWithoutRows and rowsMoved pair two WindowCaptures
 * by command name and return one line per difference, using partingOf to keep each line short.
 * tellCapture writes a capture to standard error.
 */
#include "support/command_output.h"

#include "platform/report/report_layout.h"
#include "platform/spreadsheet/workbook_reader.h"
#include "support/report_pdf_reading.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <iostream>

namespace testing_support {

namespace {

// A text longer than `most` characters keeps its first `most` and gains an ellipsis, so 200
// characters with the default become 160 plus the ellipsis.
QString shortened(const QString &text, int most = 160)
{
    return text.size() <= most ? text : text.left(most) + QStringLiteral("…");
}

// Two lists of texts told apart briefly: whole when short, else by their
// counts and the first place they part.
QString partingOf(const QStringList &before, const QStringList &after)
{
    const QString wholeBefore = before.join(QStringLiteral(" / "));
    const QString wholeAfter = after.join(QStringLiteral(" / "));
    // When both joined lists together fit in 240 characters, they are shown whole.
    if (wholeBefore.size() + wholeAfter.size() <= 240)
        return QStringLiteral("「%1」→「%2」").arg(wholeBefore, wholeAfter);
    // `first` stops at the first index where the lists differ or where the shorter one ends:
    // [a,b,c] against [a,x] gives 1, told as item 2 "b"→"x". value() supplies the placeholder when
    // one list has no item at that index.
    qsizetype first = 0;
    while (first < before.size() && first < after.size() && before[first] == after[first])
        ++first;
    return QStringLiteral("%1 项 → %2 项，第 %3 项「%4」→「%5」")
        .arg(before.size())
        .arg(after.size())
        .arg(first + 1)
        .arg(shortened(before.value(first, QStringLiteral("（无）"))), shortened(after.value(first, QStringLiteral("（无）"))));
}

QString digestOf(const QByteArray &bytes)
{
    // The first 12 hex characters of the SHA-1 hash are enough to tell two contents apart in a
    // message.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(12));
}

bool isRule(const QString &line)
{
    // A rule is at least four dashes, equals signs, underscores, box-drawing strokes or
    // whitespace. The trimmed-size test keeps a line of spaces alone from counting as a rule.
    static const QRegularExpression rule(QStringLiteral("^[-=─━_＝－\\s]{4,}$"));
    return line.trimmed().size() >= 4 && rule.match(line).hasMatch();
}

// The texts of a page's objects standing in a band, top to bottom and left
// to right.
QStringList textsIn(const platform::LaidOutPage &page, const platform::PlacedBand &band)
{
    // Only nonblank text objects tagged with this band's kind count, and only if their vertical
    // centre lies within the band's top and bottom.
    std::vector<const platform::PlacedObject *> inside;
    for (const platform::PlacedObject &o : page.objects)
        if (o.kind == platform::ObjectKind::Text && o.band == band.kind && o.rect.center().y() >= band.top
            && o.rect.center().y() <= band.top + band.height && !o.text.trimmed().isEmpty())
            inside.push_back(&o);
    std::stable_sort(inside.begin(), inside.end(), [](const auto *a, const auto *b) {
        // Tops within 3 units of each other count as one line and are ordered left to right.
        // stable_sort keeps page order for exact ties.
        if (std::abs(a->rect.top() - b->rect.top()) > 3)
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList texts;
    for (const platform::PlacedObject *o : inside)
        texts << o->text.simplified();
    return texts;
}

} // namespace

QStringList changesBetween(const WindowCapture &before, const WindowCapture &after)
{
    QStringList changes;
    // Names from both captures are merged, so a command seen on only one side is still compared. A
    // missing state reads as "不在".
    QStringList names = before.states.keys() + after.states.keys();
    names.removeDuplicates();
    for (const QString &name : std::as_const(names)) {
        const QString was = before.states.value(name, QStringLiteral("不在"));
        const QString is = after.states.value(name, QStringLiteral("不在"));
        if (was != is)
            changes << QStringLiteral("「%1」%2→%3").arg(name, was, is);
    }
    names = before.outputs.keys() + after.outputs.keys();
    names.removeDuplicates();
    for (const QString &name : std::as_const(names)) {
        // An output present on only one side gives a single line saying whether it stopped or
        // started; its naming and rows are then not compared.
        if (!before.outputs.contains(name) || !after.outputs.contains(name)) {
            changes << QStringLiteral("「%1」%2").arg(name, before.outputs.contains(name) ? QStringLiteral("不再产出")
                                                                                       : QStringLiteral("新有产出"));
            continue;
        }
        const CommandOutput &was = before.outputs[name];
        const CommandOutput &is = after.outputs[name];
        if (was.naming != is.naming)
            changes << QStringLiteral("「%1」的名称 %2").arg(name, partingOf(was.naming, is.naming));
        if (was.rows != is.rows)
            changes << QStringLiteral("「%1」的行 %2").arg(name, partingOf(was.rows, is.rows));
    }
    return changes;
}

void tellCapture(const QString &when, const WindowCapture &captured)
{
    for (auto it = captured.outputs.cbegin(); it != captured.outputs.cend(); ++it)
        std::cerr << qPrintable(when + u' ' + it.key() + QStringLiteral("\n  名称: ") + it->naming.join(QStringLiteral(" / "))
                                + QStringLiteral("\n  行: ") + it->rows.join(QStringLiteral(" / ")).left(300))
                  << '\n';
}

QStringList namingMovedWithoutRows(const WindowCapture &before, const WindowCapture &after)
{
    QStringList faults;
    for (auto it = after.outputs.cbegin(); it != after.outputs.cend(); ++it) {
        if (!before.outputs.contains(it.key()))
            continue;
        const CommandOutput &was = before.outputs[it.key()];
        // Without rows there is nothing a name could stand over.
        if (was.naming != it->naming && was.rows == it->rows && !was.rows.isEmpty())
            faults << QStringLiteral("「%1」的名称 %2，行却没有变（%3 行）")
                          .arg(it.key(), partingOf(was.naming, it->naming))
                          .arg(it->rows.size());
    }
    return faults;
}

QStringList rowsMoved(const WindowCapture &before, const WindowCapture &after)
{
    QStringList faults;
    for (auto it = after.outputs.cbegin(); it != after.outputs.cend(); ++it)
        if (before.outputs.contains(it.key()) && before.outputs[it.key()].rows != it->rows)
            faults << QStringLiteral("「%1」的行 %2，窗口显示的却没有变")
                          .arg(it.key(), partingOf(before.outputs[it.key()].rows, it->rows));
    return faults;
}

void readReport(const platform::LaidOutReport &report, CommandOutput &out)
{
    // The report title, with a prefix, always heads the naming, even when the bands give no text.
    out.naming << QStringLiteral("报表:") + report.title;
    for (int p = 0; p < report.pageCount(); ++p) {
        const platform::LaidOutPage &page = report.pages[size_t(p)];
        for (const platform::PlacedBand &band : page.bands) {
            const bool heading = band.kind == platform::BandKind::Title || band.kind == platform::BandKind::PageHeader;
            // Title and page-header bands name the report only on page 0, so a header repeated on
            // later pages adds nothing.
            if (heading && p == 0)
                out.naming << textsIn(page, band).join(u' ');
            if (band.kind == platform::BandKind::Detail || band.kind == platform::BandKind::GroupHeader)
                out.rows << shortened(textsIn(page, band).join(u'|'), 200);
        }
    }
}

void readTextPrint(const QString &text, CommandOutput &out)
{
    const QStringList lines = text.split(u'\n');
    qsizetype at = 0;
    // Every nonblank line before the first rule becomes naming.
    for (; at < lines.size() && !isRule(lines[at]); ++at)
        if (!lines[at].trimmed().isEmpty())
            out.naming << lines[at].simplified();
    // With no rule at all, `captions` starts true and no later rule can clear it, so the text
    // gives naming and no rows.
    if (at == lines.size()) // no table: the first line names it
        at = out.naming.isEmpty() ? 0 : 1;
    // The caption line between the first two rules is not a row.
    bool captions = at < lines.size();
    for (++at; at < lines.size(); ++at) {
        if (isRule(lines[at])) {
            captions = false;
            continue;
        }
        if (!captions && !lines[at].trimmed().isEmpty())
            out.rows << lines[at].simplified();
    }
}

void readWrittenFile(const QString &path, CommandOutput &out)
{
    // The suffix is lowercased, so "OUT.XLSX" is read as a workbook.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"xlsx" || suffix == u"xls") {
        try {
            std::unique_ptr<platform::WorkbookReader> book = platform::openWorkbook(path);
            for (int s = 0; s < book->sheetCount(); ++s) {
                const platform::SheetContent &sheet = book->sheet(s);
                int row = 1;
                // In a sheet wider than one column, a first row whose first cell has text and
                // whose second is empty is a heading. It names the output, and rows start at row
                // 2; cells are addressed from 1.
                if (sheet.lastColumn() > 1 && !sheet.text(1, 1).isEmpty() && sheet.text(1, 2).isEmpty()) {
                    out.naming << QStringLiteral("表头:") + sheet.text(1, 1);
                    row = 2;
                }
                for (; row <= sheet.lastRow(); ++row) {
                    QStringList cells;
                    // At least two columns are joined per row, so a one-column sheet still gives
                    // rows such as "x|".
                    for (int column = 1; column <= std::max(sheet.lastColumn(), 2); ++column)
                        cells << sheet.text(row, column);
                    out.rows << cells.join(u'|');
                }
            }
        } catch (const std::exception &e) {
            // An exception while opening or reading becomes one row carrying its message, and rows
            // read before it stay.
            out.rows << QStringLiteral("工作簿读不出：") + QString::fromUtf8(e.what());
        }
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.rows << QStringLiteral("文件读不出");
        return;
    }
    const QByteArray bytes = file.readAll();
    if (suffix == u"bmp" || suffix == u"png" || suffix == u"jpg") {
        QImage picture;
        // The digest is taken over decoded pixels rather than file bytes, so two encodings of the
        // same image give the same row.
        picture.loadFromData(bytes);
        out.rows << QStringLiteral("图片 %1x%2 %3")
                        .arg(picture.width())
                        .arg(picture.height())
                        .arg(digestOf(QByteArray(reinterpret_cast<const char *>(picture.constBits()),
                                                 picture.sizeInBytes())));
    } else if (suffix == u"txt") {
        // Text files are decoded with the local 8-bit encoding before being read as a print.
        readTextPrint(QString::fromLocal8Bit(bytes), out);
    } else if (suffix == u"pdf") {
        out.naming << QStringLiteral("打印文档:") + report_pdf_reading::title(path);
        for (const QString &line : report_pdf_reading::text(path).split(u'\n'))
            if (!line.trimmed().isEmpty())
                out.rows << line.simplified();
    } else {
        // Any other file is told by its size and the digest of its raw bytes.
        out.rows << QStringLiteral("文件 %1 字节 %2").arg(bytes.size()).arg(digestOf(bytes));
    }
}

} // namespace testing_support

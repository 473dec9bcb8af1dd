/*
 * Rewrites the bfrange destination codes in a PDF's character maps so that text copied out shows
 * the ideograph drawn with a glyph rather than the radical that shares it. repairPdfTextMap reads
 * the whole file and passes the bytes to repairPdfTextMapBytes. It writes them back only if some
 * code changed. repairPdfTextMapBytes walks each beginbfrange…endbfrange block line by line, and
 * repairLine swaps qualifying four-digit hex codes in place through ideographOfRadical. The
 * radical-to-ideograph table behind ideographOfRadical is built once, on first use, from the
 * font's glyph indices plus normalization fallbacks.
 */
#include "platform/report/pdf_text_map.h"

#include <QFile>
#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QRegularExpression>
#include <QSaveFile>

namespace platform {

namespace {

constexpr char16_t kFirstRadical = 0x2E80;
constexpr char16_t kLastRadical = 0x2FDF;

bool isRadical(char16_t code) { return code >= kFirstRadical && code <= kLastRadical; }

// Pairs each radical with an ideograph by shared glyph. Every code in U+4E00–U+9FFF is mapped
// through the font named below to a glyph index, keeping the first (lowest) code for each glyph.
// Each radical whose glyph index appears in that map gets that ideograph. Glyph 0 is skipped on
// both sides, so characters the font lacks are never paired with each other.
QHash<char16_t, char16_t> buildRadicalTwins()
{
    QHash<char16_t, char16_t> twins;
    const QRawFont font = QRawFont::fromFont(QFont(QStringLiteral("Noto Sans CJK SC")));
    if (font.isValid()) {
        QString ideographs;
        // One QChar per code point, so index i of the glyph list lines up with index i of the
        // string.
        for (char32_t c = 0x4E00; c <= 0x9FFF; ++c)
            ideographs.append(QChar(char16_t(c)));
        const QList<quint32> glyphs = font.glyphIndexesForString(ideographs);
        QHash<quint32, char16_t> ideographOfGlyph;
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            if (glyphs[i] != 0 && !ideographOfGlyph.contains(glyphs[i]))
                ideographOfGlyph.insert(glyphs[i], ideographs[i].unicode());
        QString radicals;
        for (char32_t c = kFirstRadical; c <= kLastRadical; ++c)
            radicals.append(QChar(char16_t(c)));
        const QList<quint32> radicalGlyphs = font.glyphIndexesForString(radicals);
        for (qsizetype i = 0; i < radicalGlyphs.size(); ++i) {
            const auto twin = ideographOfGlyph.constFind(radicalGlyphs[i]);
            if (radicalGlyphs[i] != 0 && twin != ideographOfGlyph.constEnd())
                twins.insert(radicals[i].unicode(), twin.value());
        }
    }
    // Without the font, the Kangxi radicals still have their standard twins.
    for (char32_t c = 0x2F00; c <= 0x2FD5; ++c) {
        // Pairs found through the font take precedence over the normalization fallback.
        if (twins.contains(char16_t(c)))
            continue;
        // NFKC maps a Kangxi radical to its compatibility ideograph; a result longer than one
        // unit, or one that is itself a radical, is not kept.
        const QString twin = QString(QChar(char16_t(c))).normalized(QString::NormalizationForm_KC);
        if (twin.size() == 1 && !isRadical(twin[0].unicode()))
            twins.insert(char16_t(c), twin[0].unicode());
    }
    return twins;
}

// "<XXXX>" destination codes of a bfrange line that stand for one code each:
// the elements of an array, or the single code of a one-glyph range.
void repairLine(QByteArray &pdf, qsizetype start, qsizetype end, int &changed)
{
    // Only lines of the form "<start> <end> destination" are touched; any other line in the block
    // is left as it is.
    static const QRegularExpression range(QStringLiteral("^<([0-9A-Fa-f]{4})> <([0-9A-Fa-f]{4})> (.*)$"));
    const QString line = QString::fromLatin1(pdf.mid(start, end - start));
    const QRegularExpressionMatch m = range.match(line);
    if (!m.hasMatch())
        return;
    const bool array = m.captured(3).startsWith(u'[');
    if (!array && m.captured(1).compare(m.captured(2), Qt::CaseInsensitive) != 0)
        return; // a run of consecutive codes: rewriting its start would shift the rest
    static const QRegularExpression code(QStringLiteral("<([0-9A-Fa-f]{4})>"));
    // Matching starts at the destination part, so the source codes in the first two groups are
    // never rewritten.
    auto it = code.globalMatch(line, m.capturedStart(3));
    while (it.hasNext()) {
        const QRegularExpressionMatch c = it.next();
        const char16_t value = char16_t(c.captured(1).toUShort(nullptr, 16));
        const char16_t twin = ideographOfRadical(value);
        if (twin == value)
            continue;
        // Same width as the code it replaces: four upper-case hex digits, left-padded with zeros.
        // This keeps every later byte offset in the PDF where it was, and the start/end positions
        // taken from the copied line stay valid after each replacement.
        const QByteArray hex = QByteArray::number(uint(twin), 16).toUpper().rightJustified(4, '0');
        pdf.replace(start + c.capturedStart(1), 4, hex);
        ++changed;
    }
}

} // namespace

char16_t ideographOfRadical(char16_t code)
{
    if (!isRadical(code))
        return code;
    // Built on the first radical looked up and then kept for the rest of the process.
    static const QHash<char16_t, char16_t> twins = buildRadicalTwins();
    return twins.value(code, code);
}

int repairPdfTextMapBytes(QByteArray &pdf)
{
    int changed = 0;
    qsizetype from = 0;
    // from jumps to each block's end, so every block is visited once; a block with no endbfrange
    // ends the scan.
    while ((from = pdf.indexOf("beginbfrange", from)) >= 0) {
        const qsizetype blockEnd = pdf.indexOf("endbfrange", from);
        if (blockEnd < 0)
            break;
        // Lines start after the newline that follows beginbfrange; with no newline, indexOf gives
        // -1, lineStart becomes 0 and the inner loop does not run.
        qsizetype lineStart = pdf.indexOf('\n', from) + 1;
        while (lineStart > 0 && lineStart < blockEnd) {
            qsizetype lineEnd = pdf.indexOf('\n', lineStart);
            // The last line stops at endbfrange even when no newline comes before it.
            if (lineEnd < 0 || lineEnd > blockEnd)
                lineEnd = blockEnd;
            repairLine(pdf, lineStart, lineEnd, changed);
            lineStart = lineEnd + 1;
        }
        from = blockEnd;
    }
    return changed;
}

bool repairPdfTextMap(const QString &fileName)
{
    QFile in(fileName);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray pdf = in.readAll();
    in.close();
    // Nothing to change: the file is not rewritten, and that counts as success.
    if (repairPdfTextMapBytes(pdf) == 0)
        return true;
    // QSaveFile writes to a temporary file and replaces the original only on commit, so a failed
    // write leaves the original untouched.
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly) || out.write(pdf) != pdf.size())
        return false;
    return out.commit();
}

} // namespace platform

/*
 * Builds workbook files for the reader tests without any outside program. writeZip and zipPart
 * write and read zip packages through the libzip calls the platform resolves. buildXls gathers the
 * shared strings, then writes the globals (BOF, codepage, date mode, fonts, XF formats) and one
 * substream per sheet. It patches each BOUNDSHEET offset once every size is known, and
 * compoundFile wraps the result as the single stream of a compound file. Every record goes through
 * the little-endian Bytes builder.
 */
#include "spreadsheet_fixtures.h"

#include "platform/spreadsheet/libzip_calls.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <stdexcept>

namespace spreadsheet_fixtures {

void writeFile(const QString &fileName, const QByteArray &content)
{
    QFile file(fileName);
    // Fails on an open that fails or on a short write.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        throw std::runtime_error("cannot write fixture");
}

void writeZip(const QString &fileName, const std::map<QString, QByteArray> &parts)
{
    const platform::LibZipCalls &libzip = platform::libZipLibrary(fileName);
    int error = 0;
    // ZIP_CREATE with ZIP_TRUNCATE makes a new package or empties an existing one.
    zip_t *archive = libzip.zip_open(QFile::encodeName(fileName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("cannot create zip");
    for (const auto &[path, content] : parts) {
        // The last argument 0 leaves the buffer owned by the caller; libzip reads it when the
        // archive is closed, and the parts map lives until then.
        zip_source_t *source = libzip.zip_source_buffer(archive, content.constData(), zip_uint64_t(content.size()), 0);
        if (!source || libzip.zip_file_add(archive, path.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0)
            throw std::runtime_error("cannot add zip part");
    }
    if (libzip.zip_close(archive) != 0)
        throw std::runtime_error("cannot close zip");
}

QByteArray zipPart(const QString &fileName, const QString &part)
{
    const platform::LibZipCalls &libzip = platform::libZipLibrary(fileName);
    int error = 0;
    // Read-only, so the package is never changed.
    zip_t *archive = libzip.zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, &error);
    // A package that cannot be opened reads as empty, the same as a missing part.
    if (!archive)
        return {};
    QByteArray content;
    zip_stat_t stat;
    // The stat gives the uncompressed size that the buffer is sized to.
    if (libzip.zip_stat(archive, part.toUtf8().constData(), 0, &stat) == 0) {
        if (zip_file_t *f = libzip.zip_fopen(archive, part.toUtf8().constData(), 0)) {
            content.resize(qsizetype(stat.size));
            // zip_fread returns -1 on error; clamping to 0 leaves the content empty, and a short
            // read trims it.
            content.resize(qsizetype(std::max<zip_int64_t>(0, libzip.zip_fread(f, content.data(), stat.size))));
            libzip.zip_fclose(f);
        }
    }
    // Discarding closes the archive without writing anything back.
    libzip.zip_discard(archive);
    return content;
}

namespace {

// Little-endian byte building.
struct Bytes {
    QByteArray data;
    Bytes &u8(quint8 v)
    {
        data.append(char(v));
        return *this;
    }
    Bytes &u16(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        data.append(b, 2);
        return *this;
    }
    Bytes &u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        data.append(b, 4);
        return *this;
    }
    Bytes &f64(double v)
    {
        char b[8];
        qToLittleEndian(v, b);
        data.append(b, 8);
        return *this;
    }
    Bytes &bytes(const QByteArray &b)
    {
        data.append(b);
        return *this;
    }
};

// Each record is its type, its body length as 16 bits, then the body.
QByteArray record(quint16 type, const QByteArray &body)
{
    Bytes r;
    r.u16(type).u16(quint16(body.size())).bytes(body);
    return r.data;
}

// Strings are stored as UTF-16 (the high-byte flag set), which any text can use.
QByteArray utf16(const QString &text)
{
    // Each QChar is one UTF-16 code unit written as two bytes, so a character outside the basic
    // plane comes out as two units.
    QByteArray out;
    for (const QChar c : text) {
        char b[2];
        qToLittleEndian(c.unicode(), b);
        out.append(b, 2);
    }
    return out;
}

constexpr quint16 Bof = 0x0809, Eof = 0x000A, Codepage = 0x0042, DateMode = 0x0022, Xf = 0x00E0,
                  BoundSheet = 0x0085, Sst = 0x00FC, Dimension = 0x0200, LabelSst = 0x00FD, Label = 0x0204,
                  Number = 0x0203, Font = 0x0031;

// Called with 0x0005 for the globals and 0x0010 for each sheet.
QByteArray bof(quint16 kind)
{
    Bytes b;
    b.u16(0x0600).u16(kind).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x06);
    return record(Bof, b.data);
}

// formatIndex is the number format the XF refers to; XFs are indexed in the order written below.
QByteArray xf(quint16 formatIndex)
{
    Bytes b;
    b.u16(0).u16(formatIndex).u16(0x0001).u16(0x0020).u16(0).u32(0).u32(0).u16(0x20C0);
    return record(Xf, b.data);
}

QByteArray font()
{
    Bytes b;
    b.u16(200).u16(0).u16(0x7FFF).u16(400).u16(0).u8(0).u8(0).u8(0).u8(0);
    const QString name = QStringLiteral("Arial");
    // The name is its character count, the UTF-16 flag, then its UTF-16 bytes.
    b.u8(quint8(name.size())).u8(1).bytes(utf16(name));
    return record(Font, b.data);
}

// Sheet substream without its position-dependent parts.
QByteArray sheetStream(const XlsSheet &sheet, const std::vector<QString> &strings)
{
    // Maxima of the 1-based positions; a sheet without cells leaves both at 0.
    int lastRow = 0, lastColumn = 0;
    for (const XlsCell &c : sheet.cells) {
        lastRow = std::max(lastRow, c.row);
        lastColumn = std::max(lastColumn, c.column);
    }
    QByteArray out = bof(0x0010);
    Bytes dim;
    // DIMENSION holds the last row and column plus one, which equals the 1-based maxima.
    dim.u32(0).u32(quint32(lastRow)).u16(0).u16(quint16(lastColumn)).u16(0);
    out += record(Dimension, dim.data);
    for (const XlsCell &c : sheet.cells) {
        // Indexes 0, 1 and 2 pick the general, date and date-time XFs that buildXls writes in that
        // order.
        const quint16 xfIndex = c.look == XlsCell::Date ? 1 : c.look == XlsCell::DateTime ? 2 : 0;
        Bytes b;
        // Records take 0-based positions.
        b.u16(quint16(c.row - 1)).u16(quint16(c.column - 1)).u16(xfIndex);
        if (const auto *number = std::get_if<double>(&c.value)) {
            b.f64(*number);
            out += record(Number, b.data);
        } else if (c.inlineLabel) {
            const QString &text = std::get<QString>(c.value);
            b.u16(quint16(text.size())).u8(1).bytes(utf16(text));
            out += record(Label, b.data);
        } else {
            // buildXls collected every non-inline text into strings, so the text is always found
            // and its index is its SST position.
            const auto it = std::find(strings.begin(), strings.end(), std::get<QString>(c.value));
            b.u32(quint32(it - strings.begin()));
            out += record(LabelSst, b.data);
        }
    }
    out += record(Eof, {});
    return out;
}

// One stream named "Workbook" in a version 3 compound file: the header, one
// FAT sector, the stream's sectors, one directory sector.
QByteArray compoundFile(QByteArray stream)
{
    constexpr int SectorSize = 512;
    constexpr quint32 EndOfChain = 0xFFFFFFFE, FreeSector = 0xFFFFFFFF, FatSector = 0xFFFFFFFD,
                      NoStream = 0xFFFFFFFF;
    // Streams under 4096 bytes would belong in the mini stream; keeping the
    // workbook at least that long keeps every stream in ordinary sectors.
    const qsizetype streamSize = std::max<qsizetype>(stream.size(), 4096);
    stream.append(QByteArray(streamSize - stream.size(), '\0'));
    // Rounds up to whole sectors: 5000 bytes gives 10 sectors, then padded to 5120.
    const int streamSectors = int((streamSize + SectorSize - 1) / SectorSize);
    stream.append(QByteArray(streamSectors * SectorSize - stream.size(), '\0'));
    // Sector 0 is the FAT, sectors 1 to streamSectors the stream, and the directory follows: 8
    // stream sectors put it at 9.
    const int directorySector = 1 + streamSectors;
    // One FAT sector holds 128 entries, so the directory index must stay below 128.
    if (directorySector >= SectorSize / 4)
        throw std::runtime_error("fixture too large for one FAT sector");

    Bytes header;
    header.bytes(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)).bytes(QByteArray(16, '\0'));
    header.u16(0x003E).u16(0x0003).u16(0xFFFE).u16(9).u16(6).bytes(QByteArray(6, '\0'));
    // One FAT sector, the directory's start, no mini FAT, and 4096 as the mini stream cutoff that
    // the padding above clears.
    header.u32(0).u32(1).u32(quint32(directorySector)).u32(0).u32(4096).u32(EndOfChain).u32(0).u32(EndOfChain).u32(0);
    header.u32(0); // the FAT is sector 0
    // The other 108 DIFAT slots are free, bringing the header to 512 bytes.
    for (int i = 1; i < 109; ++i)
        header.u32(FreeSector);

    Bytes fat;
    fat.u32(FatSector);
    // Each stream sector points to the next and the last ends the chain: with 8 sectors, entries 1
    // to 7 hold 2 to 8 and entry 8 ends it.
    for (int s = 1; s <= streamSectors; ++s)
        fat.u32(s == streamSectors ? EndOfChain : quint32(s + 1));
    fat.u32(EndOfChain); // the directory
    while (fat.data.size() < SectorSize)
        fat.u32(FreeSector);

    const auto entry = [](const QString &name, quint8 type, quint32 child, quint32 start, quint32 size) {
        Bytes e;
        QByteArray n = utf16(name);
        // The name length counts the terminating null character, and an empty name counts 0.
        const quint16 nameBytes = name.isEmpty() ? 0 : quint16(n.size() + 2);
        n.append(QByteArray(64 - n.size(), '\0'));
        e.bytes(n).u16(nameBytes).u8(type).u8(1).u32(NoStream).u32(NoStream).u32(child);
        e.bytes(QByteArray(16, '\0')).u32(0).bytes(QByteArray(16, '\0')).u32(start).u32(size).u32(0);
        return e.data;
    };
    // The root's child is entry 1, the Workbook stream.
    QByteArray directory = entry(QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0);
    directory += entry(QStringLiteral("Workbook"), 2, NoStream, 1, quint32(streamSize));
    // Two empty entries fill the directory sector, since four 128-byte entries make 512 bytes.
    directory += entry(QString(), 0, NoStream, 0, 0);
    directory += entry(QString(), 0, NoStream, 0, 0);

    return header.data + fat.data + stream + directory;
}

} // namespace

QByteArray buildXls(const std::vector<XlsSheet> &sheets, bool date1904)
{
    // Distinct texts in first-use order; stringUses counts every use, and the SST header holds
    // both.
    std::vector<QString> strings;
    int stringUses = 0;
    for (const XlsSheet &s : sheets)
        for (const XlsCell &c : s.cells)
            if (const auto *text = std::get_if<QString>(&c.value); text && !c.inlineLabel) {
                ++stringUses;
                if (std::find(strings.begin(), strings.end(), *text) == strings.end())
                    strings.push_back(*text);
            }

    QByteArray globalsHead = bof(0x0005);
    Bytes codepage;
    codepage.u16(1200);
    globalsHead += record(Codepage, codepage.data);
    Bytes mode;
    mode.u16(date1904 ? 1 : 0);
    globalsHead += record(DateMode, mode.data);
    // Five identical FONT records are written before the XF records.
    for (int i = 0; i < 5; ++i)
        globalsHead += font();
    globalsHead += xf(0);  // general
    globalsHead += xf(14); // built-in short date
    globalsHead += xf(22); // built-in date and time

    QByteArray globalsTail;
    Bytes sst;
    sst.u32(quint32(stringUses)).u32(quint32(strings.size()));
    for (const QString &s : strings)
        sst.u16(quint16(s.size())).u8(1).bytes(utf16(s));
    globalsTail += record(Sst, sst.data);
    globalsTail += record(Eof, {});

    std::vector<QByteArray> sheetStreams;
    for (const XlsSheet &s : sheets)
        sheetStreams.push_back(sheetStream(s, strings));

    // BOUNDSHEET records name each sheet and give its stream offset.
    std::vector<QByteArray> boundSheets;
    qsizetype boundSize = 0;
    for (const XlsSheet &s : sheets) {
        Bytes b;
        b.u32(0).u8(0).u8(0).u8(quint8(s.name.size())).u8(1).bytes(utf16(s.name));
        boundSheets.push_back(record(BoundSheet, b.data));
        boundSize += boundSheets.back().size();
    }
    // The first sheet starts right after the globals: a head of 300 bytes, two 24-byte BOUNDSHEETs
    // and a 50-byte tail give 398.
    qsizetype offset = globalsHead.size() + boundSize + globalsTail.size();
    QByteArray stream = globalsHead;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        QByteArray bound = boundSheets[i];
        // Overwrites the offset just after the 4-byte record header.
        qToLittleEndian(quint32(offset), bound.data() + 4);
        stream += bound;
        offset += sheetStreams[i].size();
    }
    stream += globalsTail;
    for (const QByteArray &s : sheetStreams)
        stream += s;
    return compoundFile(stream);
}

} // namespace spreadsheet_fixtures

/*
 * Converts between QString and code page 936 bytes with iconv, using one descriptor per direction
 * and thread, and builds width, padding, cutting, ordering and file helpers on top. Encoding goes
 * through UTF-8: the text is first made UTF-8, then Converter::convert turns it into CP936 and
 * puts one "?" for each whole UTF-8 sequence it cannot convert. Decoding skips a single byte for
 * each "?". The width helpers share forEachCharacter, so padding and cutting agree on how wide a
 * text is. Sorting compares the encoded bytes as unsigned values.
 */
#include "platform/text/gbk.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace platform {
namespace {

// One iconv descriptor per direction and thread, opened on first use.
class Converter {
public:
    Converter(const char *to, const char *from)
        : cd_(iconv_open(to, from))
    {
        // iconv_open signals failure with (iconv_t)-1, not null.
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    // Converts all of `input`; an input sequence that cannot be converted is
    // skipped (`skipLength` tells how far) and replaced by "?".
    QByteArray convert(const QByteArray &input, qsizetype (*skipLength)(const char *, qsizetype))
    {
        // Calling with null buffers resets the shift state, so nothing left from an earlier call
        // on this thread-local descriptor carries over.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        QByteArray output;
        char buffer[4096];
        char *in = const_cast<char *>(input.constData());
        std::size_t inLeft = std::size_t(input.size());
        while (inLeft > 0) {
            char *out = buffer;
            std::size_t outLeft = sizeof buffer;
            // iconv stops when the 4096-byte buffer fills (E2BIG) or at a bad sequence; what it
            // wrote is appended before the cause is looked at, so no output is lost.
            const std::size_t done = iconv(cd_, &in, &inLeft, &out, &outLeft);
            output.append(buffer, out - buffer);
            // Any result other than -1 means every input byte was consumed, so inLeft is already
            // 0.
            if (done != std::size_t(-1))
                break;
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL (a sequence cut short at the end)
            const std::size_t skip = std::min<std::size_t>(inLeft, std::size_t(skipLength(in, qsizetype(inLeft))));
            in += skip;
            inLeft -= skip;
            output.append('?');
        }
        return output;
    }

private:
    iconv_t cd_;
};

qsizetype utf8SequenceLength(const char *p, qsizetype left)
{
    const auto lead = static_cast<unsigned char>(*p);
    // A stray continuation byte (0x80-0xBF) counts as one byte, so each bad byte gets its own "?".
    qsizetype length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return std::min(length, left);
}

qsizetype oneByte(const char *, qsizetype)
{
    return 1;
}

Converter &encoder()
{
    // thread_local because the descriptor carries conversion state between calls, and sharing it
    // across threads would mix that state.
    thread_local Converter c("CP936", "UTF-8");
    return c;
}

Converter &decoder()
{
    thread_local Converter c("UTF-8", "CP936");
    return c;
}

// Calls `each` with every character's width, a surrogate pair being one character.
template <typename F>
void forEachCharacter(const QString &text, F each)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype length = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            length = 2;
        // A high surrogate is at least 0xD800, so a surrogate pair always has width 2.
        if (!each(i, length, text[i].unicode() < 0x80 ? 1 : 2))
            return;
        i += length - 1;
    }
}

QString foldLatinCase(const QString &text)
{
    QString folded = text;
    for (QChar &c : folded) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return folded;
}

} // namespace

QByteArray gbkEncode(const QString &text)
{
    return encoder().convert(text.toUtf8(), utf8SequenceLength);
}

QString gbkDecode(const QByteArray &bytes)
{
    return QString::fromUtf8(decoder().convert(bytes, oneByte));
}

int gbkByteWidth(const QString &text)
{
    int width = 0;
    forEachCharacter(text, [&width](qsizetype, qsizetype, int w) {
        width += w;
        return true;
    });
    return width;
}

QString padLeftToWidth(const QString &text, int width, QChar fill)
{
    // "张三" is 4 wide, so padding it to 6 on the left adds two fill characters in front.
    const int missing = width - gbkByteWidth(text);
    return missing > 0 ? QString(missing, fill) + text : text;
}

QString padRightToWidth(const QString &text, int width, QChar fill)
{
    const int missing = width - gbkByteWidth(text);
    return missing > 0 ? text + QString(missing, fill) : text;
}

QString cutToWidth(const QString &text, int width)
{
    int used = 0;
    qsizetype end = 0;
    // Stops at the first character that does not fit: "A张B" cut to 2 gives "A", because 1 + 2 > 2,
    // and B is never tried.
    forEachCharacter(text, [&](qsizetype at, qsizetype length, int w) {
        if (used + w > width)
            return false;
        used += w;
        end = at + length;
        return true;
    });
    return text.left(end);
}

QByteArray gbkSortKey(const QString &text, Qt::CaseSensitivity cs)
{
    return gbkEncode(cs == Qt::CaseInsensitive ? foldLatinCase(text) : text);
}

int gbkCompare(const QString &a, const QString &b, Qt::CaseSensitivity cs)
{
    const QByteArray ka = gbkSortKey(a, cs);
    const QByteArray kb = gbkSortKey(b, cs);
    // The bytes are compared unsigned because GBK lead bytes are 0x81 and above and would be
    // negative as char. When one key is a prefix of the other, the shorter key sorts first.
    const qsizetype common = std::min(ka.size(), kb.size());
    for (qsizetype i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(ka[i]);
        const auto y = static_cast<unsigned char>(kb[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return ka.size() == kb.size() ? 0 : ka.size() < kb.size() ? -1 : 1;
}

bool writeGbkTextFile(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += gbkEncode(line) + "\r\n";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write cancels, which leaves any existing file at the path unchanged.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::optional<QStringList> readGbkTextFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = gbkDecode(file.readAll());
    // The error is checked after readAll because readAll reports a failed read only through the
    // device.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;

    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // CR followed by LF ends one line only, so "a\r\nb" gives two lines, not three with an
        // empty one between them.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // A text that ends in a line break adds no empty last line.
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

} // namespace platform

/*
 * Reads .xlsx packages through a libzip function table. The constructor opens the zip, and
 * readWorkbook follows the package relationships to find the workbook, its shared strings and
 * styles, and its worksheet parts. It keeps sheet names and part paths in parallel lists. The
 * shared strings and a per-style date flag are kept for load. load fetches one worksheet part with
 * entry and hands it to SheetScanner, which reports each <c> element. Each cell becomes a
 * SheetCell according to its t attribute. The smaller parts are parsed in place with pugixml.
 */
#include "platform/spreadsheet/xlsx_reader.h"

#include "platform/spreadsheet/libzip_calls.h"
#include "platform/spreadsheet/read_failures.h"

#include <QFile>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <pugixml.hpp>

namespace platform {

namespace {

// Cells beyond these row and column limits are dropped by load.
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;
// Any part larger than 1 GiB is reported as damaged before anything is read from it.
constexpr zip_uint64_t LargestPart = 1024ull * 1024 * 1024;

// Element and attribute names without their namespace prefix, so that
// packages written with "x:" prefixes read the same.
bool named(const pugi::xml_node &node, const char *localName)
{
    // Compares only the text after the last colon, so "x:row" and "row" both match "row".
    const char *name = node.name();
    const char *colon = std::strrchr(name, ':');
    return std::strcmp(colon ? colon + 1 : name, localName) == 0;
}

pugi::xml_node child(const pugi::xml_node &parent, const char *localName)
{
    // Returns the first element child with that local name, or an empty node. Calls on an empty
    // pugixml node return empty results, so chains such as child(root, "numFmts").first_child()
    // need no checks.
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && named(n, localName))
            return n;
    return {};
}

pugi::xml_node documentElement(const pugi::xml_document &doc)
{
    // Skips the XML declaration, comments and other non-element nodes at the top of the document.
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element)
            return n;
    return {};
}

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// Excel writes control characters in strings as "_xHHHH_".
QString decodeEscapes(QString text)
{
    // For example, "a_x000D_b" becomes "a", a carriage return, then "b".
    qsizetype at = text.indexOf(QLatin1String("_x"));
    // An escape needs seven characters ("_x", four hex digits, "_"), so the loop stops when fewer
    // remain.
    while (at >= 0 && at + 7 <= text.size()) {
        bool ok = false;
        const ushort code = text.mid(at + 2, 4).toUShort(&ok, 16);
        if (ok && text.at(at + 6) == u'_') {
            text.replace(at, 7, QChar(code));
            // The search resumes after the inserted character. So "_x005F_x0041_" decodes its
            // first escape to "_" and leaves "_x0041_" as text rather than decoding it again.
            at = text.indexOf(QLatin1String("_x"), at + 1);
        } else {
            // Not an escape: the search skips past this "_x" and continues.
            at = text.indexOf(QLatin1String("_x"), at + 2);
        }
    }
    return text;
}

// The text of a shared string item or an inline string: a plain <t>, or the
// <t> of every rich-text run; phonetic guides are left out.
QString stringItemText(const pugi::xml_node &item)
{
    QString text;
    // Rich-text runs <r> add their <t>; phonetic <rPh> elements match neither branch and are
    // skipped.
    for (pugi::xml_node n = item.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element)
            continue;
        if (named(n, "t")) {
            text += utf8(n.child_value());
        } else if (named(n, "r")) {
            if (pugi::xml_node t = child(n, "t"))
                text += utf8(t.child_value());
        }
    }
    return text.contains(QLatin1String("_x")) ? decodeEscapes(text) : text;
}

// Built-in number formats that show dates or times, the East Asian ones included.
bool isBuiltInDateFormat(int id)
{
    // Ids in 14–22, 27–36, 45–47 and 50–58 count as dates. Any other id with no custom format
    // counts as a number.
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// A format code shows a date or a time when, outside quoted text, escapes and
// bracketed parts, its first section holds a date or time letter.
bool isDateFormatCode(const QString &code)
{
    // quoted tracks whether the scan is inside "..." text, and bracket tracks the nesting depth of
    // [...] parts.
    bool quoted = false;
    int bracket = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (quoted) {
            quoted = c != u'"';
            continue;
        }
        if (c == u'"') {
            quoted = true;
        } else if (c == u'[') {
            ++bracket;
        } else if (c == u']') {
            // The depth never goes below 0, so a stray "]" cannot hide the letters that follow it.
            bracket = std::max(0, bracket - 1);
        } else if (bracket > 0) {
            continue;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            // A backslash, "_" or "*" takes the next character literally, so that character is
            // skipped: "\h0" is not a date.
            ++i;
        } else if (c == u';') {
            // Only the first section counts, so "0;yyyy" is not a date; "[Red]0.00" is not one
            // either, since the bracketed part is skipped.
            return false;
        } else {
            switch (c.toLower().unicode()) {
            case u'y':
            case u'm':
            case u'd':
            case u'h':
            case u's':
                return true;
            default:
                break;
            }
        }
    }
    return false;
}

// "xl/worksheets/../x.xml" -> "xl/x.xml"
QString normalisedPath(const QString &path)
{
    QStringList out;
    // Empty parts are skipped, so a leading slash and doubled slashes disappear: "/xl//a.xml"
    // gives "xl/a.xml".
    for (const QString &part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            out.removeLast();
        else if (part != QLatin1String("."))
            out << part;
    }
    return out.join(u'/');
}

QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

QString resolveTarget(const QString &fromFolder, const QString &target)
{
    // A target starting with "/" is taken from the package root; any other target is taken from
    // the folder of the part that refers to it, so "xl" plus "worksheets/sheet1.xml" gives
    // "xl/worksheets/sheet1.xml".
    if (target.startsWith(u'/'))
        return normalisedPath(target);
    return normalisedPath(fromFolder.isEmpty() ? target : fromFolder + u'/' + target);
}

QString relsPathOf(const QString &part)
{
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and "workbook.xml" gives
    // "_rels/workbook.xml.rels".
    const QString folder = folderOf(part);
    const QString file = part.mid(folder.size() + (folder.isEmpty() ? 0 : 1));
    return (folder.isEmpty() ? QString() : folder + u'/') + QStringLiteral("_rels/") + file + QStringLiteral(".rels");
}

bool isTrue(const pugi::xml_attribute &a)
{
    // A missing attribute has an empty value and so reads as false.
    const char *v = a.value();
    return std::strcmp(v, "1") == 0 || std::strcmp(v, "true") == 0;
}

} // namespace

XlsxReader::XlsxReader(const QString &fileName) : WorkbookReader(fileName), m_calls(&libZipLibrary(fileName))
{
    int error = 0;
    // ZIP_RDONLY opens the file only for reading; any open failure is reported as a damaged file.
    m_zip = m_calls->zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, &error);
    if (!m_zip)
        throw read_failures::damaged(fileName);
    // A throwing constructor skips the destructor, so the archive is discarded here and m_zip
    // nulled before the error is passed on.
    try {
        readWorkbook();
    } catch (...) {
        m_calls->zip_discard(m_zip);
        m_zip = nullptr;
        throw;
    }
}

XlsxReader::~XlsxReader()
{
    if (m_zip)
        m_calls->zip_discard(m_zip);
}

// Returns nullopt when no part has that name (looked up ignoring case). Throws when the part
// exists but its size is unknown, it exceeds LargestPart, or it cannot be fully read.
std::optional<QByteArray> XlsxReader::entry(const QString &path) const
{
    const zip_int64_t index = m_calls->zip_name_locate(m_zip, path.toUtf8().constData(), ZIP_FL_NOCASE);
    if (index < 0)
        return std::nullopt;
    zip_stat_t stat;
    m_calls->zip_stat_init(&stat);
    if (m_calls->zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)
        || stat.size > LargestPart)
        throw read_failures::damaged(fileName(), path);
    zip_file_t *file = m_calls->zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file)
        throw read_failures::damaged(fileName(), path);
    QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
    zip_int64_t done = 0;
    // zip_fread may return fewer bytes than asked, so it is called until the size is reached. A
    // zero or negative result stops the loop, and the size check below then fails.
    while (done < zip_int64_t(stat.size)) {
        const zip_int64_t n = m_calls->zip_fread(file, data.data() + done, stat.size - zip_uint64_t(done));
        if (n <= 0)
            break;
        done += n;
    }
    m_calls->zip_fclose(file);
    if (done != zip_int64_t(stat.size))
        throw read_failures::damaged(fileName(), path);
    return data;
}

namespace {

void parse(pugi::xml_document &doc, QByteArray &data, const QString &file, const QString &part)
{
    // The document is built inside data's own buffer, so data must outlive doc. Each caller
    // declares the byte array before the document for this reason. parse_ws_pcdata_single keeps
    // text that is only whitespace, such as a <t> of spaces.
    const pugi::xml_parse_result result = doc.load_buffer_inplace(
        data.data(), std::size_t(data.size()), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result)
        throw read_failures::damaged(file, part);
}

// Id -> target of the relationships in a .rels part, with their types.
struct Relationship {
    QString type;
    QString target;
};

std::map<QString, Relationship> relationships(pugi::xml_document &doc)
{
    std::map<QString, Relationship> out;
    for (pugi::xml_node n = documentElement(doc).first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && named(n, "Relationship"))
            out[utf8(n.attribute("Id").value())] = {utf8(n.attribute("Type").value()),
                                                    utf8(n.attribute("Target").value())};
    return out;
}

} // namespace

void XlsxReader::readWorkbook()
{
    // This default is used when there is no root .rels part or no officeDocument relationship;
    // otherwise the last matching relationship in Id order wins.
    QString workbookPath = QStringLiteral("xl/workbook.xml");
    if (auto rootRels = entry(QStringLiteral("_rels/.rels"))) {
        pugi::xml_document doc;
        parse(doc, *rootRels, fileName(), QStringLiteral("_rels/.rels"));
        for (const auto &[id, rel] : relationships(doc))
            if (rel.type.endsWith(QLatin1String("/officeDocument")))
                workbookPath = resolveTarget(QString(), rel.target);
    }
    auto workbookXml = entry(workbookPath);
    if (!workbookXml)
        throw read_failures::notWorkbook(fileName());
    pugi::xml_document workbook;
    parse(workbook, *workbookXml, fileName(), workbookPath);
    const pugi::xml_node root = documentElement(workbook);
    if (!named(root, "workbook"))
        throw read_failures::notWorkbook(fileName());
    // The 1904 date system applies to every sheet loaded from this workbook.
    if (isTrue(child(root, "workbookPr").attribute("date1904")))
        m_dateSystem = DateSystem::Excel1904;

    std::map<QString, Relationship> rels;
    const QString relsPath = relsPathOf(workbookPath);
    if (auto relsXml = entry(relsPath)) {
        pugi::xml_document doc;
        parse(doc, *relsXml, fileName(), relsPath);
        rels = relationships(doc);
    }
    // Targets in the workbook's relationships are resolved from the workbook's own folder.
    const QString folder = folderOf(workbookPath);
    // If either part is missing, m_sharedStrings or m_dateStyles stays empty; "s" cells are then
    // dropped and numbers are not read as dates.
    for (const auto &[id, rel] : rels) {
        if (rel.type.endsWith(QLatin1String("/sharedStrings")))
            readSharedStrings(resolveTarget(folder, rel.target));
        else if (rel.type.endsWith(QLatin1String("/styles")))
            readStyles(resolveTarget(folder, rel.target));
    }

    // Sheets are taken in workbook order, and that order gives the indexes load is called with.
    for (pugi::xml_node s = child(root, "sheets").first_child(); s; s = s.next_sibling()) {
        if (s.type() != pugi::node_element || !named(s, "sheet"))
            continue;
        QString relId;
        for (pugi::xml_attribute a = s.first_attribute(); a; a = a.next_attribute()) {
            const char *name = a.name();
            const char *colon = std::strrchr(name, ':');
            // Only a prefixed attribute whose local name is "id" is taken, such as "r:id"; an
            // unprefixed "id" is ignored.
            if (colon && std::strcmp(colon + 1, "id") == 0)
                relId = utf8(a.value());
        }
        const auto rel = rels.find(relId);
        // Skipping a sheet here adds nothing to either list, so m_sheetNames and m_sheetPaths stay
        // the same length and aligned by index.
        if (rel == rels.end() || !rel->second.type.endsWith(QLatin1String("/worksheet")))
            continue; // chart sheets and the like hold no cells
        m_sheetNames << utf8(s.attribute("name").value());
        m_sheetPaths << resolveTarget(folder, rel->second.target);
    }
}

void XlsxReader::readSharedStrings(const QString &path)
{
    auto xml = entry(path);
    if (!xml)
        return;
    pugi::xml_document doc;
    parse(doc, *xml, fileName(), path);
    const pugi::xml_node root = documentElement(doc);
    // uniqueCount only reserves space; when it is missing it reads as 0 and nothing is reserved.
    m_sharedStrings.reserve(std::size_t(root.attribute("uniqueCount").as_uint()));
    // Each <si> is appended in document order, so its position is the index that "s" cells refer
    // to.
    for (pugi::xml_node si = root.first_child(); si; si = si.next_sibling())
        if (si.type() == pugi::node_element && named(si, "si"))
            m_sharedStrings.push_back(stringItemText(si));
}

void XlsxReader::readStyles(const QString &path)
{
    auto xml = entry(path);
    if (!xml)
        return;
    pugi::xml_document doc;
    parse(doc, *xml, fileName(), path);
    const pugi::xml_node root = documentElement(doc);
    std::map<int, bool> customIsDate;
    for (pugi::xml_node f = child(root, "numFmts").first_child(); f; f = f.next_sibling())
        if (f.type() == pugi::node_element && named(f, "numFmt"))
            customIsDate[f.attribute("numFmtId").as_int()] = isDateFormatCode(utf8(f.attribute("formatCode").value()));
    for (pugi::xml_node xf = child(root, "cellXfs").first_child(); xf; xf = xf.next_sibling()) {
        if (xf.type() != pugi::node_element || !named(xf, "xf"))
            continue;
        const int id = xf.attribute("numFmtId").as_int();
        const auto custom = customIsDate.find(id);
        // One flag per <xf> in order, so a cell's s attribute indexes this list directly.
        m_dateStyles.push_back(custom != customIsDate.end() ? custom->second : isBuiltInDateFormat(id));
    }
}

namespace {

// Sheet parts are by far the largest; they are scanned in place rather than
// built into a document tree, which keeps 10,000 rows of 80 columns well
// under a second. Only what cells need is looked at: <row r>, <c r t s>,
// <v>, and the <t> of inline strings (outside phonetic runs).
class SheetScanner {
public:
    // p walks forward through the buffer and never moves back; e is one past its end.
    SheetScanner(const char *begin, const char *end) : p(begin), e(end) {}

    struct Cell {
        int row = 0;
        int column = 0;
        // type views the part's bytes, so it is valid only while the buffer being scanned lives.
        std::string_view type;
        unsigned style = 0;
        bool hasValue = false;
        std::string value; // of <v>, entities decoded
        QString inlineText;
        bool hasInline = false;
    };

    // Calls done(cell) for every <c>; false when the part is not well-formed.
    template<typename Done>
    bool scan(Done &&done)
    {
        // row and column hold the last position seen, for rows and cells that carry no r
        // attribute.
        int row = 0;
        int column = 0;
        Cell cell;
        bool inCell = false, inInline = false, inSheetData = false;
        // The nesting depth of <rPh> phonetic runs; inline <t> text inside them is ignored.
        int phonetic = 0;
        while (true) {
            while (p < e && *p != '<')
                ++p;
            // Running out of input is acceptable only outside any open <c> and <sheetData>.
            if (p >= e)
                return !inCell && !inSheetData;
            // Processing instructions, comments and declarations are skipped whole; one that is
            // never closed makes the part malformed.
            if (startsWith("<?")) {
                if (!skipPast("?>"))
                    return false;
                continue;
            }
            if (startsWith("<!--")) {
                if (!skipPast("-->"))
                    return false;
                continue;
            }
            if (startsWith("<!")) {
                if (!skipPast(">"))
                    return false;
                continue;
            }
            // A closing tag has its name read after "</", then everything up to ">" is skipped.
            const bool closing = p + 1 < e && p[1] == '/';
            p += closing ? 2 : 1;
            const std::string_view name = localName(readName());
            if (closing) {
                if (!skipPast(">"))
                    return false;
                if (name == "c" && inCell) {
                    // The cell is reported at </c>, once its <v> or inline text has been gathered.
                    done(cell);
                    inCell = false;
                } else if (name == "is") {
                    inInline = false;
                } else if (name == "rPh") {
                    phonetic = std::max(0, phonetic - 1);
                } else if (name == "sheetData") {
                    // Scanning stops at </sheetData>, so the parts of the sheet after the cells
                    // are never read.
                    return !inCell;
                }
                continue;
            }
            std::string_view r, t, s;
            bool selfClosing = false;
            if (!readAttributes(r, t, s, selfClosing))
                return false;
            if (name == "sheetData") {
                // A self-closing <sheetData/> is a sheet without cells and leaves nothing open.
                inSheetData = !selfClosing;
            } else if (name == "row") {
                // A <row> without r follows the previous row; each row resets the column count.
                row = r.empty() ? row + 1 : toInt(r);
                column = 0;
            } else if (name == "c") {
                int refRow = 0, refColumn = 0;
                // "B3" gives column 2, and the row still comes from the enclosing <row>. A missing
                // or unreadable reference takes the column after the previous cell.
                column = parseReference(r, refRow, refColumn) ? refColumn : column + 1;
                cell = Cell{};
                cell.row = row;
                cell.column = column;
                cell.type = t;
                // A missing s gives toInt("") = 0, the first style.
                cell.style = unsigned(toInt(s));
                // A self-closing <c/> is reported at once, with no value or inline text.
                if (selfClosing)
                    done(cell);
                else
                    inCell = true;
            } else if (selfClosing) {
                // Other self-closing elements, such as an empty <v/>, carry nothing and are passed
                // over.
                continue;
            } else if (name == "v" && inCell) {
                cell.hasValue = true;
                // The text is read up to the next tag; </v> itself is then handled as an ordinary
                // closing tag.
                if (!readText(cell.value))
                    return false;
            } else if (name == "is" && inCell) {
                inInline = true;
                cell.hasInline = true;
            } else if (name == "rPh") {
                ++phonetic;
            } else if (name == "t" && inInline && phonetic == 0) {
                std::string text;
                if (!readText(text))
                    return false;
                cell.inlineText += QString::fromUtf8(text.data(), qsizetype(text.size()));
            }
        }
    }

    // "AB12" gives column 1×26 + 2 = 28 and row 12, and "$A$1" reads as A1. Lowercase letters,
    // other characters, a zero, or a value beyond the sheet limits all return false.
    static bool parseReference(std::string_view ref, int &row, int &column)
    {
        row = column = 0;
        std::size_t i = 0;
        for (; i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z'; ++i)
            column = column * 26 + (ref[i] - 'A' + 1);
        for (; i < ref.size() && ref[i] == '$'; ++i) {
        }
        for (; i < ref.size() && ref[i] >= '0' && ref[i] <= '9'; ++i)
            row = row * 10 + (ref[i] - '0');
        return i == ref.size() && column > 0 && row > 0 && column <= MaxColumns && row <= MaxRows;
    }

private:
    // Stops at the first non-digit, so "12x" gives 12 and "" gives 0. It also stops once the value
    // passes MaxRows, which keeps it below about 10.5 million and free of overflow.
    static int toInt(std::string_view text)
    {
        int v = 0;
        for (const char c : text) {
            if (c < '0' || c > '9' || v > MaxRows)
                break;
            v = v * 10 + (c - '0');
        }
        return v;
    }

    bool startsWith(const char *prefix) const
    {
        const std::size_t n = std::strlen(prefix);
        return std::size_t(e - p) >= n && std::memcmp(p, prefix, n) == 0;
    }

    bool skipPast(const char *marker)
    {
        // Moves p just past the marker; when the marker is missing it returns false and leaves p
        // where it was.
        const std::string_view rest(p, std::size_t(e - p));
        const std::size_t at = rest.find(marker);
        if (at == std::string_view::npos)
            return false;
        p += at + std::strlen(marker);
        return true;
    }

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    std::string_view readName()
    {
        const char *start = p;
        // A name ends at whitespace, ">", "/" or "=", so "<c/>" reads "c".
        while (p < e && !isSpace(*p) && *p != '>' && *p != '/' && *p != '=')
            ++p;
        return {start, std::size_t(p - start)};
    }

    static std::string_view localName(std::string_view name)
    {
        const std::size_t colon = name.rfind(':');
        return colon == std::string_view::npos ? name : name.substr(colon + 1);
    }

    // Reads attributes until ">" or "/>". Only r, t and s are kept, as undecoded views into the
    // buffer, and each name is compared whole.
    bool readAttributes(std::string_view &r, std::string_view &t, std::string_view &s, bool &selfClosing)
    {
        while (true) {
            while (p < e && isSpace(*p))
                ++p;
            if (p >= e)
                return false;
            if (*p == '>') {
                ++p;
                return true;
            }
            if (*p == '/') {
                if (p + 1 >= e || p[1] != '>')
                    return false;
                p += 2;
                selfClosing = true;
                return true;
            }
            const std::string_view name = readName();
            while (p < e && isSpace(*p))
                ++p;
            if (p >= e || *p != '=')
                return false;
            ++p;
            while (p < e && isSpace(*p))
                ++p;
            // Both quote styles are accepted, and the value runs to the matching quote.
            if (p >= e || (*p != '"' && *p != '\''))
                return false;
            const char quote = *p++;
            const char *start = p;
            while (p < e && *p != quote)
                ++p;
            if (p >= e)
                return false;
            const std::string_view value(start, std::size_t(p - start));
            ++p;
            if (name == "r")
                r = value;
            else if (name == "t")
                t = value;
            else if (name == "s")
                s = value;
        }
    }

    // The character data up to the next tag, CDATA sections included, with
    // entities and character references decoded.
    bool readText(std::string &out)
    {
        // Stops at a '<' that does not begin CDATA and leaves p on it, so the next tag is read
        // normally. CDATA content is copied without decoding.
        while (p < e) {
            if (*p == '<') {
                if (!startsWith("<![CDATA["))
                    return true;
                p += 9;
                const std::string_view rest(p, std::size_t(e - p));
                const std::size_t end = rest.find("]]>");
                if (end == std::string_view::npos)
                    return false;
                out.append(p, end);
                p += end + 3;
            } else if (*p == '&') {
                // An entity is looked for within 12 bytes, which fits "&#x1F600;". With no ';' in
                // that window, the part counts as malformed.
                const std::string_view rest(p, std::size_t(std::min<std::ptrdiff_t>(e - p, 12)));
                const std::size_t semi = rest.find(';');
                if (semi == std::string_view::npos)
                    return false;
                appendEntity(rest.substr(1, semi - 1), out);
                p += semi + 1;
            } else {
                out.push_back(*p++);
            }
        }
        // Input that ends inside text is malformed, because a closing tag must follow.
        return false;
    }

    static void appendEntity(std::string_view entity, std::string &out)
    {
        // Named entities other than these five, and empty ones, add nothing.
        if (entity == "amp")
            out.push_back('&');
        else if (entity == "lt")
            out.push_back('<');
        else if (entity == "gt")
            out.push_back('>');
        else if (entity == "quot")
            out.push_back('"');
        else if (entity == "apos")
            out.push_back('\'');
        else if (!entity.empty() && entity[0] == '#') {
            const bool hex = entity.size() > 1 && (entity[1] == 'x' || entity[1] == 'X');
            const QString digits = QString::fromLatin1(entity.substr(hex ? 2 : 1).data(),
                                                       qsizetype(entity.size() - (hex ? 2 : 1)));
            // Digits that fail to parse give code 0. "&#65;" and "&#x41;" both add "A", encoded as
            // UTF-8 through QString.
            const char32_t code = char32_t(digits.toUInt(nullptr, hex ? 16 : 10));
            out += QString::fromUcs4(&code, 1).toStdString();
        }
    }

    const char *p;
    const char *e;
};

} // namespace

SheetContent XlsxReader::load(int index)
{
    // m_sheetNames.at throws for an index outside the worksheets found by readWorkbook.
    SheetContent content(m_sheetNames.at(index), m_dateSystem);
    const QString path = m_sheetPaths.at(index);
    const auto xml = entry(path);
    // A sheet listed in the workbook whose part is missing makes the file damaged.
    if (!xml)
        throw read_failures::damaged(fileName(), path);

    // 24 bytes per cell is a rough lower bound, so a 2.4 MB part reserves 100,000 cells.
    content.reserve(std::size_t(xml->size() / 24)); // the smallest cells take about that many bytes
    // The scanner reads the bytes held by xml, which lives for the whole call, so the views in
    // each Cell stay valid inside the callback.
    SheetScanner scanner(xml->constData(), xml->constData() + xml->size());
    const bool wellFormed = scanner.scan([&](SheetScanner::Cell &c) {
        // Cells before any <row> have row 0 and are dropped, as are cells past the sheet limits.
        if (c.row < 1 || c.row > MaxRows || c.column > MaxColumns)
            return;
        const std::string_view type = c.type;
        // An inlineStr cell, or an <is> with no <v>, takes its inline text with "_xHHHH_" escapes
        // decoded.
        if (type == "inlineStr" || (c.hasInline && !c.hasValue)) {
            content.set(c.row, c.column, SheetCell::ofText(decodeEscapes(c.inlineText)));
        } else if (!c.hasValue) {
            return; // a cell with a format only
        } else if (type == "s") {
            char *end = nullptr;
            const unsigned long long i = std::strtoull(c.value.c_str(), &end, 10);
            // A shared-string index past the table leaves the cell out.
            if (i < m_sharedStrings.size())
                content.set(c.row, c.column, SheetCell::ofText(m_sharedStrings[std::size_t(i)]));
        } else if (type == "str") {
            content.set(c.row, c.column, SheetCell::ofText(decodeEscapes(QString::fromStdString(c.value))));
        } else if (type == "b") {
            content.set(c.row, c.column, SheetCell::ofBoolean(std::atoi(c.value.c_str()) != 0));
        } else if (type == "e") {
            content.set(c.row, c.column, SheetCell::ofError(QString::fromStdString(c.value)));
        } else if (type == "d") {
            // Only the first 19 characters, "yyyy-MM-ddThh:mm:ss", are read, which drops fractions
            // and zones; an unreadable date leaves the cell out.
            const QDateTime moment = QDateTime::fromString(QString::fromStdString(c.value).left(19), Qt::ISODate);
            if (moment.isValid())
                content.set(c.row, c.column, SheetCell::ofDate(serialFromDateTime(moment, m_dateSystem), m_dateSystem));
        } else {
            const char *begin = c.value.data();
            const char *end = begin + c.value.size();
            // Leading spaces and a '+' are skipped first, because from_chars accepts neither.
            while (begin < end && *begin == ' ')
                ++begin;
            if (begin < end && *begin == '+')
                ++begin;
            double value = 0;
            const auto parsed = std::from_chars(begin, end, value);
            // An empty or unparseable number leaves the cell out.
            if (parsed.ec != std::errc() || begin == end)
                return;
            // A style flagged as a date makes the number a date serial in the workbook's date
            // system.
            if (c.style < m_dateStyles.size() && m_dateStyles[c.style])
                content.set(c.row, c.column, SheetCell::ofDate(value, m_dateSystem));
            else
                content.set(c.row, c.column,
                            SheetCell::ofNumber(value, c.value.size() > 15 ? QString::fromStdString(c.value) : QString()));
        }
    });
    // A malformed part throws, and any cells already gathered are discarded.
    if (!wellFormed)
        throw read_failures::damaged(fileName(), path);
    return content;
}

} // namespace platform

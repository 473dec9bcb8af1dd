#include "platform/spreadsheet/xlsx_reader.h"

#include "platform/spreadsheet/read_failures.h"

#include <QFile>
#include <cstring>
#include <pugixml.hpp>
#include <zip.h>

namespace platform {

namespace {

constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;
constexpr zip_uint64_t LargestPart = 1024ull * 1024 * 1024;

// Element and attribute names without their namespace prefix, so that
// packages written with "x:" prefixes read the same.
bool named(const pugi::xml_node &node, const char *localName)
{
    const char *name = node.name();
    const char *colon = std::strrchr(name, ':');
    return std::strcmp(colon ? colon + 1 : name, localName) == 0;
}

pugi::xml_node child(const pugi::xml_node &parent, const char *localName)
{
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && named(n, localName))
            return n;
    return {};
}

pugi::xml_node documentElement(const pugi::xml_document &doc)
{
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
    qsizetype at = text.indexOf(QLatin1String("_x"));
    while (at >= 0 && at + 7 <= text.size()) {
        bool ok = false;
        const ushort code = text.mid(at + 2, 4).toUShort(&ok, 16);
        if (ok && text.at(at + 6) == u'_') {
            text.replace(at, 7, QChar(code));
            at = text.indexOf(QLatin1String("_x"), at + 1);
        } else {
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
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// A format code shows a date or a time when, outside quoted text, escapes and
// bracketed parts, its first section holds a date or time letter.
bool isDateFormatCode(const QString &code)
{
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
            bracket = std::max(0, bracket - 1);
        } else if (bracket > 0) {
            continue;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (c == u';') {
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

// "AB12" -> column 28, row 12; false when it is no cell reference.
bool parseReference(const char *reference, int &row, int &column)
{
    column = 0;
    row = 0;
    const char *p = reference;
    for (; *p >= 'A' && *p <= 'Z'; ++p)
        column = column * 26 + (*p - 'A' + 1);
    for (; *p == '$'; ++p) {
    }
    for (; *p >= '0' && *p <= '9'; ++p)
        row = row * 10 + (*p - '0');
    return *p == 0 && column > 0 && row > 0;
}

// "xl/worksheets/../x.xml" -> "xl/x.xml"
QString normalisedPath(const QString &path)
{
    QStringList out;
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
    if (target.startsWith(u'/'))
        return normalisedPath(target);
    return normalisedPath(fromFolder.isEmpty() ? target : fromFolder + u'/' + target);
}

QString relsPathOf(const QString &part)
{
    const QString folder = folderOf(part);
    const QString file = part.mid(folder.size() + (folder.isEmpty() ? 0 : 1));
    return (folder.isEmpty() ? QString() : folder + u'/') + QStringLiteral("_rels/") + file + QStringLiteral(".rels");
}

bool isTrue(const pugi::xml_attribute &a)
{
    const char *v = a.value();
    return std::strcmp(v, "1") == 0 || std::strcmp(v, "true") == 0;
}

} // namespace

XlsxReader::XlsxReader(const QString &fileName) : WorkbookReader(fileName)
{
    int error = 0;
    m_zip = zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, &error);
    if (!m_zip)
        throw read_failures::damaged(fileName);
    try {
        readWorkbook();
    } catch (...) {
        zip_discard(m_zip);
        m_zip = nullptr;
        throw;
    }
}

XlsxReader::~XlsxReader()
{
    if (m_zip)
        zip_discard(m_zip);
}

std::optional<QByteArray> XlsxReader::entry(const QString &path) const
{
    const zip_int64_t index = zip_name_locate(m_zip, path.toUtf8().constData(), ZIP_FL_NOCASE);
    if (index < 0)
        return std::nullopt;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)
        || stat.size > LargestPart)
        throw read_failures::damaged(fileName(), path);
    zip_file_t *file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file)
        throw read_failures::damaged(fileName(), path);
    QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
    zip_int64_t done = 0;
    while (done < zip_int64_t(stat.size)) {
        const zip_int64_t n = zip_fread(file, data.data() + done, stat.size - zip_uint64_t(done));
        if (n <= 0)
            break;
        done += n;
    }
    zip_fclose(file);
    if (done != zip_int64_t(stat.size))
        throw read_failures::damaged(fileName(), path);
    return data;
}

namespace {

void parse(pugi::xml_document &doc, QByteArray &data, const QString &file, const QString &part)
{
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
    if (isTrue(child(root, "workbookPr").attribute("date1904")))
        m_dateSystem = DateSystem::Excel1904;

    std::map<QString, Relationship> rels;
    const QString relsPath = relsPathOf(workbookPath);
    if (auto relsXml = entry(relsPath)) {
        pugi::xml_document doc;
        parse(doc, *relsXml, fileName(), relsPath);
        rels = relationships(doc);
    }
    const QString folder = folderOf(workbookPath);
    for (const auto &[id, rel] : rels) {
        if (rel.type.endsWith(QLatin1String("/sharedStrings")))
            readSharedStrings(resolveTarget(folder, rel.target));
        else if (rel.type.endsWith(QLatin1String("/styles")))
            readStyles(resolveTarget(folder, rel.target));
    }

    for (pugi::xml_node s = child(root, "sheets").first_child(); s; s = s.next_sibling()) {
        if (s.type() != pugi::node_element || !named(s, "sheet"))
            continue;
        QString relId;
        for (pugi::xml_attribute a = s.first_attribute(); a; a = a.next_attribute()) {
            const char *name = a.name();
            const char *colon = std::strrchr(name, ':');
            if (colon && std::strcmp(colon + 1, "id") == 0)
                relId = utf8(a.value());
        }
        const auto rel = rels.find(relId);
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
    m_sharedStrings.reserve(std::size_t(root.attribute("uniqueCount").as_uint()));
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
        m_dateStyles.push_back(custom != customIsDate.end() ? custom->second : isBuiltInDateFormat(id));
    }
}

SheetContent XlsxReader::load(int index)
{
    SheetContent content(m_sheetNames.at(index), m_dateSystem);
    const QString path = m_sheetPaths.at(index);
    auto xml = entry(path);
    if (!xml)
        throw read_failures::damaged(fileName(), path);
    pugi::xml_document doc;
    parse(doc, *xml, fileName(), path);
    const pugi::xml_node sheetData = child(documentElement(doc), "sheetData");

    int rowNumber = 0;
    for (pugi::xml_node row = sheetData.first_child(); row; row = row.next_sibling()) {
        if (row.type() != pugi::node_element || !named(row, "row"))
            continue;
        const pugi::xml_attribute r = row.attribute("r");
        rowNumber = r ? r.as_int() : rowNumber + 1;
        int column = 0;
        for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element || !named(c, "c"))
                continue;
            int refRow = 0, refColumn = 0;
            if (parseReference(c.attribute("r").value(), refRow, refColumn))
                column = refColumn;
            else
                ++column;
            if (rowNumber < 1 || rowNumber > MaxRows || column > MaxColumns)
                continue;

            const char *type = c.attribute("t").value();
            const pugi::xml_node v = child(c, "v");
            SheetCell cell;
            if (std::strcmp(type, "inlineStr") == 0) {
                cell.kind = SheetCell::Kind::Text;
                cell.text = stringItemText(child(c, "is"));
            } else if (!v) {
                continue; // a cell with a format only
            } else if (std::strcmp(type, "s") == 0) {
                const std::size_t i = std::size_t(v.text().as_ullong(~0ull));
                cell.kind = SheetCell::Kind::Text;
                cell.text = i < m_sharedStrings.size() ? m_sharedStrings[i] : QString();
            } else if (std::strcmp(type, "str") == 0) {
                cell.kind = SheetCell::Kind::Text;
                cell.text = decodeEscapes(utf8(v.child_value()));
            } else if (std::strcmp(type, "b") == 0) {
                cell.kind = SheetCell::Kind::Boolean;
                cell.number = v.text().as_int() != 0 ? 1 : 0;
                cell.text = cell.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            } else if (std::strcmp(type, "e") == 0) {
                cell.kind = SheetCell::Kind::Error;
                cell.text = utf8(v.child_value());
            } else if (std::strcmp(type, "d") == 0) {
                const QDateTime moment = QDateTime::fromString(utf8(v.child_value()).left(19), Qt::ISODate);
                if (!moment.isValid())
                    continue;
                cell.kind = SheetCell::Kind::Date;
                cell.number = serialFromDateTime(moment, m_dateSystem);
                cell.text = dateTextFromSerial(cell.number, m_dateSystem);
            } else {
                const QString literal = utf8(v.child_value());
                if (literal.isEmpty())
                    continue;
                cell.number = v.text().as_double();
                const std::size_t style = c.attribute("s").as_uint();
                if (style < m_dateStyles.size() && m_dateStyles[style]) {
                    cell.kind = SheetCell::Kind::Date;
                    cell.text = dateTextFromSerial(cell.number, m_dateSystem);
                } else {
                    cell.kind = SheetCell::Kind::Number;
                    cell.text = plainNumberText(literal);
                }
            }
            if (cell.kind == SheetCell::Kind::Text && cell.text.isEmpty())
                continue;
            content.set(rowNumber, column, std::move(cell));
        }
    }
    return content;
}

} // namespace platform

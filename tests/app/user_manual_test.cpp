/*
 * Checks the HTML manual and the local pages placed beside the test program. Files are gathered
 * recursively and sorted, and each page's double-quoted href and src values are read with a
 * regular expression. References with a URL scheme are skipped; every other one is resolved
 * against its page's folder and must name an existing file and, when it has a fragment, an element
 * with that id. Further tests require every manual page except the index to be linked from the
 * index, every manual picture to be referenced from a manual page, and the start page and the pane
 * help to link to the index.
 */
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

// The manual and the local pages as the build puts them next to the program:
// every page, picture and anchor they point to must be there.
namespace {

// The test programs are built beside the program.
QString programFolder() { return QCoreApplication::applicationDirPath(); }

// The manual is expected in a "manual" subfolder of the program folder.
QString manualFolder() { return programFolder() + QStringLiteral("/manual"); }

QString readText(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file yields an empty string, which the page test reports as a
    // failure.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QStringList filesUnder(const QString &folder, const QStringList &patterns)
{
    QStringList out;
    QDirIterator it(folder, patterns, QDir::Files, QDirIterator::Subdirectories);
    // Paths are cleaned so they compare equal to the ones checkReference and the reachability test
    // build.
    while (it.hasNext())
        out << QDir::cleanPath(it.next());
    out.sort();
    return out;
}

// The href and src values of a page.
QStringList referencesOf(const QString &html)
{
    // Only double-quoted values are matched, and attribute names in any letter case: HREF counts
    // as href.
    static const QRegularExpression ref(QStringLiteral(R"re((?:href|src)\s*=\s*"([^"]*)")re"),
                                        QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (auto it = ref.globalMatch(html); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

// "VAREX:0101", "https://..." and "mailto:..." are no files.
bool isAddressWithScheme(const QString &reference)
{
    // At least two characters must come before the colon, so a drive path such as "C:/x" is not
    // taken as a scheme and is checked as a file.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(reference).hasMatch();
}

// What is wrong with one reference of a page; empty when it holds.
QString checkReference(const QString &page, const QString &reference)
{
    if (reference.isEmpty())
        return QStringLiteral("empty reference");
    if (isAddressWithScheme(reference))
        return {};
    // The reference is split at its first '#'; whatever follows is the anchor.
    const qsizetype hash = reference.indexOf(u'#');
    const QString file = hash < 0 ? reference : reference.left(hash);
    const QString anchor = hash < 0 ? QString() : reference.mid(hash + 1);
    // "#top" names the page itself; "../img/a.png" in manual/ch/p.html resolves to
    // manual/img/a.png.
    const QString target = file.isEmpty() ? page : QDir::cleanPath(QFileInfo(page).dir().filePath(file));
    if (!QFileInfo(target).isFile())
        return QStringLiteral("missing file ") + target;
    // The anchor is looked up as the literal text id="anchor" anywhere in the target, so name=
    // anchors and single-quoted ids are not found.
    if (!anchor.isEmpty() && !readText(target).contains(QStringLiteral("id=\"%1\"").arg(anchor)))
        return QStringLiteral("missing anchor #") + anchor + QStringLiteral(" in ") + target;
    return {};
}

TEST(UserManual, IsInstalledNextToTheProgramWithItsIndex)
{
    EXPECT_TRUE(QFileInfo(manualFolder() + QStringLiteral("/index.html")).isFile());
    EXPECT_GE(filesUnder(manualFolder(), {QStringLiteral("*.png")}).size(), 1);
}

TEST(UserManual, EveryPageAndPictureReferencedExists)
{
    QStringList pages = filesUnder(manualFolder(), {QStringLiteral("*.html")});
    pages << filesUnder(programFolder() + QStringLiteral("/calventoweb"), {QStringLiteral("*.html")});
    pages << programFolder() + QStringLiteral("/start.html");
    // More than three pages must be found, or the checks below would have little to cover.
    ASSERT_GT(pages.size(), 3);
    for (const QString &page : pages) {
        const QString html = readText(page);
        // Stops at the first unreadable page instead of reporting it as having no references.
        ASSERT_FALSE(html.isEmpty()) << page.toStdString();
        for (const QString &reference : referencesOf(html)) {
            const QString fault = checkReference(page, reference);
            EXPECT_TRUE(fault.isEmpty()) << page.toStdString() << ": " << fault.toStdString();
        }
    }
}

TEST(UserManual, EveryChapterAndPictureIsReachedFromThePages)
{
    const QString index = manualFolder() + QStringLiteral("/index.html");
    QSet<QString> referenced;
    for (const QString &page : filesUnder(manualFolder(), {QStringLiteral("*.html")}))
        for (const QString &reference : referencesOf(readText(page))) {
            if (isAddressWithScheme(reference))
                continue;
            // Fragment-only references have an empty file part and add nothing, since they point
            // back into their own page.
            const QString file = reference.section(u'#', 0, 0);
            if (!file.isEmpty())
                referenced.insert(QDir::cleanPath(QFileInfo(page).dir().filePath(file)));
        }
    const QStringList indexLinks = referencesOf(readText(index));
    for (const QString &page : filesUnder(manualFolder(), {QStringLiteral("*.html")})) {
        if (page == QDir::cleanPath(index))
            continue;
        // The relative name, such as "ch/pay.html", must appear in the index exactly as written,
        // so a link spelled "./ch/pay.html" would not count.
        const QString name = QDir(manualFolder()).relativeFilePath(page);
        EXPECT_TRUE(indexLinks.contains(name)) << "not in the contents: " << name.toStdString();
    }
    // Only references from manual pages count; a picture used only by start.html or the pane pages
    // is reported as unused.
    for (const QString &picture : filesUnder(manualFolder(), {QStringLiteral("*.png"), QStringLiteral("*.jpg")}))
        EXPECT_TRUE(referenced.contains(picture)) << "unused picture: " << picture.toStdString();
}

TEST(UserManual, StartPageAndPaneHelpLeadToIt)
{
    for (const QString &page : {QStringLiteral("/start.html"), QStringLiteral("/calventoweb/help.html")}) {
        bool leads = false;
        const QString path = programFolder() + page;
        // References are resolved without removing their fragment, so only an exact link to the
        // manual index, with no "#...", makes the page pass.
        for (const QString &reference : referencesOf(readText(path)))
            leads = leads
                    || QDir::cleanPath(QFileInfo(path).dir().filePath(reference))
                           == QDir::cleanPath(manualFolder() + QStringLiteral("/index.html"));
        EXPECT_TRUE(leads) << page.toStdString();
    }
}

} // namespace

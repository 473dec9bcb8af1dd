/*
 * Checks that a library that cannot be loaded, or one lacking the calls needed, makes the writer
 * and reader fail. The message must name the file and the library, and for a library that loads it
 * must name the first missing call. lookForNextSpreadsheetLibraryUnder redirects only the next
 * load. So after each refusal the same save or open is repeated and must succeed, and a failed
 * save must leave the old file and no other file behind.
 */
#include "platform/spreadsheet/spreadsheet_error.h"
#include "platform/spreadsheet/spreadsheet_libraries.h"
#include "platform/spreadsheet/workbook_reader.h"
#include "platform/spreadsheet/workbook_writer.h"
#include "spreadsheet_fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// A library that is not there, and one that is there but is no spreadsheet library.
// `why` is given the first call the reader or writer resolves.
struct LibraryCase {
    const char *lookedFor;
    QString (*why)(const char *firstCall);
};
// One name that no system provides, and the C library, which loads but lacks every spreadsheet
// call.
const LibraryCase libraryCases[] = {
    {"libcalvento-absent.so.0",
     [](const char *) { return QStringLiteral("无法加载电子表格组件libcalvento-absent.so.0，请安装它后再试。"); }},
    {"libc.so.6",
     [](const char *firstCall) {
         // %1 is the first call the reader or writer tries to resolve.
         return QStringLiteral("电子表格组件libc.so.6缺少%1，请安装它的新版本后再试。").arg(firstCall);
     }},
};

QByteArray contentOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(SpreadsheetLibraries, AWriterWithoutItsLibraryWritesNothingAndSaysWhichIsMissing)
{
    for (const LibraryCase &c : libraryCases) {
        QTemporaryDir dir;
        const QString file = dir.filePath("工资表.xlsx");
        // Older content, to show that a failed save leaves the file untouched.
        spreadsheet_fixtures::writeFile(file, "an older workbook");
        WorkbookWriter writer(QStringLiteral("工资表"));
        writer.addSheet().setText(1, 1, QStringLiteral("张三"));

        lookForNextSpreadsheetLibraryUnder(c.lookedFor);
        try {
            writer.save(file);
            ADD_FAILURE() << "saved without " << c.lookedFor;
        } catch (const SpreadsheetError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("无法写入Excel文件 %1：%2")
                                       .arg(QDir::toNativeSeparators(file), c.why("workbook_new_opt")));
            EXPECT_EQ(e.fileName(), file);
        }
        EXPECT_EQ(contentOf(file), "an older workbook");
        // Only the original file remains, so the failed save left no temporary file behind.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"工资表.xlsx"});

        // Only the next load looks elsewhere: the writer's own library serves the save after it.
        writer.save(file);
        EXPECT_EQ(openWorkbook(file)->firstSheet().text(1, 1), QStringLiteral("张三"));
    }
}

TEST(SpreadsheetLibraries, AReaderWithoutItsLibraryRefusesTheFileAndSaysWhichIsMissing)
{
    QTemporaryDir dir;
    const QString xlsx = dir.filePath("新格式.xlsx");
    WorkbookWriter writer;
    writer.addSheet().setText(1, 1, QStringLiteral("新格式"));
    writer.save(xlsx);
    const QString xls = dir.filePath("旧格式.xls");
    spreadsheet_fixtures::writeFile(
        xls, spreadsheet_fixtures::buildXls({{QStringLiteral("S"), {{1, 1, QStringLiteral("旧格式")}}}}));

    // The first call resolved differs by format, zip for .xlsx and freexl for .xls.
    const std::pair<QString, const char *> workbooks[] = {{xlsx, "zip_open"}, {xls, "freexl_open"}};
    for (const LibraryCase &c : libraryCases) {
        for (const auto &[file, firstCall] : workbooks) {
            lookForNextSpreadsheetLibraryUnder(c.lookedFor);
            try {
                openWorkbook(file);
                ADD_FAILURE() << "read " << file.toStdString() << " without " << c.lookedFor;
            } catch (const SpreadsheetError &e) {
                EXPECT_EQ(e.message(), QStringLiteral("无法读取Excel文件 %1：%2")
                                           .arg(QDir::toNativeSeparators(file), c.why(firstCall)));
                EXPECT_EQ(e.fileName(), file);
            }
            // Each workbook's first cell holds its file's base name, so this check also shows the
            // right file was read.
            EXPECT_EQ(openWorkbook(file)->firstSheet().text(1, 1), QFileInfo(file).completeBaseName());
        }
    }
}

/*
 * Test helpers that read back what the employee browser would print or export. markedStatusPanels
 * names the status panels whose style sheet draws them inset. BrowserPrintCapture saves
 * TFrmHuman's three static print hooks and, while alive, replaces them with lambdas that append
 * one text line per request to m_out; capture walks the tbPrint menu, triggers each entry in turn
 * and keys that entry's lines by its menu path. The destructor puts the saved hooks back and
 * deletes FmLVDatePrint.
 */
#pragma once

#include "core/datamodule/dm_hrms.h"
#include "core/text_print_preview.h"
#include "employees/browser/employee_commands.h"
#include "employees/browser/employee_page.h"
#include "employees/browser/frm_human.h"
#include "platform/report/report_template.h"
#include "platform/spreadsheet/sheet_content.h"
#include "platform/spreadsheet/workbook_reader.h"
#include "support/scripted_dialogs.h"

#include <QAction>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace testing_support {

// The status panels drawn as chosen (sunken), by name.
inline QStringList markedStatusPanels(const TFrmHuman &window)
{
    QStringList marked;
    // A panel counts as marked only when its style sheet mentions inset, so the result follows the
    // drawn style, not any checked state.
    for (const QPushButton *panel : {window.Pnl_zz, window.Pnl_Lz, window.Pnl_sy, window.Pnl_All, window.Pnl_wz})
        if (panel->styleSheet().contains(QStringLiteral("inset")))
            marked << panel->objectName();
    return marked;
}

// What each print and export of the employee browser's "打印" menu would
// produce, its entries pressed one after another: the caption or title it
// names, the class it prints and the employees it lists; for the workbook
// its proposed file name, its title and its rows. The entries that print
// one chosen employee or an empty form, and the work card settings, take
// nothing from the list and are left out.
class BrowserPrintCapture {
public:
    // The current hooks are copied into m_card, m_grid and m_report before the body replaces them,
    // so the destructor can restore them.
    BrowserPrintCapture(TFrmHuman &window, ScriptedDialogs &dialogs, QString folder)
        : m_window(window), m_dialogs(dialogs), m_folder(std::move(folder)), m_card(TFrmHuman::PrintCard),
          m_grid(TFrmHuman::PreviewGrid), m_report(TFrmHuman::PreviewReport)
    {
        // A source with statement rows 赵一,钱二,孙三 on page 5 adds 卡片第5页：赵一,钱二,孙三; sources with an
        // empty statement add nothing.
        TFrmHuman::PrintCard = [this](const employee_commands::CardPrint &print) {
            for (const employee_commands::CardSource &source : print)
                if (!source.sql.isEmpty())
                    m_out << QStringLiteral("卡片第%1页：").arg(source.page) + namesOf(source.sql);
        };
        // The layout argument is ignored; only caption, status and the listed names reach the
        // line.
        TFrmHuman::PreviewGrid = [this](const platform::SqlStatement &sql, const QString &caption, int status, int) {
            m_out << QStringLiteral("表格【%1】类别%2：").arg(caption).arg(status) + namesOf(sql);
        };
        // Only the first source is read, so request.sources must hold at least one.
        TFrmHuman::PreviewReport = [this](const platform::TemplateRequest &request) {
            QStringList names;
            for (int row = 0; row < request.sources[0].rowCount(); ++row)
                names << request.sources[0].value(row, QStringLiteral("sName")).toString();
            m_out << request.title + u'：' + names.join(u',');
        };
    }
    ~BrowserPrintCapture()
    {
        TFrmHuman::PrintCard = m_card;
        TFrmHuman::PreviewGrid = m_grid;
        TFrmHuman::PreviewReport = m_report;
        delete FmLVDatePrint;
    }
    // The hook lambdas hold this, so copying is refused; a copy's destructor would restore the
    // hooks a second time.
    BrowserPrintCapture(const BrowserPrintCapture &) = delete;
    BrowserPrintCapture &operator=(const BrowserPrintCapture &) = delete;

    // Every entry pressed, by its place in the menu.
    QMap<QString, QStringList> capture()
    {
        QMap<QString, QStringList> made;
        auto *button = m_window.findChild<QToolButton *>(QStringLiteral("tbPrint"));
        // EXPECT_TRUE records a failure without stopping, and the check below then returns an
        // empty map instead of using a missing menu.
        EXPECT_TRUE(button && button->menu());
        if (button && button->menu())
            pressAll(button->menu(), QString(), made);
        return made;
    }

    // The workbook entry alone.
    QStringList exported() { return capture().value(ExportEntry); }

    static inline const QString ExportEntry = QStringLiteral("导出-员工档案列表导为Excel");

private:
    // Submenus recurse with the parent text and " → " as prefix, so leaf B under A is keyed "A →
    // B"; submenus whose text holds (单个) or (空表) are skipped whole, and separators and 工作证打印设置 are
    // never pressed. A repeated path overwrites the earlier entry.
    void pressAll(QMenu *menu, const QString &path, QMap<QString, QStringList> &made)
    {
        for (QAction *action : menu->actions()) {
            const QString entry = path + action->text();
            if (action->menu()) {
                if (!action->text().contains(QStringLiteral("(单个)")) && !action->text().contains(QStringLiteral("(空表)")))
                    pressAll(action->menu(), entry + QStringLiteral(" → "), made);
                continue;
            }
            if (action->isSeparator() || action->text() == QStringLiteral("工作证打印设置"))
                continue;
            made.insert(entry, press(action));
        }
    }

    QStringList press(QAction *action)
    {
        // m_out is shared with the hook lambdas, so clearing it here keeps each entry's lines
        // apart.
        m_out.clear();
        // Removing any text preview left by an earlier entry lets the check after the trigger see
        // only one this entry opened.
        delete FmLVDatePrint;
        const bool workbook = action->text() == ExportEntry;
        // The counter advances on every press, not only the workbook, so the third entry pressed
        // gets list3.xlsx.
        const QString file = m_folder + QStringLiteral("/list%1.xlsx").arg(++m_files);
        // The file answer is queued before the trigger so the save dialog the export asks for
        // receives it.
        if (workbook)
            m_dialogs.answerFile(file);
        // Only dialogs past this index are reported; a file dialog contributes its last path
        // segment, so ".../list3.xlsx" becomes 建议文件名：list3.xlsx.
        const size_t boxes = m_dialogs.seen().size();
        action->trigger();
        for (size_t i = boxes; i < m_dialogs.seen().size(); ++i) {
            const SeenDialog &seen = m_dialogs.seen()[i];
            m_out << (seen.kind == SeenDialog::File ? QStringLiteral("建议文件名：") + seen.text.section(u'/', -1)
                                                    : QStringLiteral("提示：") + seen.text);
        }
        if (workbook)
            m_out << workbookRows(file);
        if (FmLVDatePrint)
            m_out << firstWords(FmLVDatePrint->REM_Date->toPlainText());
        // Lines come in order: hook lines, dialog lines, workbook rows, then the text preview's
        // words.
        return m_out;
    }

    // The sName column is found case-insensitively; if none matches, name stays -1, value(-1)
    // yields an empty QVariant and every row becomes an empty string.
    static QString namesOf(const platform::SqlStatement &sql)
    {
        const employee_page::Rows rows = employee_page::readAll(*DMhrms, sql);
        int name = -1;
        for (int f = 0; f < rows.fields.size(); ++f)
            if (rows.fields.at(f).compare(QStringLiteral("sName"), Qt::CaseInsensitive) == 0)
                name = f;
        QStringList names;
        for (const QVariantList &row : rows.values)
            names << row.value(name).toString();
        return names.join(u',');
    }

    // A text print's title, maker, column header and rows, each by its first word.
    static QString firstWords(const QString &text)
    {
        // " 赵一 男 " trims to "赵一 男" and gives 赵一; each first word is cut to 8 characters and blank
        // lines are dropped.
        QStringList words;
        for (const QString &line : text.split(u'\n'))
            if (const QString trimmed = line.trimmed(); !trimmed.isEmpty())
                words << trimmed.section(u' ', 0, 0).left(8);
        return words.join(u',');
    }

    // The workbook's title and the first column of its rows.
    static QString workbookRows(const QString &file)
    {
        auto reader = platform::openWorkbook(file);
        // A workbook that cannot be opened is reported as 没有写出 rather than failing.
        if (!reader)
            return QStringLiteral("没有写出");
        const platform::SheetContent &sheet = reader->firstSheet();
        QStringList rows;
        // Row 1 holds the title and row 2 the captions, so data starts at row 3; only column 1 of
        // each row is taken.
        for (int r = 3; r <= sheet.lastRow(); ++r)
            rows << sheet.text(r, 1);
        return QStringLiteral("工作簿【%1】：").arg(sheet.text(1, 1)) + rows.join(u',');
    }

    TFrmHuman &m_window;
    ScriptedDialogs &m_dialogs;
    QString m_folder;
    int m_files = 0;
    QStringList m_out;
    std::function<void(const employee_commands::CardPrint &)> m_card;
    std::function<void(const platform::SqlStatement &, const QString &, int, int)> m_grid;
    std::function<void(const platform::TemplateRequest &)> m_report;
};

} // namespace testing_support

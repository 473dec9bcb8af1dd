#pragma once

#include "core/modules/module_registry.h"
#include "wages_reports/salary_import/fm_salary_input.h"

#include "payroll/salary_manage_fixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QVariant>
#include <memory>
#include <vector>

class TFrmSalaryManage;

namespace salary_import_testing {

using Row = std::vector<QVariant>; // QString a text cell, double a number, invalid an empty cell

// Writes the rows into the first sheet of a new .xlsx file.
void writeItemWorkbook(const QString &file, const std::vector<Row> &rows);
// The payroll window, shown and destroyed where the spreadsheet's headers
// are not included (both name a platform::PageSetup).
void destroyPayroll(TFrmSalaryManage *&window);

// The standard month (items 基本工资, 奖金, 实发工资 = their sum) and more
// employees: a second 张三 (4), a deleted 钱七 (5), 孙八 who left (6).
class SalaryItemImportTest : public SalaryManageFixture {
protected:
    void SetUp() override
    {
        SalaryManageFixture::SetUp();
        standardMonth();
        addEmployee(5, QStringLiteral("C005"), QStringLiteral("钱七"), QStringLiteral("02"));
        addEmployee(6, QStringLiteral("C006"), QStringLiteral("孙八"), QStringLiteral("02"));
        db().execute(QStringLiteral("UPDATE sthrEmployee SET iflag=1 WHERE iEmplyID=5"));
        db().execute(QStringLiteral("UPDATE sthrEmployee SET iflag=3 WHERE iEmplyID=6"));
        addRow(6, month, {600, 60, 660});
        addRow(1, {5, 1, QStringLiteral("2024-02")}, {1, 2, 3});
        addRow(1, {5, 2, QStringLiteral("2024-03")}, {1, 2, 3});
    }
    void TearDown() override
    {
        window.reset();
        destroyPayroll(manage);
        UnregisterModuleWindow(QStringLiteral("TFmSalaryInput"));
    }
    void addDuplicateName() { addEmployee(4, QStringLiteral("A009"), QStringLiteral("张三"), QStringLiteral("02")); }

    QString book(const QString &name, const std::vector<Row> &rows)
    {
        const QString file = env.filePath(name);
        writeItemWorkbook(file, rows);
        return file;
    }
    void open()
    {
        window = std::make_unique<TFmSalaryInput>();
        window->ApplyArgs(
            {{"Lbl_SuitNo", "1"}, {"Lbl_BatchNo", "5"}, {"Lbl_Date", "2024-03"}, {"Lbl_DeptNo", "01"}});
    }
    // `messages`: the boxes the read is expected to show, answered with OK.
    void read(const QString &file, int messages = 0)
    {
        window->Edt_FileName->setText(file);
        dialogs.answerFile(QString()); // the open dialog cancelled: the typed name is read
        for (int i = 0; i < messages; ++i)
            dialogs.answer(platform::Ok);
        window->BitBtn_FileClick();
    }
    QStringList listed() const
    {
        QStringList out;
        for (int r = 0; r < window->LV_Get->topLevelItemCount(); ++r) {
            const QTreeWidgetItem *row = window->LV_Get->topLevelItem(r);
            QStringList cells{row->data(0, Qt::UserRole).toString()};
            for (int c = 0; c < window->LV_Get->columnCount(); ++c)
                cells << row->text(c);
            out << cells.join(u'|') + (row->checkState(0) == Qt::Checked ? QStringLiteral("|x") : QStringLiteral("|-"));
        }
        return out;
    }
    QStringList captions() const
    {
        QStringList out;
        for (int c = 0; c < window->LV_Get->columnCount(); ++c)
            out << window->LV_Get->headerItem()->text(c);
        return out;
    }
    QStringList salaryRows()
    {
        return testing_support::rowTexts(db(), QStringLiteral("SELECT iEmplyID, sDate, iBatchNo, iSuitNo, fItem1, "
                                                              "fItem2, fItem3 FROM stsySalaryDetail "
                                                              "ORDER BY iEmplyID, sDate, iBatchNo, iSuitNo"));
    }

    std::unique_ptr<TFmSalaryInput> window;
    TFrmSalaryManage *manage = nullptr; // only where the payroll window is shown
};

} // namespace salary_import_testing

/*
 * Reads and writes one remembered workbook file name in program.ini of the program's folder. Each
 * call opens the file anew, so a write is seen by the next read.
 */
#include "payroll/manage/salary_export_path.h"

#include "platform/program_folder.h"

#include <QSettings>

namespace payroll {

namespace {

const QString kKey = QStringLiteral("Salary/SalaryDateExportPath");

QString iniFile() { return platform::ProgramFolder::file(QStringLiteral("program.ini")); }

} // namespace

QString salaryExportPath()
{
    const QSettings ini(iniFile(), QSettings::IniFormat);
    return ini.value(kKey).toString();
}

void setSalaryExportPath(const QString &path)
{
    QSettings ini(iniFile(), QSettings::IniFormat);
    ini.setValue(kKey, path);
}

} // namespace payroll

#include "wages_reports/report/salary_rep_settings.h"

#include "platform/registry.h"

namespace wages_reports {

namespace {

constexpr int DesignedItemWidth = 55;

bool readNumber(const QString &name, int &target)
{
    if (!platform::Registry::contains(name))
        return false;
    const QString text = platform::Registry::value(name);
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw SettingConversionError(name, text);
    target = value;
    return true;
}

void readText(const QString &name, QString &target)
{
    if (platform::Registry::contains(name))
        target = platform::Registry::value(name);
}

} // namespace

SettingConversionError::SettingConversionError(const QString &name, const QString &value)
    : std::runtime_error(QStringLiteral("'%1' is not a valid integer value (%2)").arg(value, name).toStdString()),
      m_name(name), m_value(value)
{
}

QString SalaryRepSettings::defaultSignOffText() { return QStringLiteral("      签字：人事        财务       领导"); }

QString SalaryRepSettings::defaultFooterText()
{
    return QStringLiteral("Calvento 人事工资管理系统 (此处用户可以自定义)");
}

SalaryRepSettings readSalaryRepSettings()
{
    SalaryRepSettings s;
    readNumber(QStringLiteral("printsw"), s.ItemWidth);
    readNumber(QStringLiteral("printsh"), s.RowHeight);
    readNumber(QStringLiteral("printsic"), s.ItemsPerLine);
    readNumber(QStringLiteral("printsfont"), s.FontSize);
    readNumber(QStringLiteral("Pageorie"), s.PageOrientation);
    readText(QStringLiteral("printst"), s.SignOffText);
    readNumber(QStringLiteral("printsp"), s.SlipSpacing);
    readText(QStringLiteral("printstsbfoot"), s.FooterText);
    int order = 1;
    int descending = 0;
    readNumber(QStringLiteral("pritorder"), order);
    readNumber(QStringLiteral("pritdesc"), descending);
    s.OrderField = orderFieldOf(order, descending);
    return s;
}

QString orderFieldOf(int choice, int descending)
{
    static const char16_t *const fields[] = {u"sName", u"sEmplyNo", u"sDeptNo", u"sPost"};
    QString field = choice >= 0 && choice < 4 ? QString::fromUtf16(fields[choice]) : QStringLiteral("sEmplyNo");
    if (descending == 1)
        field += QStringLiteral(" DESC");
    return field;
}

QString orderClause(const QString &employeeTable, const QString &orderField)
{
    return QStringLiteral(" ORDER BY ") + employeeTable + QLatin1Char('.') + orderField;
}

int narrowColumnOffset(int storedItemWidth)
{
    return storedItemWidth < DesignedItemWidth ? DesignedItemWidth - storedItemWidth : 0;
}

bool customPrintWanted()
{
    if (!platform::Registry::contains(QStringLiteral("SysSalaryPrint")))
        return true;
    return platform::Registry::value(QStringLiteral("SysSalaryPrint")) == QStringLiteral("1");
}

} // namespace wages_reports

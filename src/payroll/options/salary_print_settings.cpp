/*
 * Moves the salary print settings between a SalaryPrintSettings value and the platform Registry,
 * where every value is stored as text. Loading replaces only the values whose setting exists, so a
 * missing setting keeps the member's default or shown value; saving writes numbers as decimal text
 * and, in the options page scope, leaves the page orientation and footer untouched.
 */
#include "payroll/options/salary_print_settings.h"

#include "platform/registry.h"

namespace payroll {

namespace {

using platform::Registry;

// " 12 " loads as 12; "12px" either leaves target unchanged or throws, as bad decides; a missing
// setting always leaves it.
void loadNumber(const QString &name, int &target, BadStoredNumber bad)
{
    if (!Registry::contains(name))
        return;
    const QString text = Registry::value(name);
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (ok)
        target = value;
    else if (bad == BadStoredNumber::Throw)
        throw SettingConversionError(name, text);
}

// Text is taken as stored, untrimmed; a setting that exists but is empty empties target.
void loadText(const QString &name, QString &target)
{
    if (Registry::contains(name))
        target = Registry::value(name);
}

void saveNumber(const QString &name, int value) { Registry::setValue(name, QString::number(value)); }

} // namespace

SettingConversionError::SettingConversionError(const QString &name, const QString &value)
    : std::runtime_error(QStringLiteral("“%1”不是有效的整数（%2）").arg(value, name).toStdString()),
      m_name(name), m_value(value)
{
}

QString SalaryPrintSettings::defaultTitle() { return QStringLiteral("      签字：人事        财务       领导"); }

QString SalaryPrintSettings::defaultReportFooter()
{
    return QStringLiteral("Calvento 人事工资管理系统 (此处用户可以自定义)");
}

QString SalaryPrintSettings::defaultDialogFooter()
{
    return QStringLiteral("Calvento 人事工资管理系统 （此处用户可以自定义）");
}

void SalaryPrintSettings::restoreDefaults()
{
    // The defaults come from the member initializers of a fresh value, so they are kept in one
    // place.
    const SalaryPrintSettings defaults;
    itemWidth = defaults.itemWidth;
    rowHeight = defaults.rowHeight;
    itemsPerLine = defaults.itemsPerLine;
    fontSize = defaults.fontSize;
    title = defaults.title;
    spacing = defaults.spacing;
}

void loadPrintSettings(SalaryPrintSettings &s, BadStoredNumber bad)
{
    namespace n = print_setting;
    loadNumber(n::ItemWidth, s.itemWidth, bad);
    loadNumber(n::RowHeight, s.rowHeight, bad);
    loadNumber(n::ItemsPerLine, s.itemsPerLine, bad);
    loadNumber(n::FontSize, s.fontSize, bad);
    loadNumber(n::PageOrientation, s.pageOrientation, bad);
    loadText(n::SignOffText, s.title);
    loadNumber(n::SlipSpacing, s.spacing, bad);
    loadText(n::NumberMask, s.numberMask);
    loadText(n::FooterText, s.footerText);
    loadNumber(n::SortField, s.sortField, bad);
    loadNumber(n::SortDirection, s.sortDirection, bad);
    // Any stored text other than "1", including "true", turns the option off.
    if (Registry::contains(n::CustomPrint))
        s.useItemSettings = Registry::value(n::CustomPrint) == QStringLiteral("1");
}

QString storedNumberMask(const QString &mask)
{
    // Only a blank mask is replaced; "0.0 " is returned untrimmed.
    return mask.trimmed().isEmpty() ? QStringLiteral("0.00") : mask;
}

void savePrintSettings(const SalaryPrintSettings &s, PrintSettingsScope scope)
{
    namespace n = print_setting;
    saveNumber(n::ItemWidth, s.itemWidth);
    saveNumber(n::RowHeight, s.rowHeight);
    saveNumber(n::ItemsPerLine, s.itemsPerLine);
    saveNumber(n::FontSize, s.fontSize);
    // With OptionsPage the stored orientation and footer stay as they were, since that page does
    // not show them.
    if (scope == PrintSettingsScope::All)
        saveNumber(n::PageOrientation, s.pageOrientation);
    Registry::setValue(n::SignOffText, s.title);
    saveNumber(n::SlipSpacing, s.spacing);
    setCustomPrintWanted(s.useItemSettings);
    Registry::setValue(n::NumberMask, storedNumberMask(s.numberMask));
    if (scope == PrintSettingsScope::All)
        Registry::setValue(n::FooterText, s.footerText);
    saveNumber(n::SortField, s.sortField);
    saveNumber(n::SortDirection, s.sortDirection);
}

bool customPrintWanted()
{
    // A missing setting counts as wanted, matching the default of useItemSettings.
    if (!Registry::contains(print_setting::CustomPrint))
        return true;
    return Registry::value(print_setting::CustomPrint) == QStringLiteral("1");
}

void setCustomPrintWanted(bool wanted)
{
    Registry::setValue(print_setting::CustomPrint, wanted ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace payroll

/*
 * Tests how SalaryPrintSettings is loaded from and saved to the Registry. For each test the
 * Registry is redirected to an ini file in a fresh temporary directory, and the default location
 * is restored afterwards. The checks cover the key each field is read from, how a value that is
 * not a number is handled under the two BadStoredNumber modes, which keys each PrintSettingsScope
 * writes, the default values and footers, and the SysSalaryPrint flag behind customPrintWanted.
 */
#include "payroll/options/salary_print_settings.h"

#include "platform/registry.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <string>

using payroll::BadStoredNumber;
using payroll::PrintSettingsScope;
using payroll::SalaryPrintSettings;
using platform::Registry;

namespace {

class SalaryPrintSettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Without the redirect, the tests would read and write the Registry's default location.
        Registry::useFile(dir.filePath(QStringLiteral("registry.ini")));
    }
    void TearDown() override { Registry::useDefaultLocation(); }

    // Writes raw strings, so a test can store values that are not valid numbers.
    static void store(const std::map<std::string, std::string> &values)
    {
        for (const auto &[name, value] : values)
            Registry::setValue(QString::fromStdString(name), QString::fromStdString(value));
    }

    QTemporaryDir dir;
};

TEST_F(SalaryPrintSettingsStoreTest, EveryStoredValueReachesItsField)
{
    // Twelve keys, one for each field compared below.
    store({{"printsw", "40"}, {"printsh", "30"}, {"printsic", "10"}, {"printsfont", "12"}, {"Pageorie", "1"},
           {"printst", "审核"}, {"printsp", "9"}, {"SSPPoint", "0.0"}, {"printstsbfoot", "页脚"},
           {"pritorder", "3"}, {"pritdesc", "1"}, {"SysSalaryPrint", "0"}});
    SalaryPrintSettings s;
    payroll::loadPrintSettings(s);
    SalaryPrintSettings expected;
    expected.itemWidth = 40;
    expected.rowHeight = 30;
    expected.itemsPerLine = 10;
    expected.fontSize = 12;
    expected.pageOrientation = 1;
    expected.title = QStringLiteral("审核");
    expected.spacing = 9;
    expected.numberMask = QStringLiteral("0.0");
    expected.footerText = QStringLiteral("页脚");
    expected.sortField = 3;
    expected.sortDirection = 1;
    expected.useItemSettings = false;
    EXPECT_EQ(s, expected);
}

TEST_F(SalaryPrintSettingsStoreTest, ABadNumberIsKeptForWindowsAndStopsTheReportForm)
{
    // KeepShown applies the readable printsw value and leaves fontSize at the 11 already shown,
    // because 8pt is not a number.
    store({{"printsw", "40"}, {"printsfont", "8pt"}});
    SalaryPrintSettings shown;
    shown.fontSize = 11;
    payroll::loadPrintSettings(shown, BadStoredNumber::KeepShown);
    EXPECT_EQ(shown.itemWidth, 40);
    EXPECT_EQ(shown.fontSize, 11);

    // Throw mode stops loading with an error that carries the key and its raw text. ADD_FAILURE
    // fires if nothing is thrown.
    SalaryPrintSettings strict;
    try {
        payroll::loadPrintSettings(strict, BadStoredNumber::Throw);
        ADD_FAILURE() << "read";
    } catch (const payroll::SettingConversionError &e) {
        EXPECT_EQ(e.name(), "printsfont");
        EXPECT_EQ(e.value(), "8pt");
    }
}

TEST_F(SalaryPrintSettingsStoreTest, TheOptionsPageWritesItsTenValuesAndTheDialogAllTwelve)
{
    SalaryPrintSettings s;
    s.itemWidth = 60;
    s.pageOrientation = 1;
    s.footerText = QStringLiteral("脚注");
    // A blank number pattern is written as 0.00.
    s.numberMask = QStringLiteral("  ");
    s.useItemSettings = false;
    payroll::savePrintSettings(s, PrintSettingsScope::OptionsPage);
    EXPECT_EQ(Registry::value(QStringLiteral("printsw")), "60");
    EXPECT_EQ(Registry::value(QStringLiteral("SSPPoint")), "0.00");
    EXPECT_EQ(Registry::value(QStringLiteral("SysSalaryPrint")), "0");
    // The unset sort field is written as -1.
    EXPECT_EQ(Registry::value(QStringLiteral("pritorder")), "-1");
    // The options page scope writes ten values and leaves out the page orientation and footer
    // keys. Scope All writes those two as well.
    EXPECT_FALSE(Registry::contains(QStringLiteral("Pageorie")));
    EXPECT_FALSE(Registry::contains(QStringLiteral("printstsbfoot")));

    payroll::savePrintSettings(s, PrintSettingsScope::All);
    EXPECT_EQ(Registry::value(QStringLiteral("Pageorie")), "1");
    EXPECT_EQ(Registry::value(QStringLiteral("printstsbfoot")), "脚注");
    SalaryPrintSettings back;
    payroll::loadPrintSettings(back, BadStoredNumber::Throw);
    // After the round trip, the mask is the only field that changed, because it was normalised
    // when saved.
    s.numberMask = QStringLiteral("0.00");
    EXPECT_EQ(back, s);
}

TEST_F(SalaryPrintSettingsStoreTest, TheDefaultsAndTheTwoFooters)
{
    const SalaryPrintSettings s;
    EXPECT_EQ(s.title, "      签字：人事        财务       领导");
    // The report footer and the dialog footer are different strings: one ends in an
    // ASCII-bracketed note, the other in a full-width one.
    EXPECT_EQ(s.footerText, SalaryPrintSettings::defaultReportFooter());
    EXPECT_TRUE(SalaryPrintSettings::defaultReportFooter().contains(QStringLiteral("Calvento")));
    EXPECT_TRUE(SalaryPrintSettings::defaultReportFooter().endsWith(QStringLiteral("(此处用户可以自定义)")));
    EXPECT_TRUE(SalaryPrintSettings::defaultDialogFooter().contains(QStringLiteral("Calvento")));
    EXPECT_TRUE(SalaryPrintSettings::defaultDialogFooter().endsWith(QStringLiteral("（此处用户可以自定义）")));
    EXPECT_EQ(s.sortField, -1);
    EXPECT_EQ(s.sortDirection, -1);
}

TEST_F(SalaryPrintSettingsStoreTest, TheDialogIsWantedWhileSysSalaryPrintIsOneOrMissing)
{
    const struct {
        const char *stored; // nullptr: missing
        bool wanted;
    } cases[] = {{nullptr, true}, {"1", true}, {"0", false}, {"yes", false}, {"", false}, {" 1", false}};
    for (const auto &c : cases) {
        // Each case starts from a missing key, so the previous case's value cannot carry over.
        Registry::remove(QStringLiteral("SysSalaryPrint"));
        if (c.stored)
            store({{"SysSalaryPrint", c.stored}});
        EXPECT_EQ(payroll::customPrintWanted(), c.wanted) << (c.stored ? c.stored : "missing");
    }
    payroll::setCustomPrintWanted(true);
    EXPECT_EQ(Registry::value(QStringLiteral("SysSalaryPrint")), "1");
    payroll::setCustomPrintWanted(false);
    EXPECT_EQ(Registry::value(QStringLiteral("SysSalaryPrint")), "0");
}

} // namespace

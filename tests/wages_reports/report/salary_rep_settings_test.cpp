/*
 * Checks readSalaryRepSettings, which turns the report's stored registry values into a
 * SalaryRepSettings, along with the helpers orderClause, narrowColumnOffset and customPrintWanted.
 * Each test runs against a registry file in its own temporary folder, set in SetUp and reset in
 * TearDown. Keys a test does not store are therefore truly absent, and the designed defaults show
 * through.
 */
#include "wages_reports/report/salary_rep_settings.h"

#include "platform/registry.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <string>

using platform::Registry;
using wages_reports::SalaryRepSettings;

namespace {

class SalaryRepSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Registry::useFile(dir.filePath(QStringLiteral("registry.ini")));
    }
    void TearDown() override { Registry::useDefaultLocation(); }

    // Writes each pair as a string value; the keys come from a std::map, so each is written once,
    // in key order.
    static void store(const std::map<std::string, std::string> &values)
    {
        for (const auto &[name, value] : values)
            Registry::setValue(QString::fromStdString(name), QString::fromStdString(value));
    }

    QTemporaryDir dir;
};

TEST_F(SalaryRepSettingsTest, NothingStoredGivesTheDesignedSettings)
{
    const SalaryRepSettings s = wages_reports::readSalaryRepSettings();
    EXPECT_EQ(s, SalaryRepSettings{});
    EXPECT_EQ(s.ItemWidth, 55);
    EXPECT_EQ(s.RowHeight, 23);
    EXPECT_EQ(s.ItemsPerLine, 16);
    EXPECT_EQ(s.FontSize, 8);
    EXPECT_EQ(s.SlipSpacing, 5);
    EXPECT_EQ(s.OrderField, "sEmplyNo");
    EXPECT_EQ(s.SignOffText, "      签字：人事        财务       领导");
    EXPECT_TRUE(s.FooterText.endsWith(QStringLiteral("(此处用户可以自定义)")));
}

TEST_F(SalaryRepSettingsTest, StoredValuesReplaceTheDefaults)
{
    // " 30 " is read as 30, so surrounding spaces are tolerated; printsp feeds SlipSpacing and
    // printstsbfoot feeds FooterText.
    store({{"printsw", "40"}, {"printsh", " 30 "}, {"printsic", "10"}, {"printsfont", "12"}, {"Pageorie", "1"},
           {"printst", "审核"}, {"printsp", "9"}, {"printstsbfoot", "页脚"}});
    const SalaryRepSettings s = wages_reports::readSalaryRepSettings();
    EXPECT_EQ(s.ItemWidth, 40);
    EXPECT_EQ(s.RowHeight, 30);
    EXPECT_EQ(s.ItemsPerLine, 10);
    EXPECT_EQ(s.FontSize, 12);
    EXPECT_EQ(s.PageOrientation, 1);
    EXPECT_EQ(s.SignOffText, "审核");
    EXPECT_EQ(s.SlipSpacing, 9);
    EXPECT_EQ(s.FooterText, "页脚");
}

// pritorder 0, 1, 2, 3 pick sName, sEmplyNo, sDeptNo, sPost, and any other or missing value gives
// sEmplyNo. Only pritdesc "1" appends " DESC", and it does so on the fallback column too ("-1",
// "1").
TEST_F(SalaryRepSettingsTest, TheOrderChoiceNamesTheEmployeeColumn)
{
    struct Case {
        const char *order; // nullptr: not stored
        const char *desc;
        const char *field;
    };
    const Case cases[] = {
        {nullptr, nullptr, "sEmplyNo"}, {"0", nullptr, "sName"},       {"1", "0", "sEmplyNo"},
        {"2", nullptr, "sDeptNo"},      {"3", nullptr, "sPost"},       {"7", nullptr, "sEmplyNo"},
        {"-1", "-1", "sEmplyNo"},       {"0", "1", "sName DESC"},      {"-1", "1", "sEmplyNo DESC"},
        {"3", "2", "sPost"},
    };
    for (const Case &c : cases) {
        Registry::remove(QStringLiteral("pritorder"));
        Registry::remove(QStringLiteral("pritdesc"));
        if (c.order)
            store({{"pritorder", c.order}});
        if (c.desc)
            store({{"pritdesc", c.desc}});
        EXPECT_EQ(wages_reports::readSalaryRepSettings().OrderField, QString::fromUtf8(c.field))
            << (c.order ? c.order : "-") << " " << (c.desc ? c.desc : "-");
    }
    // The alias is prefixed to the field and the clause starts with a space, ready to append to a
    // query.
    EXPECT_EQ(wages_reports::orderClause(QStringLiteral("e"), QStringLiteral("sName DESC")),
              " ORDER BY e.sName DESC");
}

TEST_F(SalaryRepSettingsTest, AStoredNumberThatIsNoneStopsTheReadingAndNamesTheValue)
{
    // Every integer key, pritdesc included, must hold a whole number. "12a" in any of them throws
    // SettingConversionError, carrying the key, the raw value and the message.
    for (const char *name : {"printsw", "printsh", "printsic", "printsfont", "Pageorie", "printsp", "pritorder",
                             "pritdesc"}) {
        Registry::remove(QStringLiteral("printsw"));
        store({{name, "12a"}});
        try {
            wages_reports::readSalaryRepSettings();
            ADD_FAILURE() << name << " was read";
        } catch (const wages_reports::SettingConversionError &e) {
            EXPECT_EQ(e.name(), QString::fromUtf8(name));
            EXPECT_EQ(e.value(), "12a");
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("“12a”不是有效的整数")));
        }
        Registry::remove(QString::fromUtf8(name));
    }
}

TEST_F(SalaryRepSettingsTest, NarrowColumnsMoveRightBySoMuchAsTheyAreNarrower)
{
    // The four points fit 55 − width below 55 and 0 from 55 on; 55 is the default ItemWidth.
    EXPECT_EQ(wages_reports::narrowColumnOffset(40), 15);
    EXPECT_EQ(wages_reports::narrowColumnOffset(54), 1);
    EXPECT_EQ(wages_reports::narrowColumnOffset(55), 0);
    EXPECT_EQ(wages_reports::narrowColumnOffset(70), 0);
}

TEST_F(SalaryRepSettingsTest, TheSettingsDialogIsWantedWhenSysSalaryPrintIsOneOrMissing)
{
    // Only "1" or no value at all wants the dialog; "0" and any other text such as "yes" do not.
    EXPECT_TRUE(wages_reports::customPrintWanted());
    store({{"SysSalaryPrint", "1"}});
    EXPECT_TRUE(wages_reports::customPrintWanted());
    store({{"SysSalaryPrint", "0"}});
    EXPECT_FALSE(wages_reports::customPrintWanted());
    store({{"SysSalaryPrint", "yes"}});
    EXPECT_FALSE(wages_reports::customPrintWanted());
}

} // namespace

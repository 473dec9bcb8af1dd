/*
 * Checks how saveTrain stores a training item's cost and title. A cost beyond the range of a
 * double is refused with a message naming the cost field, and no row is written. A NUL typed
 * inside a title is dropped before the row is stored. item() builds an item with fixed dates, and
 * each save's id supplier returns 41.
 */
#include "core/datamodule/dm_hrms.h"
#include "hr_records/training/training_store.h"
#include "platform/text/number_format.h"
#include "support/range_refusal.h"
#include "support/data_module_fixture.h"

#include <gtest/gtest.h>

namespace {

// A training item's cost and texts as the record editors store them.
class HrStoredValuesTest : public ::testing::Test, public testing_support::DataModuleTest {
protected:
    void SetUp() override { openDatabase(); }
    platform::Database &db() { return dm().ADOConnectionHrms; }
    int trains() { return db().scalar("SELECT count(*) FROM sthrTrains").toInt(); }
    static training::TrainItem item(const QString &title, const QString &money)
    {
        training::TrainItem t;
        t.title = title;
        t.beginDate = "2026-01-05";
        t.endDate = "2026-01-06";
        t.money = money;
        return t;
    }
};

TEST_F(HrStoredValuesTest, ACostBeyondADoubleIsRefusedNamingItAndNothingIsStored)
{
    // A double tops out near ±1.8e308, so 1e400 overflows upwards and -1e999 downwards; both must
    // give the same refusal.
    for (const char *money : {"1e400", "-1e999"}) {
        // rangeRefusal runs the save and yields the refusal text, which must name the field 培训费用.
        EXPECT_EQ(testing_support::rangeRefusal([&] {
                      training::TrainItem typed = item("安全培训", QString::fromUtf8(money));
                      training::saveTrain(db(), typed, [] { return 41; });
                  }),
                  "数值超出范围：培训费用")
            << money;
    }
    // Counted after both attempts, so zero rows means neither refused save left a row behind.
    EXPECT_EQ(trains(), 0);
}

TEST_F(HrStoredValuesTest, ATitleWithNulIsStoredWithoutIt)
{
    // The typed title is 安全, a NUL, then 培训; the stored title must be 安全培训, with the cost 12.5
    // kept exactly.
    const QString typed = QStringLiteral("安全") + QChar(u'\0') + QStringLiteral("培训");
    training::TrainItem train = item(typed, "12.5");
    ASSERT_TRUE(bool(training::saveTrain(db(), train, [] { return 41; })));
    EXPECT_EQ(db().scalar("SELECT sTrainTitle FROM sthrTrains WHERE iTrainID=41").toString(), "安全培训");
    EXPECT_EQ(db().scalar("SELECT iMoney FROM sthrTrains WHERE iTrainID=41").toDouble(), 12.5);
}

} // namespace

/*
 * Checks that saving a training item, an employee's training row and a reward record is refused
 * once another connection has changed or deleted that row since this copy read it. Each case gives
 * a table, the other copy's statement and a lambda. The lambda reads the record and returns a
 * second lambda that edits and saves it, yielding the refusal text, or an empty string when the
 * save went through. expectRefusedOverAnotherCopy receives the cases with reset() as the seeding
 * step.
 */
#include "hr_records/rewpun/rew_pun_store.h"
#include "hr_records/training/training_store.h"
#include "platform/db/row_version.h"
#include "support/another_copy.h"
#include "support/data_module_fixture.h"

#include "core/datamodule/dm_hrms.h"

#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {


// The HR record stores that save outside the editable record set: this copy
// reads, another copy (a connection of its own) changes or deletes the row,
// this copy's save is refused and the row stays as the other copy left it.
class HrSavesOverAnotherCopyTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override { openDatabase(); }
    platform::Database &db() { return dm().ADOConnectionHrms; }
    void reset()
    {
        // Clearing all four tables first means each case starts from the same seeded rows,
        // whatever an earlier case changed or deleted.
        for (const char *table : {"sthrEmployee", "sthrTrains", "sthrEmplyTrain", "sthrRewPun"})
            db().execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        // Seeds exactly the ids the cases load: employee 1, training item 3, item 3's row for
        // employee 1, and reward record 4.
        db().execute("INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName, sDept, iflag) VALUES (1, 'E1', '张三', '厂', 2)");
        db().execute("INSERT INTO sthrTrains (iTrainID, sTrainTitle, sTrainContent, iMoney) VALUES (3, '消防', '演练', 10)");
        db().execute("INSERT INTO sthrEmplyTrain (iTrainID, iEmplyID, sTrainTitle, sTrainContent, sPersonMemo) "
                     "VALUES (3, 1, '消防', '演练', 'ok')");
        db().execute("INSERT INTO sthrRewPun (iRecId, iEmplyId, sDept, iFlag, iStateFlag, sName, sContent) "
                     "VALUES (4, 1, '厂', 0, 0, '嘉奖', '表现好')");
    }
    // Reduces an Outcome to the text the cases compare: empty on success, otherwise the notice's
    // text.
    template <typename T>
    static QString told(const platform::Outcome<T> &outcome)
    {
        return outcome ? QString() : outcome.notice().text;
    }
};

TEST_F(HrSavesOverAnotherCopyTest, EveryStoreRefusesASaveOverAnotherCopysChange)
{
    // saveTrain takes a function that supplies a new item's id (the stored-values test gets 41
    // from one); the item here was loaded with id 3, so this one returns -1.
    const auto none = [] { return -1; };
    const std::vector<testing_support::AnotherCopyCase> cases{
        {"training item", "sthrTrains", "UPDATE sthrTrains SET iMoney=20 WHERE iTrainID=3",
         [&] {
             // The outer lambda does the read and the returned lambda saves from a by-value copy
             // of it, so the other copy's statement can run between the two.
             const training::TrainItem read = *training::loadTrain(db(), 3);
             return [=, this] {
                 training::TrainItem mine = read;
                 mine.result = QStringLiteral("合格");
                 return told(training::saveTrain(db(), mine, none));
             };
         }},
        {"training row", "sthrEmplyTrain", "UPDATE sthrEmplyTrain SET sPersonMemo='OK' WHERE iTrainID=3",
         [&] {
             const training::EmplyTrain read = *training::loadEmplyTrain(db(), 3, 1);
             return [=, this] {
                 training::EmplyTrain mine = read;
                 mine.result = QStringLiteral("合格");
                 return told(training::saveEmplyTrain(db(), mine));
             };
         }},
        {"reward", "sthrRewPun", "DELETE FROM sthrRewPun WHERE iRecId=4",
         [&] {
             // This store signals the refusal by throwing RecordChangedError rather than returning
             // an Outcome, so the engine's text is caught and returned; an update that does not
             // throw yields an empty string. Here the other copy deletes row 4 instead of changing
             // it.
             const rewpun::RewPunRecord read = *rewpun::RewPunStore(db()).load(4);
             return [=, this] {
                 rewpun::RewPunRecord mine = read;
                 mine.memo = QStringLiteral("备注");
                 try {
                     rewpun::RewPunStore(db()).update(mine, QStringLiteral("admin"), QStringLiteral("2026-01-15"));
                 } catch (const platform::RecordChangedError &e) {
                     return e.engineText();
                 }
                 return QString();
             };
         }},
    };
    // env.location() is what the other copy opens its own connection to.
    testing_support::expectRefusedOverAnotherCopy(db(), env.location(), cases, [this] { reset(); });
}

} // namespace

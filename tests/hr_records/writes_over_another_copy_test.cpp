// The writes of the HR record windows when another computer changes or
// deletes what they act on: before the press (the window still shows what it
// read), and between a write's checks and its statement. A write acts only on
// what is stored as it was read: otherwise it stores nothing and is refused;
// where the other computer's change comes in the middle of it, one of the two
// waits for the other, so that what is stored is the one after the other.
#include "core/datamodule/dm_hrms.h"
#include "hr_records/certif/certificate_store.h"
#include "hr_records/employee_on_file.h"
#include "hr_records/insurance/insured_batch.h"
#include "hr_records/insurance/insured_person.h"
#include "hr_records/insurance/insured_register.h"
#include "hr_records/insurance/social_dues.h"
#include "hr_records/record_list/record_list_config.h"
#include "hr_records/record_list/record_list_store.h"
#include "hr_records/resout/article_issue_store.h"
#include "hr_records/rewpun/rew_pun_store.h"
#include "hr_records/training/training_store.h"
#include "other_copy_mid_write.h"
#include "platform/db/query.h"
#include "platform/db/record_set.h"
#include "platform/db/row_version.h"
#include "support/another_copy.h"
#include "support/data_module_fixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace testing_support;

namespace {

// A write of a window, with the other computer's change it meets.
struct WriteCase {
    // Names the case; passed to SCOPED_TRACE, so each failure message says which write and change
    // it came from.
    const char *write;
    // The write's statement that the other computer's change lands right
    // before, in the middle of the write.
    const char *statement;
    // Run on a second connection to the same database; a DbError it throws is swallowed by
    // runOtherCopy, and what is stored then shows whether it took effect.
    OtherCopyMidWrite::Change otherCopy;
    // Reads as the window does and gives the write, which gives what refused
    // it (empty: written).
    std::function<std::function<QString()>()> readThenWrite;
    // What the write says over the other computer's change (empty: the
    // refusal of a row changed by another user).
    QString refusal = {};
};

// Captures the pointer, not a copy of the text, so the statement must outlive the Change; the
// string literals given in the case lists do.
OtherCopyMidWrite::Change sql(const char *statement)
{
    return [statement](platform::Database &other) { other.execute(QString::fromUtf8(statement)); };
}

// What refused a write that tells it by throwing.
QString thrownBy(const std::function<void()> &write)
{
    // Only a DbError is turned into its engine text; a write that returns normally gives an empty
    // string, and any other exception leaves the test.
    try {
        write();
    } catch (const platform::DbError &e) {
        return e.engineText();
    }
    return {};
}

// Turns a write that reports through an Outcome into the same form as thrownBy: empty when it
// succeeded, otherwise the notice text. Both kinds can then be compared with one refusal.
template <typename T>
QString toldBy(const platform::Outcome<T> &outcome)
{
    return outcome ? QString() : outcome.notice().text;
}

// What the training item delete is said to answer when deleteTrainItem returns false without
// throwing. It is the refusal of the case where another computer assigns the item, not a
// changed-row refusal.
const QString InUse = QStringLiteral("培训项目仍有员工");

class WritesOverAnotherCopyTest : public ::testing::Test, public DataModuleTest {
protected:
    // Only opens the database; each case's data is laid down by reset, which runs several times in
    // every test.
    void SetUp() override { openDatabase(); }
    // Closes the shared data module sets, so a set a write left open or editing does not reach the
    // next test.
    void TearDown() override { closeSets(); }

    platform::Database &db() { return dm().ADOConnectionHrms; }

    void closeSets()
    {
        // These four data module sets are the only ones the cases open; each is cancelled if still
        // editing and then closed.
        for (platform::RecordSet *set :
             {&dm().ADOQryInsMan, &dm().ADOQryCertif, &dm().ADOQryResOut, &dm().ADOQryEvaluate}) {
            if (set->isEditing())
                set->cancel();
            set->close();
        }
    }

    // 总部 with 张三, 李四 and 赵六 insured (赵六 not insured now) and 王五,
    // who is not; the dues of January; a certificate, an issue and a reward of
    // 张三; the training items 消防 (李四 has it) and 急救 (nobody has it).
    void reset()
    {
        // The previous phase's sets are closed first, so none is still open on rows that are about
        // to be deleted.
        closeSets();
        // Every table the cases read or write is emptied and refilled, so each of the four phases
        // of a case starts from the same stored state.
        for (const char *table : {"sthrEmployee", "hrInsManInfo", "hrSocInsItem", "hrBusInsItem", "hrCertif",
                                  "hrResOut", "sthrRewPun", "sthrEvaluate", "sthrTrains", "sthrEmplyTrain"})
            db().execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        // The last value is iflag; the cases set it to 1 on another computer to stand for an
        // employee deleted, while 2 is what a listed employee has here.
        const char *employees[] = {"(1, 'E1', '张三', '男', '总部', '01', 'ID1', 'SB1', '1980-01-01', '北京', 2)",
                                   "(2, 'E2', '李四', '女', '总部', '01', 'ID2', 'SB2', '1981-02-02', '上海', 2)",
                                   "(3, 'E3', '王五', '男', '总部', '01', 'ID3', 'SB3', '1982-03-03', '广州', 2)",
                                   "(4, 'E4', '赵六', '男', '总部', '01', 'ID4', 'SB4', '1983-04-04', '深圳', 2)"};
        for (const char *e : employees)
            db().execute(QStringLiteral("INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName, sSex, sDept, sDeptNo, "
                                        "sIDCard, sInsuranceNo, sBirthDay, sHuKou, iflag) VALUES ")
                         + QString::fromUtf8(e));
        // Each text ends with ")", which is chopped so the base and rate can be added: "(1, ...,
        // '在保')" becomes "(1, ..., '在保', 3000, 20)".
        for (const char *p : {"(1, '张三', 'E1', '01', 'ID1', '在保')", "(2, '李四', 'E2', '01', 'ID2', '在保')",
                              "(4, '赵六', 'E4', '01', 'ID4', '未保')"})
            db().execute(QStringLiteral("INSERT INTO hrInsManInfo (iEmplyID, sName, sEmNo, sDeptNo, sIDCard, sState, "
                                        "iBaseMoney, fBasicEndowmentInsRateU) VALUES ")
                         + QString::fromUtf8(p).chopped(1) + QStringLiteral(", 3000, 20)"));
        // An ASSERT inside this void helper only leaves reset, not the test. The dues generated
        // here are what deleteJanuary and anotherDeletesLiSi act on.
        ASSERT_EQ(insurance::generateMonth(db(), 2026, 1).kind, insurance::MonthGeneration::Generated);
        db().execute("INSERT INTO hrCertif (iCertifID, iEmplyID, sName, sDeptNo, sCertifName, sCertifNo, "
                     "tmLicenseTime, iValidityPeriod) VALUES (1, 1, '张三', '01', '驾驶证', 'NO1', "
                     "'2020-05-01 00:00:00', 0)");
        db().execute("INSERT INTO hrResOut (iResOutID, iEmplyID, sEmplyName, sDeptNo, sResNo, sResName, iOutCount) "
                     "VALUES (1, 1, '张三', '01', 'W1', '工作服', 1)");
        db().execute("INSERT INTO sthrRewPun (iRecId, iEmplyId, sDept, iFlag, iStateFlag, sName, sContent) "
                     "VALUES (4, 1, '总部', 0, 0, '嘉奖', '表现好')");
        db().execute("INSERT INTO sthrTrains (iTrainID, sTrainTitle, sTrainContent, iMoney) VALUES "
                     "(3, '消防', '演练', 10), (5, '急救', '包扎', 5)");
        db().execute("INSERT INTO sthrEmplyTrain (iTrainID, iEmplyID, sDept, sTrainTitle, sTrainContent) "
                     "VALUES (3, 2, '总部', '消防', '演练')");
    }

    // What is stored of the office, table by table (no number the engine
    // gives on its own).
    QStringList stored()
    {
        QStringList rows;
        // Each select has an ORDER BY, so two calls on the same stored rows give the same list and
        // can be compared whole.
        for (const char *select :
             {"SELECT iEmplyID, sName, sIDCard, iflag FROM sthrEmployee ORDER BY iEmplyID",
              "SELECT iEmplyID, sName, sEmNo, sIDCard, sState, iBaseMoney FROM hrInsManInfo ORDER BY iEmplyID",
              "SELECT iEmplyID, iYear, iMonth, fInsValSum FROM hrSocInsItem ORDER BY iEmplyID, iYear, iMonth",
              "SELECT iCertifID, iEmplyID, sCertifName, sCertifNo FROM hrCertif ORDER BY iCertifID",
              "SELECT iResOutID, iEmplyID, sResName, iOutCount FROM hrResOut ORDER BY iResOutID",
              "SELECT iRecId, iEmplyId, sName, sMemo FROM sthrRewPun ORDER BY iRecId",
              "SELECT iEvaluateID, iEmplyID, sEvaluateTopic FROM sthrEvaluate ORDER BY iEvaluateID",
              "SELECT iTrainID, sTrainTitle, iMoney, sResult FROM sthrTrains ORDER BY iTrainID",
              "SELECT iEmplyID, iTrainID, sDept, sTrainTitle FROM sthrEmplyTrain ORDER BY iEmplyID, iTrainID"}) {
            const QString statement = QString::fromLatin1(select);
            // The table is the first word after " FROM ": "sthrEmployee ORDER BY iEmplyID" gives
            // "sthrEmployee". It prefixes each row, so a difference shows which table it is in.
            const QString table = statement.section(QStringLiteral(" FROM "), 1).section(u' ', 0, 0);
            for (const QString &row : rowTexts(db(), statement))
                rows << table + u':' + row;
        }
        return rows;
    }

    // A separate Database opened on the same location, acting as the other computer with a
    // connection of its own.
    void runOtherCopy(const OtherCopyMidWrite::Change &change)
    {
        platform::Database other;
        other.open(env.location());
        try {
            // The change may itself be refused, for instance when it is waiting on the write or
            // its row is gone; that is not a failure here, since stored() is compared afterwards.
            change(other);
        } catch (const platform::DbError &) {
            // Refused in its turn: what is stored tells.
        }
    }

    // For each case: the other computer's change alone; the change before
    // the press (the write refused, nothing stored); the write, then the
    // change; and the change landing right before the write's statement,
    // after which what is stored is the change alone (the write refused) or
    // the write then the change (the change waited for the write), never a
    // write over the change.
    void expectEachWriteOverAnotherCopy(const std::vector<WriteCase> &cases)
    {
        for (const WriteCase &c : cases) {
            SCOPED_TRACE(c.write);
            // An empty refusal in the case means the write is expected to be refused as a row
            // changed by another user.
            const QString refusal = c.refusal.isEmpty() ? RecordChangedRefusal : c.refusal;
            reset();
            // First phase: the change with no write at all. Its stored rows are the expected
            // result whenever the write is refused.
            runOtherCopy(c.otherCopy);
            const QStringList changeAlone = stored();

            reset();
            {
                // The read happens here, before the change; the returned write runs after it and
                // so acts on rows the window read but the database no longer holds.
                const std::function<QString()> write = c.readThenWrite();
                runOtherCopy(c.otherCopy);
                EXPECT_EQ(write(), refusal) << "over a change before the press";
            }
            closeSets();
            // A refused write must store nothing: the result has to match the change alone
            // exactly.
            EXPECT_EQ(stored(), changeAlone) << "stored over a change before the press";

            reset();
            {
                const std::function<QString()> write = c.readThenWrite();
                // Without the change the write must succeed. If it does not, the later phases have
                // nothing to compare, so the test stops.
                ASSERT_EQ(write(), QString());
            }
            closeSets();
            runOtherCopy(c.otherCopy);
            // Write, then change: the expected result if, in the last phase, the change waited
            // until the write had finished.
            const QStringList writeThenChange = stored();

            reset();
            QString midWrite;
            bool came = false;
            bool waited = false;
            {
                const std::function<QString()> write = c.readThenWrite();
                // Set up after the read and before the write. It watches db() for c.statement and
                // starts the other copy's change on its own connection just before that statement
                // runs.
                OtherCopyMidWrite other(db(), env.location(), QString::fromLatin1(c.statement), c.otherCopy);
                midWrite = write();
                // Lets the change end, whether it waited or was refused, before came() and
                // waited() are read and before stored() is compared.
                other.finish();
                came = other.came();
                waited = other.waited();
            }
            closeSets();
            // If the watched statement never ran, the change never came in the middle, and this
            // phase would show nothing.
            ASSERT_TRUE(came) << "the write never reached " << c.statement;
            // Two outcomes are accepted. A write that succeeded must have made the change wait, so
            // what is stored is write then change. A refused write must give the expected refusal
            // and leave the change alone.
            if (midWrite.isEmpty()) {
                EXPECT_TRUE(waited) << "written while the other computer's change came in between";
                EXPECT_EQ(stored(), writeThenChange);
            } else {
                EXPECT_EQ(midWrite, refusal);
                EXPECT_EQ(stored(), changeAlone);
            }
        }
    }

    // The record set of a window opened on a statement, on its first row.
    platform::RecordSet &opened(platform::RecordSet &set, const QString &statement)
    {
        // Closed first so the new statement is the one opened, whatever the set showed before.
        set.close();
        set.setSql(statement);
        set.open();
        return set;
    }
    // Reads the first row of the statement and records its version by the given key, the way a
    // list window remembers the row its delete acts on.
    platform::RowVersion listedRow(const QString &statement, const QString &table, const QString &key)
    {
        platform::Query q(db());
        q.setSql(statement);
        q.open();
        q.first();
        // Taken at read time; the delete later compares it with what is stored.
        return platform::RowVersion::of(q, table, {key});
    }
    static insurance::DayPicker pickerOf(const QVariant &stored)
    {
        // A stored value with no day gives an unchecked picker with a null date; a value with a
        // day gives a checked picker on that day.
        const std::optional<QDate> day = insurance::storedDay(stored);
        return {day.has_value(), day.value_or(QDate())};
    }
    // The insured person's editor saves its row as it stands.
    QString saveInsuredPerson(platform::RecordSet &set)
    {
        // The pickers come from the row's own start and end values, so saving does not change the
        // dates, only what the case edited.
        return toldBy(insurance::saveInsuredPerson(db(), set, pickerOf(set.value("tmStartTime")),
                                                   pickerOf(set.value("tmEndTime")), false));
    }
    // A new insured person for 王五, as the editor builds him.
    static void newPersonFor(platform::Database &on, platform::RecordSet &set)
    {
        // Static and given its connection, so the other computer can build the same new row on its
        // own set.
        set.close();
        set.setSql(insurance::registerEmptySql());
        set.open();
        set.append();
        // Dereferences the read employee: employee 3 must still be readable on that connection
        // when the row is built.
        insurance::copyEmployee(set, 3, *insurance::readEmployee(on, 3));
        set.setValue("iBaseMoney", "3000");
        set.setValue("sState", "在保");
    }
};

TEST_F(WritesOverAnotherCopyTest, InsuredPersonsAndTheirDues)
{
    // Shared by editBase and addWangWu through reference captures; it is a data module set, which
    // closeSets cancels and closes between phases.
    auto &set = dm().ADOQryInsMan;
    const auto stopOne = [&] {
        // Nothing is read beforehand: the stop acts on employee 1 by id when it is pressed.
        return [&] { return thrownBy([&] { insurance::stopInsurance(db(), 1); }); };
    };
    const auto deleteOne = [&] {
        platform::Query list(db());
        list.setSql("select * from hrInsManInfo where iEmplyID=1");
        list.open();
        // Taken before the change and captured by value, so the delete later compares the stored
        // row with this version.
        const platform::RowVersion listed = insurance::listedPerson(list);
        return [=, this] { return toldBy(insurance::deleteInsuredPerson(db(), listed)); };
    };
    const auto editBase = [&] {
        opened(set, "select * from hrInsManInfo where iEmplyID=1");
        return [&] {
            set.edit();
            set.setValue("iBaseMoney", "3500");
            return saveInsuredPerson(set);
        };
    };
    const auto addWangWu = [&] {
        newPersonFor(db(), set);
        return [&] { return saveInsuredPerson(set); };
    };
    const auto batchOfTwo = [&] {
        // Employees 2 and 3 are read before the change; 李四 is already insured after reset, 王五 is
        // not.
        const QList<insurance::BatchEmployee> listed = insurance::readEmployees(
            db(), platform::SqlStatement("SELECT * FROM sthrEmployee WHERE iEmplyID IN (2, 3) ORDER BY iEmplyID"));
        return [=, this] {
            insurance::BatchSettings settings;
            settings.state = QStringLiteral("在保");
            // One number text per default column, so every column of the batch is given a value of
            // 10.
            for (int i = 0; i < insurance::defaultColumns().size(); ++i)
                settings.numberTexts << QStringLiteral("10");
            return toldBy(insurance::saveBatch(db(), listed, settings));
        };
    };
    const auto deleteJanuary = [&] {
        // The holders of the month are read before the change, and the delete is given them as the
        // window listed them.
        const QList<int> holders = insurance::holdersOfMonth(db(), 2026, 1);
        return [=, this] { return toldBy(insurance::deleteMonth(db(), 2026, 1, holders)); };
    };
    // Another computer's own new person: the editor's save on its connection.
    const auto anotherAddsWangWu = [](platform::Database &other) {
        // Its own RecordSet with hrInsManInfo as update table, on the other connection, since the
        // data module sets belong to db().
        platform::RecordSet otherSet(other);
        otherSet.setUpdateTable("hrInsManInfo", {"iEmplyID"});
        newPersonFor(other, otherSet);
        // 未保 here against 在保 in addWangWu, so the stored row shows whose save was kept.
        otherSet.setValue("sState", "未保");
        const platform::Done saved = insurance::saveInsuredPerson(other, otherSet, {}, {}, false);
        // A refused save is thrown as a DbError, so runOtherCopy treats it like any refused
        // statement.
        if (!saved)
            throw platform::DbError(saved.notice().text);
    };
    // Another computer deletes 李四 as an insured person: his dues of every
    // month go with him.
    const auto anotherDeletesLiSi = [](platform::Database &other) {
        platform::Query list(other);
        list.setSql("select * from hrInsManInfo where iEmplyID=2");
        list.open();
        const platform::Done deleted = insurance::deleteInsuredPerson(other, insurance::listedPerson(list));
        if (!deleted)
            throw platform::DbError(deleted.notice().text);
    };
    // Each case gives its name, the write's statement the change must land before, the change, and
    // the read that returns the write.
    expectEachWriteOverAnotherCopy({
        {"退保 of a person set 未保", "update hrInsManInfo set sState",
         sql("UPDATE hrInsManInfo SET sState='未保' WHERE iEmplyID=1"), stopOne},
        {"删除 of a person changed", "delete from hrInsManInfo",
         sql("UPDATE hrInsManInfo SET iBaseMoney=5000 WHERE iEmplyID=1"), deleteOne},
        {"删除 of a person deleted", "delete from hrInsManInfo", sql("DELETE FROM hrInsManInfo WHERE iEmplyID=1"),
         deleteOne},
        {"投保人 edited over the same base", "UPDATE hrInsManInfo",
         sql("UPDATE hrInsManInfo SET iBaseMoney=iBaseMoney+1000 WHERE iEmplyID=1"), editBase},
        {"投保人 edited over a person deleted", "UPDATE hrInsManInfo",
         sql("DELETE FROM hrInsManInfo WHERE iEmplyID=1"), editBase},
        {"投保人 added for an employee deleted", "INSERT INTO hrInsManInfo",
         sql("UPDATE sthrEmployee SET iflag=1 WHERE iEmplyID=3"), addWangWu},
        {"投保人 added for an employee changed", "INSERT INTO hrInsManInfo",
         sql("UPDATE sthrEmployee SET sIDCard='ID33' WHERE iEmplyID=3"), addWangWu},
        {"投保人 added for an employee another computer added", "INSERT INTO hrInsManInfo", anotherAddsWangWu,
         addWangWu},
        {"批量新增 of an employee deleted", "DELETE FROM hrInsManInfo WHERE iEmplyID",
         sql("UPDATE sthrEmployee SET iflag=1 WHERE iEmplyID=2"), batchOfTwo},
        {"批量新增 of an employee renamed", "DELETE FROM hrInsManInfo WHERE iEmplyID",
         sql("UPDATE sthrEmployee SET sName='李四四' WHERE iEmplyID=2"), batchOfTwo},
        {"删除 of a month whose person another computer deleted", "delete from hrSocInsItem", anotherDeletesLiSi,
         deleteJanuary},
    });
}

TEST_F(WritesOverAnotherCopyTest, CertificatesAndIssues)
{
    auto &certificates = dm().ADOQryCertif;
    auto &issues = dm().ADOQryResOut;
    // Every new certificate or issue gets id 50; no row with that id exists after reset.
    const auto nextId = [] { return 50; };
    const auto deleteCertificate = [&] {
        const platform::RowVersion listed =
            listedRow(certificates::selectList() + " from hrCertif where iCertifID=1", "hrCertif", "iCertifID");
        return [=, this] { return thrownBy([&] { certificates::deleteCertificate(db(), listed); }); };
    };
    const auto editCertificate = [&] {
        // Reset stores a single certificate, so the only row the list can be on is certificate 1.
        certificates::loadCertifList(certificates, {}, true);
        return [&] {
            certificates.edit();
            certificates.setValue("sCertifNo", "NO3");
            // The day and period given match what reset stored for certificate 1, so only the
            // certificate number differs from what was read.
            return toldBy(certificates::saveCertificate(db(), certificates, {QDate(2020, 5, 1), 0, false, {}}, false,
                                                        {}, nextId));
        };
    };
    const auto addCertificate = [&] {
        opened(certificates, certificates::emptySql());
        certificates.append();
        certificates.setValue("iEmplyID", 3);
        certificates.setValue("sName", "王五");
        certificates.setValue("sCertifName", "电工证");
        return [&] {
            return toldBy(certificates::saveCertificate(db(), certificates, {QDate(2026, 1, 15), 0, false, {}},
                                                        false, {}, nextId));
        };
    };
    const auto deleteIssue = [&] {
        const platform::RowVersion listed =
            listedRow("SELECT * FROM hrResOut WHERE iResOutID=1", "hrResOut", "iResOutID");
        return [=, this] { return thrownBy([&] { article_issue::deleteIssue(db(), listed); }); };
    };
    const auto editIssue = [&] {
        // Everyone mode lists all issues; after reset that is issue 1 alone.
        article_issue::loadResOutList(issues, {}, article_issue::ListMode::Everyone);
        return [&] {
            issues.edit();
            issues.setValue("iOutCount", "3");
            return toldBy(article_issue::saveResOut(db(), issues, {}, {}, false, nextId));
        };
    };
    const auto addIssue = [&] {
        opened(issues, article_issue::emptySql());
        issues.append();
        issues.setValue("iEmplyID", 3);
        issues.setValue("sEmplyName", "王五");
        issues.setValue("sResName", "安全帽");
        issues.setValue("iOutCount", "1");
        return [&] { return toldBy(article_issue::saveResOut(db(), issues, {}, {}, false, nextId)); };
    };
    expectEachWriteOverAnotherCopy({
        {"证照 删除 of a certificate changed", "delete from hrCertif",
         sql("UPDATE hrCertif SET sCertifNo='NO2' WHERE iCertifID=1"), deleteCertificate},
        {"证照 edited over a certificate deleted", "UPDATE hrCertif", sql("DELETE FROM hrCertif WHERE iCertifID=1"),
         editCertificate},
        {"证照 added for a holder deleted", "INSERT INTO hrCertif",
         sql("UPDATE sthrEmployee SET iflag=1 WHERE iEmplyID=3"), addCertificate},
        {"物品领用 删除 of an issue changed", "delete from hrResOut",
         sql("UPDATE hrResOut SET iOutCount=2 WHERE iResOutID=1"), deleteIssue},
        {"物品领用 edited over the same quantity", "UPDATE hrResOut",
         sql("UPDATE hrResOut SET iOutCount=iOutCount+1 WHERE iResOutID=1"), editIssue},
        {"物品领用 edited over an issue deleted", "UPDATE hrResOut", sql("DELETE FROM hrResOut WHERE iResOutID=1"),
         editIssue},
        {"物品领用 added for a recipient deleted", "INSERT INTO hrResOut",
         sql("UPDATE sthrEmployee SET iflag=1 WHERE iEmplyID=3"), addIssue},
    });
}

TEST_F(WritesOverAnotherCopyTest, RewardsEvaluationsAndTheirLists)
{
    auto &evaluations = dm().ADOQryEvaluate;
    const auto addReward = [&] {
        // Built before the change; the write inserts exactly this record, for employee 3.
        rewpun::RewPunRecord record;
        record.recId = 9;
        record.emplyId = 3;
        record.dept = QStringLiteral("总部");
        record.flag = 0;
        record.stateFlag = 0;
        record.name = QStringLiteral("嘉奖");
        record.content = QStringLiteral("守时");
        return [=, this]() mutable {
            return thrownBy([&] { rewpun::RewPunStore(db()).insert(record, "admin", "2026-01-15 09:30:00"); });
        };
    };
    const auto editReward = [&] {
        // Reward 4 must exist, since the loaded record is dereferenced; reset inserts it.
        const rewpun::RewPunRecord read = *rewpun::RewPunStore(db()).load(4);
        return [=, this] {
            // Copied on each call, so the read record stays as read and only memo differs.
            rewpun::RewPunRecord mine = read;
            mine.memo = QStringLiteral("备注");
            return thrownBy([&] { rewpun::RewPunStore(db()).update(mine, "admin", "2026-01-15 09:30:00"); });
        };
    };
    const auto rewardGivenToWangWu = [&] {
        const rewpun::RewPunRecord read = *rewpun::RewPunStore(db()).load(4);
        return [=, this] {
            rewpun::RewPunRecord mine = read;
            // Only the employee changes, to 王五; the case deletes him on the other computer.
            mine.emplyId = 3;
            return thrownBy([&] { rewpun::RewPunStore(db()).update(mine, "admin", "2026-01-15 09:30:00"); });
        };
    };
    const auto addEvaluation = [&] {
        opened(evaluations, "select * from sthrEvaluate where 1=2");
        evaluations.append();
        // Given its own id and employee 3 before the change; the post then runs through
        // postWithChosenEmployee.
        evaluations.setValue("iEvaluateID", 7);
        evaluations.setValue("iEmplyID", 3);
        evaluations.setValue("sEvaluateTopic", "年度考评");
        return [&] {
            return thrownBy([&] { hr_records::postWithChosenEmployee(db(), evaluations, "iEmplyID"); });
        };
    };
    const auto deleteListedReward = [&] {
        // Deletes record 4 by key at the press, with no earlier read; the case deletes it first on
        // the other computer.
        return [this] { return thrownBy([&] { record_list::deleteRecord(db(), *record_list::configFor(5), 4); }); };
    };
    const auto deleteListedTraining = [&] {
        return [this] {
            // Keys 3 and 2 select the training item and employee whose row the case deletes first.
            return thrownBy([&] { record_list::deleteRecord(db(), *record_list::configFor(4), 3, 2); });
        };
    };
    expectEachWriteOverAnotherCopy({
        {"奖惩 added for an employee deleted", "Insert into sthrRewPun",
         sql("UPDATE sthrEmployee SET iflag=1 WHERE iEmplyID=3"), addReward},
        {"奖惩 edited over a record changed", "update sthrRewPun",
         sql("UPDATE sthrRewPun SET sMemo='别人的' WHERE iRecId=4"), editReward},
        {"奖惩 given to an employee deleted", "update sthrRewPun",
         sql("UPDATE sthrEmployee SET iflag=1 WHERE iEmplyID=3"), rewardGivenToWangWu},
        {"考评 added for an employee deleted", "INSERT INTO sthrEvaluate",
         sql("UPDATE sthrEmployee SET iflag=1 WHERE iEmplyID=3"), addEvaluation},
        {"奖惩管理 删除 of a record deleted", "DELETE FROM sthrRewPun", sql("DELETE FROM sthrRewPun WHERE iRecId=4"),
         deleteListedReward},
        {"培训管理 删除 of a record deleted", "DELETE FROM sthrEmplyTrain",
         sql("DELETE FROM sthrEmplyTrain WHERE iTrainID=3 AND iEmplyID=2"), deleteListedTraining},
    });
}

TEST_F(WritesOverAnotherCopyTest, TrainingItemsAndAssignments)
{
    const auto deleteFirstAid = [&] {
        const platform::RowVersion listed =
            listedRow("SELECT * FROM sthrTrains WHERE iTrainID=5", "sthrTrains", "iTrainID");
        return [=, this] {
            QString refused;
            const QString thrown = thrownBy([&] {
                // A false return, with nothing thrown, means the delete was refused because the
                // item is in use; it is reported as InUse.
                if (!training::deleteTrainItem(db(), listed))
                    refused = InUse;
            });
            // A thrown refusal comes first; otherwise the result is InUse or empty if the delete
            // succeeded.
            return thrown.isEmpty() ? refused : thrown;
        };
    };
    const auto assignFireDrill = [&] {
        QList<training::TrainItem> items;
        // Only item 3 is kept, as read before the change; assign then writes it with what it held
        // at that time.
        for (const training::TrainItem &item : training::listTrains(db()))
            if (item.id == 3)
                items << item;
        return [=, this] {
            return thrownBy([&] { training::assign(db(), {{1, QStringLiteral("总部")}}, items); });
        };
    };
    const auto saveFireDrill = [&] {
        const training::TrainItem read = *training::loadTrain(db(), 3);
        return [=, this] {
            training::TrainItem mine = read;
            mine.result = QStringLiteral("合格");
            // The id callback returns -1; item 3 already exists, so the save updates it.
            return toldBy(training::saveTrain(db(), mine, [] { return -1; }));
        };
    };
    // Another computer's assignment window gives 李四 急救 as it lists it.
    const auto anotherAssignsFirstAid = [](platform::Database &other) {
        // If the local delete removed item 5 first, the other copy cannot list it and is refused,
        // like a statement refused in its turn.
        const std::optional<training::TrainItem> firstAid = training::loadTrain(other, 5);
        if (!firstAid)
            throw platform::RecordChangedError();
        training::assign(other, {{2, QStringLiteral("总部")}}, {*firstAid});
    };
    // The first case passes InUse, since a delete refused because the item is in use is not
    // refused as a row changed by another user.
    expectEachWriteOverAnotherCopy({
        {"培训项目 删除 of an item another computer gave", "DELETE FROM sthrTrains", anotherAssignsFirstAid,
         deleteFirstAid, InUse},
        {"培训项目 删除 of an item changed", "DELETE FROM sthrTrains",
         sql("UPDATE sthrTrains SET iMoney=6 WHERE iTrainID=5"), deleteFirstAid},
        {"员工培训设制 保存 of an item changed", "delete from sthrEmplyTrain",
         sql("UPDATE sthrTrains SET sTrainTitle='消防演练' WHERE iTrainID=3"), assignFireDrill},
        {"员工培训设制 保存 for an employee deleted", "delete from sthrEmplyTrain",
         sql("UPDATE sthrEmployee SET iflag=1 WHERE iEmplyID=1"), assignFireDrill},
        {"员工培训设制 保存 for an employee moved", "delete from sthrEmplyTrain",
         sql("UPDATE sthrEmployee SET sDept='工厂' WHERE iEmplyID=1"), assignFireDrill},
        {"培训项目 saved over an item changed", "update sthrTrains set",
         sql("UPDATE sthrTrains SET iMoney=20 WHERE iTrainID=3"), saveFireDrill},
    });
}

} // namespace

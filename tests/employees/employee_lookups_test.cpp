/*
 * Tests the data module's employee lookups: finding an employee by name or number into three line
 * edits, counting a department subtree's headcount and reading its quota, showing a stored photo
 * in a label, and filling tree lists with an employee's sub-records. SetUp seeds four departments
 * and seven employees with different iflag values, and every test compares results with these
 * rows. Errors are forced by renaming tables or by giving bad input, and the tests check the
 * messages recorded by dialogs, including that none appear where none are expected.
 */
#include "core/datamodule/dm_hrms.h"
#include "support/data_module_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class EmployeeLookupTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        // The arguments are code, name, quota switch and quota. 0001 has quota 5 switched on,
        // 000101 stores 9 with the switch off, and 0003 has a switched-on quota of 0. 000101 sits
        // under 0001 by its code prefix.
        addDept("0001", "生产部", 1, 5);
        addDept("000101", "一车间", 0, 9);
        addDept("0002", "办公室", 0, 7);
        addDept("0003", "仓库", 1, 0);
        // Per the lookup tests, flag 2 is a working employee, 1 deleted, 3 a leaver and 4 on
        // probation. Two employees share the name 张三, e005 is stored in lower case, and O'Brien
        // contains a quote.
        addEmployee(1, "张三", "E001", "0001", "生产部", 2);
        addEmployee(2, "张三", "E002", "000101", "一车间", 2);
        addEmployee(3, "李四", "E003", "0001", "生产部", 1);
        addEmployee(4, "王五", "E004", "000101", "一车间", 4);
        addEmployee(5, "赵六", "e005", "0002", "办公室", 2);
        addEmployee(6, "钱七", "E006", "0001", "生产部", 3);
        addEmployee(7, "O'Brien", "E007", "0002", "办公室", 2);
    }
    platform::Database &db() { return dm().ADOConnectionHrms; }

    void addDept(const QString &code, const QString &name, int limited, int limit)
    {
        db().execute("INSERT INTO sthrDept (sDeptNo,sDept,iConFirmEC,iDeptEmCount) VALUES (:c,:n,:l,:m)",
                     {{"c", code}, {"n", name}, {"l", limited}, {"m", limit}});
    }
    void addEmployee(int id, const QString &name, const QString &no, const QString &deptNo, const QString &dept,
                     int flag)
    {
        db().execute("INSERT INTO sthrEmployee (iEmplyID,sName,sEmplyNo,sDeptNo,sDept,iflag) "
                     "VALUES (:id,:n,:no,:dn,:d,:f)",
                     {{"id", id}, {"n", name}, {"no", no}, {"dn", deptNo}, {"d", dept}, {"f", flag}});
    }
};

TEST_F(EmployeeLookupTest, FindsTheFirstLivingEmployeeByNameOrNumber)
{
    struct Case {
        int mode;
        QString name;
        QString number;
        int expected;
    };
    // Mode 1 matches names only, mode 2 numbers only, and mode 0 either. Deleted employees never
    // match, and among repeated names the lowest id wins.
    const QList<Case> cases = {
        {1, "张三", "", 1},       // repeated name: the lowest id
        {2, "", "E002", 2},       //
        {2, "", "E005", 5},       // letter case ignored
        {0, "无名", "E004", 4},   // by number
        {0, "张三", "无号", 1},   // by name
        {1, "李四", "", -1},      // deleted, in each mode
        {2, "", "E003", -1},      //
        {0, "李四", "E003", -1},  //
        {0, "", "E006x", -1},     // no match
        {1, "E001", "", -1},      // mode 1 looks at names only
        {2, "张三", "张三", -1},  // mode 2 at numbers only
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("mode %1 %2 %3").arg(c.mode).arg(c.name, c.number).toStdString());
        // On a match all three edits are overwritten with the found row's name, number and
        // department. On no match, -1 is returned and the edits keep what was typed.
        QLineEdit name(c.name), number(c.number), dept("部门");
        EXPECT_EQ(dm().FindEmployee(&name, &number, &dept, c.mode), c.expected);
        if (c.expected > 0) {
            EXPECT_EQ(name.text(), db().scalar("SELECT sName FROM sthrEmployee WHERE iEmplyID=:i", {{"i", c.expected}}));
            EXPECT_EQ(number.text(),
                      db().scalar("SELECT sEmplyNo FROM sthrEmployee WHERE iEmplyID=:i", {{"i", c.expected}}));
            EXPECT_EQ(dept.text(), db().scalar("SELECT sDept FROM sthrEmployee WHERE iEmplyID=:i", {{"i", c.expected}}));
        } else {
            EXPECT_EQ(name.text(), c.name);
            EXPECT_EQ(number.text(), c.number);
            EXPECT_EQ(dept.text(), "部门");
        }
    }
    // None of these cases, including the misses, shows a message box.
    EXPECT_TRUE(dialogs.seen().empty());
}

// The quote check happens before any query, so O'Brien is refused even though the row exists, and
// the name edit is left as typed.
TEST_F(EmployeeLookupTest, AQuoteOrAFailureGivesTheAccessErrorAndNoMatch)
{
    // O'Brien exists, yet a quote is refused before any statement runs.
    QLineEdit name("O'Brien"), number(""), dept("");
    dialogs.answer(platform::Ok);
    EXPECT_EQ(dm().FindEmployee(&name, &number, &dept, 1), -1);
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "访问数据库出现错误！");
    EXPECT_EQ(name.text(), "O'Brien");

    // With the table renamed, a plain name also gives -1 and the access error, shown with only an
    // Ok button.
    db().execute("ALTER TABLE sthrEmployee RENAME TO sthrEmployeeGone");
    name.setText("张三");
    dialogs.answer(platform::Ok);
    EXPECT_EQ(dm().FindEmployee(&name, &number, &dept, 1), -1);
    EXPECT_EQ(dialogs.last().text, "访问数据库出现错误！");
    EXPECT_EQ(dialogs.last().buttons, platform::Ok);
}

TEST_F(EmployeeLookupTest, HeadcountOfASubtreeAndTheQuota)
{
    // Subtree 0001 holds employees 1, 2, 3, 4 and 6. Leaving out 3 (deleted), 4 (probation) and 6
    // (leaver) gives 2. An unknown code counts 0.
    EXPECT_EQ(dm().CountDeptEmployees("0001"), 2); // 1 and 2; deleted, probation and leaver left out
    EXPECT_EQ(dm().CountDeptEmployees("000101"), 1);
    EXPECT_EQ(dm().CountDeptEmployees("0002"), 2);
    EXPECT_EQ(dm().CountDeptEmployees("0009"), 0);

    // A quota is returned only when its switch is on, so 0003's switched-on 0 differs from the -1
    // given for 000101 and for the unknown 0009.
    EXPECT_EQ(dm().GetDeptQuota("0001"), 5);
    EXPECT_EQ(dm().GetDeptQuota("000101"), -1); // a limit stored but not switched on
    EXPECT_EQ(dm().GetDeptQuota("0003"), 0);
    EXPECT_EQ(dm().GetDeptQuota("0009"), -1);
    EXPECT_TRUE(dialogs.seen().empty());

    db().execute("ALTER TABLE sthrDept RENAME TO sthrDeptGone");
    db().execute("ALTER TABLE sthrEmployee RENAME TO sthrEmployeeGone");
    // One answer is queued for each failing call, because each call shows its own error. Then the
    // quota reads -1 and the count 0.
    dialogs.answer(platform::Ok).answer(platform::Ok);
    EXPECT_EQ(dm().GetDeptQuota("0001"), -1);
    EXPECT_EQ(dm().CountDeptEmployees("0001"), 0);
    for (const SeenDialog &d : dialogs.seen()) {
        EXPECT_EQ(d.caption, "错误");
        EXPECT_EQ(d.text, "访问数据库出现错误！");
        EXPECT_EQ(d.icon, platform::DialogIcon::Error);
    }
}

// Builds the bytes of a 6×4 picture filled with one colour, encoded in memory in the given format.
QByteArray imageBytes(const char *format, QColor colour)
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

TEST_F(EmployeeLookupTest, PhotosAreDecodedByTheirStoredType)
{
    // A null byte array is bound as a null QVariant so that the photo column is stored as NULL,
    // not as empty bytes.
    auto setPhoto = [this](int id, const QString &type, const QByteArray &bytes) {
        db().execute("UPDATE sthrEmployee SET sPhotoType=:t, gPhoto=:p WHERE iEmplyID=:i",
                     {{"t", type}, {"p", bytes.isNull() ? QVariant() : QVariant(bytes)}, {"i", id}});
    };
    // The stored type is lower-case jpg for one row and upper-case BMP for another, so the type is
    // matched regardless of case. Rows 5 and 6 have a type but bytes that cannot be decoded.
    setPhoto(1, "jpg", imageBytes("JPG", Qt::red));
    setPhoto(2, "BMP", imageBytes("BMP", Qt::blue));
    setPhoto(4, "jpg", QByteArray());
    setPhoto(5, "emf", QByteArray("\x01\x00\x00\x00 not a picture Qt reads", 30));
    setPhoto(6, "jpg", QByteArray("broken jpeg bytes"));
    // The temp-directory listing is taken before and after, so the test fails if showing photos
    // leaves files of that pattern behind.
    const QStringList tempBefore = QDir::temp().entryList({"CalventoPhoto*"});

    QLabel picture;
    dm().ShowEmployeePhoto(1, &picture);
    ASSERT_FALSE(picture.pixmap().isNull());
    EXPECT_EQ(picture.pixmap().size(), QSize(6, 4));
    dm().ShowEmployeePhoto(2, &picture);
    EXPECT_EQ(picture.pixmap().toImage().pixelColor(0, 0), QColor(Qt::blue));

    // Unreadable: the message, and the blue picture stays.
    for (int id : {5, 6}) {
        // An unreadable photo shows the error and leaves the previous blue picture in the label.
        dialogs.answer(platform::Ok);
        dm().ShowEmployeePhoto(id, &picture);
        EXPECT_EQ(dialogs.last().caption, "错误！");
        EXPECT_EQ(dialogs.last().text, "无法显示该员工的照片！");
        EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
        EXPECT_EQ(picture.pixmap().toImage().pixelColor(0, 0), QColor(Qt::blue));
    }

    // A type without bytes, no type, or no row: cleared without a word.
    for (int id : {4, 7, -1}) {
        // Showing the blue picture first means that the clearing by the next call can be seen. Id
        // 4 has a type but no bytes, 7 has no photo type set, and -1 has no row.
        dm().ShowEmployeePhoto(2, &picture);
        dm().ShowEmployeePhoto(id, &picture);
        EXPECT_TRUE(picture.pixmap().isNull()) << id;
    }
    // Only ids 5 and 6 gave messages, so the three cleared cases showed none.
    EXPECT_EQ(dialogs.seen().size(), 2u);
    EXPECT_EQ(QDir::temp().entryList({"CalventoPhoto*"}), tempBefore);
}

// Collects the text of every column of an item, so a whole row can be compared as one list.
QStringList row(const QTreeWidgetItem *item)
{
    QStringList out;
    for (int c = 0; c < item->columnCount(); ++c)
        out << item->text(c);
    return out;
}

TEST_F(EmployeeLookupTest, SubRecordListsShowTheEmployeesRowsInStoredOrder)
{
    // Employee 2's evaluation row must not appear, because each list is loaded for employee 1
    // only.
    db().execute("INSERT INTO sthrEvaluate (iEvaluateID,iEmplyID,sDept,sEvaluateTopic,sEvaluateContent,"
                 "sEvaluateResult,sEvaluateMan,sEvaluateTime,sMemo) VALUES "
                 "(3,1,'生产部','年终','内容','优','王','2024-12-01','备'), (4,2,'x','x','x','x','x','x','x')");
    db().execute("INSERT INTO sthrEmplyPosChange (iPosChangeID,iEmplyID,sChangeType,sPriorDept,sPriorTitle,sDept,"
                 "sTitle,sTime,sReason,sHandleMan,sMemo) VALUES "
                 "(1,1,'调动','办公室','文员','生产部','主管','2024-01-02','需要','李','无')");
    db().execute("INSERT INTO sthrEmplyRelationShip (iRelationShipID,iEmplyID,sRName,sRelationShip,sRWorkCorp,"
                 "sRTitle,sRDept,sRPhone,sRPolity,sRMemo) VALUES (8,1,'张父','父子','厂','工','车间','123','党员','')");
    db().execute("INSERT INTO sthrRewPun (iRecId,iEmplyId,iFlag,iStateFlag,sDept,sName,sContent,sReason,"
                 "sApproveDept,sApprover,sApproveTime,sEffectTime,sCancelTime,sCancelReason,sMemo) VALUES "
                 "(5,1,0,0,'生产部','张三','表扬','好','厂办','厂长','2024-01-01','2024-01-02','','','m1'),"
                 "(6,1,1,1,'生产部','张三','警告','迟到','厂办','厂长','2024-02-01','2024-02-02','2024-03-01','改正','m2')");
    // Training ids 9 and 4 are inserted in that order and must come back in that order, not sorted
    // by id.
    db().execute("INSERT INTO sthrEmplyTrain (iEmplyID,iTrainID,sDept,sBeginDate,sEndDate,sTrainTitle,sTrainer,"
                 "sResult,sPersonMemo) VALUES (1,9,'生产部','2024-05-01','2024-05-03','安全','孙','合格','a'),"
                 "(1,4,'生产部','2024-06-01','2024-06-02','消防','周','良','b')");
    db().execute("INSERT INTO sthrEmplyWorkExp (iWorkExpID,iEmplyID,sBeginDate,sEndDate,sWorkCorp,sDept,sTitle,"
                 "sRank,sMemo) VALUES (2,1,'2000-01-01','2004-12-31','旧厂','技术科','技术员','初级','')");

    using Loader = void (TDMhrms::*)(QTreeWidget *, int);
    struct Case {
        const char *name;
        Loader load;
        QList<QStringList> rows;
        QList<int> ids;
    };
    // In the rewards-and-punishments rows, iFlag and iStateFlag values 0 and 1 appear as words,
    // not as numbers.
    const QList<Case> cases = {
        {"evaluations", &TDMhrms::LoadEmplyEvaluates, {{"生产部", "年终", "内容", "优", "王", "2024-12-01", "备"}}, {3}},
        {"post changes",
         &TDMhrms::LoadEmplyPosChanges,
         {{"调动", "办公室", "文员", "生产部", "主管", "2024-01-02", "需要", "李", "无"}},
         {1}},
        {"relations",
         &TDMhrms::LoadEmplyRelations,
         {{"张父", "父子", "厂", "工", "车间", "123", "党员", ""}},
         {8}},
        {"rewards and punishments",
         &TDMhrms::LoadEmplyRewPuns,
         {{"奖励", "有效", "生产部", "张三", "表扬", "好", "厂办", "厂长", "2024-01-01", "2024-01-02", "", "", "m1"},
          {"处罚", "撤销", "生产部", "张三", "警告", "迟到", "厂办", "厂长", "2024-02-01", "2024-02-02", "2024-03-01",
           "改正", "m2"}},
         {5, 6}},
        {"training, in the order stored",
         &TDMhrms::LoadEmplyTrains,
         {{"生产部", "2024-05-01", "2024-05-03", "安全", "孙", "合格", "a"},
          {"生产部", "2024-06-01", "2024-06-02", "消防", "周", "良", "b"}},
         {9, 4}},
        {"work experience",
         &TDMhrms::LoadEmplyWorkExps,
         {{"2000-01-01", "2004-12-31", "旧厂", "技术科", "技术员", "初级", ""}},
         {2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTreeWidget list;
        // Thirteen columns fit the widest list, the rewards-and-punishments list. A row's text
        // beyond the list's column count would not be kept.
        list.setColumnCount(13);
        // The leftover row checks that each loader clears the list before filling it.
        new QTreeWidgetItem(&list, QStringList{"old row"});
        (dm().*c.load)(&list, 1);
        ASSERT_EQ(list.topLevelItemCount(), c.rows.size());
        for (int i = 0; i < c.rows.size(); ++i) {
            const QTreeWidgetItem *item = list.topLevelItem(i);
            // Only the leading columns that the case lists are compared.
            EXPECT_EQ(row(item).mid(0, c.rows[i].size()), c.rows[i]);
            // Each item carries its record id in UserRole and the value 78 in ImageIndexRole.
            EXPECT_EQ(item->data(0, Qt::UserRole).toInt(), c.ids[i]);
            EXPECT_EQ(item->data(0, TDMhrms::ImageIndexRole).toInt(), 78);
        }
    }

    // A failing read keeps the rows shown.
    QTreeWidget list;
    // The first load shows one row. After the table is renamed, the failing reload shows the
    // access error and keeps that row.
    dm().LoadEmplyWorkExps(&list, 1);
    db().execute("ALTER TABLE sthrEmplyWorkExp RENAME TO sthrEmplyWorkExpGone");
    dialogs.answer(platform::Ok);
    dm().LoadEmplyWorkExps(&list, 1);
    EXPECT_EQ(list.topLevelItemCount(), 1);
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "访问数据库出现错误！");
}

} // namespace

#include "employees/employee_table.h"
#include "support/data_module_fixture.h"

#include "core/datamodule/dm_hrms.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Text and Date columns are both declared TEXT, so dates are stored as strings.
QString declaredType(EmployeeColumnType type)
{
    switch (type) {
    case EmployeeColumnType::Integer: return "INTEGER";
    case EmployeeColumnType::Number: return "REAL";
    case EmployeeColumnType::Binary: return "BLOB";
    case EmployeeColumnType::Text:
    case EmployeeColumnType::Date: return "TEXT";
    }
    // Reached only for a value outside the enumerators. The empty string it returns would then
    // differ from every declared type.
    return {};
}

class EmployeeTableTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override { openDatabase(); }
    platform::Database &db() { return dm().ADOConnectionHrms; }

    // The pairs are in declaration order (cid), with types upper-cased so that the comparison
    // ignores how the schema spells them.
    QList<std::pair<QString, QString>> tableColumns(const QString &table)
    {
        QList<std::pair<QString, QString>> out;
        platform::Query q(db());
        q.setSql("SELECT name, type FROM pragma_table_info(:t) ORDER BY cid");
        q.bind("t", table);
        q.open();
        for (q.first(); !q.eof(); q.next())
            out.append({q.asString("name"), q.asString("type").toUpper()});
        return out;
    }

    static QList<std::pair<QString, QString>> described(const QList<EmployeeColumn> &columns)
    {
        QList<std::pair<QString, QString>> out;
        for (const EmployeeColumn &c : columns)
            out.append({c.name, declaredType(c.type)});
        return out;
    }

    QStringList indexedColumns(const QString &table)
    {
        QStringList out;
        platform::Query q(db());
        // Origin 'c' keeps only indexes made by CREATE INDEX, leaving out those that constraints
        // create. Names are lower-cased for the contains checks.
        q.setSql("SELECT ii.name AS col FROM pragma_index_list(:t) il, pragma_index_info(il.name) ii "
                 "WHERE il.origin='c'");
        q.bind("t", table);
        q.open();
        for (q.first(); !q.eof(); q.next())
            out << q.asString("col").toLower();
        return out;
    }
};

TEST_F(EmployeeTableTest, BothTablesHoldExactlyTheDescribedColumnsWithTheirTypes)
{
    // The check reads the declared types of the database file, so it is skipped when the
    // connection is to a server.
    if (db().isServer())
        GTEST_SKIP() << "reads the file's declared types; the server's are tested with the server";
    ASSERT_EQ(EmployeeEditorColumns().size(), 83);
    EXPECT_EQ(tableColumns("sthrEmployee"), described(EmployeeTableColumns()));
    EXPECT_EQ(tableColumns("sthrEmplyDefine"), described(EmplyDefineColumns()));
    // A pk value of 1 means iEmplyID is the first column of the primary key in both tables.
    for (const char *table : {"sthrEmployee", "sthrEmplyDefine"})
        EXPECT_EQ(db().scalar("SELECT pk FROM pragma_table_info(:t) WHERE name='iEmplyID'", {{"t", table}}).toInt(),
                  1)
            << table;

    const QStringList employeeIndexes = indexedColumns("sthrEmployee");
    for (const char *column : {"sdeptno", "semplyno", "sname"})
        EXPECT_TRUE(employeeIndexes.contains(column)) << column;
    // Each sub-record table must index iEmplyID, the column the per-employee lists filter on.
    for (const char *table : {"sthrEvaluate", "sthrEmplyPosChange", "sthrEmplyRelationShip", "sthrRewPun",
                              "sthrEmplyTrain", "sthrEmplyWorkExp"})
        EXPECT_TRUE(indexedColumns(table).contains("iemplyid")) << table;
}

TEST_F(EmployeeTableTest, EveryTextColumnIgnoresLatinLetterCase)
{
    for (const auto &[table, columns] :
         {std::pair{QString("sthrEmployee"), EmployeeTableColumns()}, {"sthrEmplyDefine", EmplyDefineColumns()}}) {
        // Each table gets a bare row 7. Every text or date column is then set to a value ending in
        // a lower-case x and must be found by a search ending in an upper-case X.
        db().execute(QString("INSERT INTO %1 (iEmplyID) VALUES (7)").arg(table));
        for (const EmployeeColumn &c : columns) {
            if (c.type != EmployeeColumnType::Text && c.type != EmployeeColumnType::Date)
                continue;
            db().execute(QString("UPDATE %1 SET %2='44010119800101123x' WHERE iEmplyID=7").arg(table, c.name));
            EXPECT_EQ(db().scalar(QString("SELECT count(*) FROM %1 WHERE %2=:v").arg(table, c.name),
                                  {{"v", "44010119800101123X"}})
                          .toInt(),
                      1)
                << table.toStdString() << "." << c.name.toStdString();
        }
    }
}

TEST_F(EmployeeTableTest, AFullRowComesBackAsWritten)
{
    QVariantMap values;
    QStringList names, params;
    // Values come from the column's position n, so each one differs from the others. iEmplyID is
    // fixed at 12 for the lookup below. For example, the date at n=5 is 2005-03-06.
    int n = 0;
    for (const EmployeeColumn &c : EmployeeTableColumns()) {
        ++n;
        QVariant v;
        switch (c.type) {
        case EmployeeColumnType::Integer: v = c.name == "iEmplyID" ? 12 : n * 3; break;
        case EmployeeColumnType::Number: v = n + 0.25; break;
        case EmployeeColumnType::Date: v = QString("2005-03-%1").arg(n % 28 + 1, 2, 10, QChar('0')); break;
        case EmployeeColumnType::Text: v = QString("中文%1 text").arg(n); break;
        // The explicit length keeps all 8 bytes, including the leading zero byte and the 0xff, so
        // a read that stopped at a zero byte would fail.
        case EmployeeColumnType::Binary: v = QByteArray("\x00\xff\xd8photo", 8); break;
        }
        values.insert(c.name, v);
        names << c.name;
        params << ":" + c.name;
    }
    db().execute(QString("INSERT INTO sthrEmployee (%1) VALUES (%2)").arg(names.join(','), params.join(',')), values);

    platform::Query q(db());
    q.setSql("SELECT * FROM sthrEmployee WHERE iEmplyID=12");
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    for (const EmployeeColumn &c : EmployeeTableColumns()) {
        const QVariant expected = values.value(c.name);
        switch (c.type) {
        case EmployeeColumnType::Integer: EXPECT_EQ(q.asInt(c.name), expected.toInt()) << c.name.toStdString(); break;
        case EmployeeColumnType::Number:
            EXPECT_DOUBLE_EQ(q.asFloat(c.name), expected.toDouble()) << c.name.toStdString();
            break;
        case EmployeeColumnType::Binary: EXPECT_EQ(q.asBytes(c.name), expected.toByteArray()); break;
        default: EXPECT_EQ(q.asString(c.name), expected.toString()) << c.name.toStdString();
        }
    }
}

TEST(EmployeeDescription, CustomColumnsStatusesAndDateMeanings)
{
    // The custom columns are the editor's last 31, each kind following its type.
    const QList<CustomColumn> &custom = EmployeeCustomColumns();
    // 83 editor columns minus 31 custom ones puts the first custom column at index 52.
    ASSERT_EQ(custom.size(), 31);
    for (int i = 0; i < custom.size(); ++i) {
        const EmployeeColumn &column = EmployeeEditorColumns().at(52 + i);
        EXPECT_EQ(custom.at(i).name, column.name);
        // Number and Date columns map to their own kinds, and every other type maps to Text.
        const CustomColumnKind kind = column.type == EmployeeColumnType::Number ? CustomColumnKind::Number
                                      : column.type == EmployeeColumnType::Date ? CustomColumnKind::Date
                                                                                : CustomColumnKind::Text;
        EXPECT_EQ(custom.at(i).kind, kind) << column.name.toStdString();
    }
    EXPECT_EQ(custom.at(17).name, "sCustom18");
    EXPECT_EQ(custom.at(21).name, "fCustom4");
    EXPECT_EQ(custom.at(30).name, "sDCustCom9");

    const EmployeeColumn *education = FindEmployeeColumn("SEDUCATE");
    ASSERT_NE(education, nullptr);
    EXPECT_EQ(education->caption, "学历：");
    EXPECT_EQ(education->codeList, 104);
    EXPECT_EQ(FindEmployeeColumn("sServer5")->type, EmployeeColumnType::Text);
    EXPECT_EQ(FindEmployeeColumn("sNoSuchColumn"), nullptr);

    // The statuses come in the order 2, 3, 4, 0, with flag 0's box left at 0. Flag 1 has no
    // status, so FindEmployeeStatus(1) gives null.
    QList<std::tuple<int, QString, int>> statuses;
    for (const EmployeeStatus &s : EmployeeStatuses())
        statuses.append({s.flag, s.boxCaption, s.categoryList});
    const QList<std::tuple<int, QString, int>> expected = {
        {2, "在职类别", 50}, {3, "离职类别", 51}, {4, "试用期员工", 52}, {0, "未填在离职", 0}};
    EXPECT_EQ(statuses, expected);
    EXPECT_EQ(FindEmployeeStatus(0)->fixedCategories, QStringList({"", "未填写在离职"}));
    EXPECT_EQ(FindEmployeeStatus(1), nullptr);

    // The in and out date captions depend on the status flag, with flag 4 giving its own pair.
    EXPECT_EQ(InTimeCaption(4), "试用开始日期");
    EXPECT_EQ(OutTimeCaption(4), "试用到期日期");
    EXPECT_EQ(InTimeCaption(2), "入本单位日期：");
    EXPECT_EQ(OutTimeCaption(3), "离职日期:");
}

} // namespace

/*
 * Tests the catalogue store functions against the piecework fixture database, which SetUp fills
 * with the product and procedure rows from addCatalogues before each test. The tests cover listing
 * and searching, loading, deleting, inserting, the number check, saving through a drawn or given
 * id, and replaceRow's refusals. saveEntry takes a RowVersion by reference, and unread hands it an
 * empty one, and an id source, which nextId binds to dm().NextSerialNo for counter 13 (products)
 * or 14 (procedures). Results are outcome values: they test false on failure and then carry a
 * notice with caption, text, kind and beep.
 */
#include "wages_reports/piecework/catalogue_store.h"
#include "wages_reports/piecework/row_replacement.h"

#include "piecework_fixture.h"

#include <stdexcept>

using namespace piecework;

namespace {

class CatalogueStoreTest : public PieceworkTest {
protected:
    // No row read before: the save checks nothing.
    platform::RowVersion &unread()
    {
        // Reset on each call, so every save gets an empty version even though saveEntry takes the
        // member by non-const reference.
        m_unread = {};
        return m_unread;
    }
    platform::RowVersion m_unread;
    void SetUp() override
    {
        PieceworkTest::SetUp();
        addCatalogues();
    }
    // With the defaults, field -1 and empty text, listEntries returns every entry. On failure the
    // EXPECT reports the notice text and an empty list is returned.
    QList<int> listed(const CatalogueSpec &spec, int field = -1, const QString &typed = {})
    {
        const auto rows = listEntries(db(), spec, field, typed);
        EXPECT_TRUE(rows) << (rows ? std::string() : rows.notice().text.toStdString());
        QList<int> ids;
        if (rows)
            for (const CatalogueEntry &e : *rows)
                ids << e.id;
        return ids;
    }
    std::function<int()> nextId(int type)
    {
        // Captures this and the counter type; the counter moves only when saveEntry actually calls
        // it.
        return [this, type] { return dm().NextSerialNo(type); };
    }
    CatalogueEntry product(const QString &no, const QString &name, const QString &type, const QString &sort)
    {
        // Sets only the four text columns; price keeps its default.
        CatalogueEntry e;
        e.setText("sNo", no);
        e.setText("sName", name);
        e.setText("sType", type);
        e.setText("sSort", sort);
        return e;
    }
};

TEST_F(CatalogueStoreTest, ListsEveryEntryInKeyOrderWithItsColumns)
{
    // Ids come back in key order; in the fixture the products hold the odd ids and the procedures
    // the even ones.
    EXPECT_EQ(listed(productCatalogue()), QList<int>({1, 3, 5, 7}));
    EXPECT_EQ(listed(workProCatalogue()), QList<int>({2, 4, 6}));
    const auto rows = listEntries(db(), productCatalogue());
    ASSERT_TRUE(rows);
    const CatalogueEntry &first = rows->front();
    // The lowest key, id 1, has a lower-case number; the case is kept as stored.
    EXPECT_EQ(first.text("sNo"), "a2");
    EXPECT_EQ(first.text("sName"), "螺母");
    EXPECT_EQ(first.text("sType"), "M4");
    EXPECT_EQ(first.text("sSort"), "五金");
    EXPECT_DOUBLE_EQ(first.price, 1.5);
}

TEST_F(CatalogueStoreTest, EachSearchFieldSearchesItsColumn)
{
    struct Case {
        const CatalogueSpec *spec;
        int field;
        const char *typed;
        QList<int> ids;
    };
    // From these cases, product fields are 0 name, 1 type, 2 number, 3 price and 4 sort, and
    // procedure fields are 0 name, 1 number, 2 sort and 3 price. Letter case is ignored: "m" finds
    // M4 and M3. Prices match as text with no trailing ".0": "2" hits 2, 12 and 0.25, and "." hits
    // only 0.5 and 1.25, not 3.
    const Case cases[] = {
        {&productCatalogue(), 0, "螺", {1, 3}},
        {&productCatalogue(), 1, "m", {1, 3}},
        {&productCatalogue(), 2, "A", {1, 3}},
        {&productCatalogue(), 2, "b_", {5}},      // a typed "_" is what is looked for, not "B10"
        {&productCatalogue(), 0, "5%垫", {5}},    // and so is a typed "%"
        {&productCatalogue(), 0, "%", {5}},
        {&productCatalogue(), 3, "2", {3, 5, 7}}, // "2", "12", "0.25"
        {&productCatalogue(), 3, "0", {7}},       // no whole price reads "2.0"
        {&productCatalogue(), 3, "1.5", {1}},
        {&productCatalogue(), 4, "橡胶", {5, 7}},
        {&productCatalogue(), 2, " A", {}},       // the typed text is not trimmed
        {&workProCatalogue(), 0, "削", {2, 4}},
        {&workProCatalogue(), 1, "G0", {2, 4}},
        {&workProCatalogue(), 2, "总装", {6}},
        {&workProCatalogue(), 3, "3", {4}},
        {&workProCatalogue(), 3, ".", {2, 6}},
    };
    // The failure message names the table, the field index and the typed text, so a failing case
    // can be told apart.
    for (const Case &c : cases)
        EXPECT_EQ(listed(*c.spec, c.field, QString::fromUtf8(c.typed)), c.ids)
            << c.spec->table.toStdString() << " field " << c.field << " '" << c.typed << "'";
}

TEST_F(CatalogueStoreTest, DeletesLoadsAndInsertsOneEntry)
{
    // After the delete, id 3 is gone and the other ids keep their order.
    ASSERT_TRUE(deleteEntry(db(), productCatalogue(), 3));
    EXPECT_EQ(listed(productCatalogue()), QList<int>({1, 5, 7}));

    // The outer result reports whether the read ran; the inner optional is empty when no row has
    // the id, as with 99.
    const auto loaded = loadEntry(db(), workProCatalogue(), 6);
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(loaded->has_value());
    EXPECT_EQ((*loaded)->text("sWorkProNo"), "H1");
    EXPECT_EQ((*loaded)->text("sName"), "装配");
    EXPECT_EQ((*loaded)->text("sSort"), "总装");
    EXPECT_DOUBLE_EQ((*loaded)->price, 1.25);
    const auto absent = loadEntry(db(), workProCatalogue(), 99);
    ASSERT_TRUE(absent);
    EXPECT_FALSE(absent->has_value());

    // Padded text checks that insertEntry trims each text column and stores the given id, 9, as it
    // is.
    CatalogueEntry e = product("  C1 ", " 齿轮 ", "Z20 ", " 传动");
    e.price = 4.75;
    insertEntry(db(), productCatalogue(), 9, e);
    EXPECT_EQ(rows("SELECT iProdID,sNo,sName,sType,sSort,fPrice FROM stProduct WHERE iProdID=9"),
              QStringList({"9|C1|齿轮|Z20|传动|4.75"}));
}

TEST_F(CatalogueStoreTest, TheNumberTestIgnoresLetterCase)
{
    // "A2" finds the stored "a2", while "A" finds nothing, so the whole number must match, not a
    // prefix.
    EXPECT_TRUE(*numberExists(db(), productCatalogue(), "A2"));
    EXPECT_TRUE(*numberExists(db(), workProCatalogue(), "G02"));
    EXPECT_FALSE(*numberExists(db(), productCatalogue(), "A"));
}

TEST_F(CatalogueStoreTest, ASaveDrawsANewIdOrReplacesTheRowUnderItsOwn)
{
    // With the counter at 40, a save with id 0 draws 41, returns it and leaves the counter at 41.
    setCounter(13, 40);
    const auto first = saveEntry(db(), productCatalogue(), 0, unread(), product("C1", "齿轮", "Z20", "传动"), "3.5",
                                 nextId(13));
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, 41);
    EXPECT_EQ(counter(13), 41);
    // Saving under id 41 replaces that row without drawing, and the empty price is stored as 0.
    const auto again = saveEntry(db(), productCatalogue(), 41, unread(), product("C1", "大齿轮", "Z40", "传动"), "",
                                 nextId(13));
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, 41);
    EXPECT_EQ(counter(13), 41);
    EXPECT_EQ(rows("SELECT iProdID,sNo,sName,sType,sSort,fPrice FROM stProduct WHERE sNo='C1'"),
              QStringList({"41|C1|大齿轮|Z40|传动|0"}));

    // Counter 14 draws 1 here; an empty entry is stored with an empty number and its negative
    // price kept.
    const auto procedure = saveEntry(db(), workProCatalogue(), 0, unread(), CatalogueEntry(), "-1.5", nextId(14));
    ASSERT_TRUE(procedure);
    EXPECT_EQ(*procedure, 1);
    EXPECT_EQ(rows("SELECT iWorkProID,sWorkProNo,fPrice FROM stWorkProcedure WHERE iWorkProID=1"),
              QStringList({"1||-1.5"}));
}

TEST_F(CatalogueStoreTest, AFailedSaveKeepsTheStoredRowAndTheCounter)
{
    const QStringList before = rows("SELECT * FROM stProduct ORDER BY iProdID");
    // Every INSERT into stProduct now fails, for a replacement of id 3 and for a new entry alike.
    refuse("INSERT", "stProduct");
    const auto replaced = saveEntry(db(), productCatalogue(), 3, unread(), product("A1", "新", "", ""), "1", nextId(13));
    ASSERT_FALSE(replaced);
    EXPECT_EQ(replaced.notice(),
              (platform::Notice{"错误", "保存数据库出现错误！", platform::NoticeKind::DatabaseError, true}));
    const auto added = saveEntry(db(), productCatalogue(), 0, unread(), product("N1", "新", "", ""), "1", nextId(13));
    ASSERT_FALSE(added);
    // The counter reads 0 after the failed new save, so no drawn number survives it, and the table
    // is exactly as before.
    EXPECT_EQ(counter(13), 0);
    EXPECT_EQ(rows("SELECT * FROM stProduct ORDER BY iProdID"), before);
}

TEST_F(CatalogueStoreTest, ATableOrKeyTheSchemaDoesNotHoldRunsNothing)
{
    const QStringList before = rows("SELECT * FROM stProduct ORDER BY iProdID");
    // The tModule row count shows afterwards that none of the appended DROP statements ran.
    const int modules = db().scalar("SELECT count(*) FROM tModule").toInt();
    struct Case {
        const char *table;
        const char *key;
    } cases[] = {
        {"stProduct; DROP TABLE tModule", "iProdID"},
        {"stProduct", "iProdID=0; DROP TABLE tModule; --"},
        {"stProduct", "iProdID OR 1=1 OR iProdID"},
        {"stNoSuchTable", "iProdID"},
        {"stProduct", "iNoSuchKey"},
    };
    // Each case has SQL appended to the table or key, or names a table or column the schema lacks.
    // Each is refused with the access error, and the insert callback is never reached.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table + std::string(" / ") + c.key);
        bool inserted = false;
        // The callback receives the id; here it only records that it was called.
        const auto saved = replaceRow(db(), QString::fromUtf8(c.table), QString::fromUtf8(c.key), 3, unread(), nextId(13),
                                      [&](int) { inserted = true; });
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.notice().text, "访问数据库出现错误！");
        EXPECT_FALSE(inserted);
    }
    EXPECT_EQ(rows("SELECT * FROM stProduct ORDER BY iProdID"), before);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM tModule").toInt(), modules);
    EXPECT_EQ(counter(13), 0);
}

TEST_F(CatalogueStoreTest, AMissingCounterOrAPriceThatIsNoNumberWritesNothing)
{
    const QStringList before = rows("SELECT * FROM stWorkProcedure ORDER BY iWorkProID");
    // None of these strings parses as a price, so saveEntry throws std::invalid_argument rather
    // than returning a notice, and counter 14 is unchanged.
    for (const char *price : {"-", "1-2", "1,5", "abc"}) {
        EXPECT_THROW(saveEntry(db(), workProCatalogue(), 2, unread(), CatalogueEntry(), QString::fromUtf8(price), nextId(14)),
                     std::invalid_argument)
            << price;
        EXPECT_EQ(counter(14), 0);
    }
    // With counter 14 removed, drawing an id for the new entry fails; this is reported as a save
    // error that beeps, and the table is unchanged.
    dropCounter(14);
    const auto saved = saveEntry(db(), workProCatalogue(), 0, unread(), CatalogueEntry(), "1", nextId(14));
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.notice().text, "保存数据库出现错误！");
    EXPECT_TRUE(saved.notice().beep);
    EXPECT_EQ(rows("SELECT * FROM stWorkProcedure ORDER BY iWorkProID"), before);
}

} // namespace

/*
 * Carries out the account-set and salary-item operations behind the windows, turning each database
 * exception into the Notice the caller shows. Reads go through suit_reader's functions. A write
 * opens a Transaction, or an ExclusiveTransaction on SetsLock, checks the RowVersion the window
 * read, repeats the user-input tests against the stored rows, writes and commits. New set and item
 * numbers come from the injected counter through drawNumber, and new items get itemToken of their
 * number as formula. A refusal or failure returns before the commit, so an uncommitted write is
 * left behind.
 */
#include "payroll/suits/suit_store.h"

#include "core/datamodule/dm_hrms.h"
#include "payroll/formula/formula_text.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/text/number_format.h"

#include <algorithm>

namespace payroll {

namespace {

// The counter ids passed to m_next: one gives set numbers, the other item numbers.
constexpr int kSuitCounter = 6;
constexpr int kItemCounter = 7;

// A database failure with the operation's message, after a beep.
platform::Notice failure(const QString &text)
{
    return {SuitMessages::ErrorCaption, text, platform::NoticeKind::DatabaseError, true};
}

// A read that failed: the message without a beep.
platform::Notice readFailure()
{
    return {SuitMessages::ErrorCaption, SuitMessages::ReadFailed, platform::NoticeKind::DatabaseError, false};
}

// Kind defaults to Plain and the beep is always on; CanDeleteItem and DeleteItem pass Error for
// the dependency list.
platform::Notice refusal(const QString &caption, const QString &text,
                         platform::NoticeKind kind = platform::NoticeKind::Plain)
{
    return {caption, text, kind, true};
}

// Every stored item value goes through this, so 3.14159 is written as 3.14.
double twoDecimals(double value) { return platform::roundTo(value, 2); }

// Taken by the writes that test names and limits of the sets and their items
// again inside their transactions: two computers adding the same name wait
// for one another.
const QString SetsLock = QStringLiteral("salary sets");

// The refusal of a write over what another copy changed: nothing was written.
platform::Notice changedElsewhere() { return platform::RecordChangedError::notice(); }

} // namespace

// The database is held by reference and must outlive the store; the counter function is moved in.
SuitStore::SuitStore(platform::Database &db, Counter nextSerialNo) : m_db(db), m_next(std::move(nextSerialNo)) {}

int SuitStore::drawNumber(int counter)
{
    const int number = m_next(counter);
    // The counter gives -1 when it has none; any non-positive number becomes a DbError, so the
    // caller's catch turns it into a failure notice and its transaction is not committed.
    if (number <= 0)
        throw platform::DbError(QStringLiteral("counter %1 is missing").arg(counter));
    return number;
}

// If the read throws, the assignment never runs and the caller's list keeps its old contents.
platform::Done SuitStore::LoadSuits(QList<SuitEntry> &suits)
{
    try {
        suits = readLiveSuits(m_db);
    } catch (const platform::DbError &) {
        return readFailure();
    }
    return platform::Done::done();
}

platform::Done SuitStore::LoadItems(int suitNo, QList<SalaryItemRow> &items)
{
    try {
        items = readSuitItems(m_db, suitNo);
    } catch (const platform::DbError &) {
        return readFailure();
    }
    return platform::Done::done();
}

// The fields come from the row the query stands on after open, without a loop. The item number is
// taken from the argument. When nothing is found, item is left unchanged.
platform::Done SuitStore::LoadItem(int itemNo, SalaryItemRow &item, bool &found)
{
    platform::Query q(m_db);
    q.setSql(QStringLiteral("SELECT * FROM stsySalaryItem WHERE iSalaryItemNo=:ItemNo"));
    q.bind(QStringLiteral("ItemNo"), itemNo);
    try {
        q.open();
        found = !q.isEmpty();
        if (found)
            item = {itemNo, q.asString(QStringLiteral("sSalaryItemName")), q.asFloat(QStringLiteral("fItemValue")),
                    q.asInt(QStringLiteral("iflag")), q.asString(QStringLiteral("sFormula")),
                    q.asString(QStringLiteral("sFormulaText")),
                    platform::RowVersion::of(q, QStringLiteral("stsySalaryItem"), {QStringLiteral("iSalaryItemNo")})};
    } catch (const platform::DbError &) {
        return readFailure();
    }
    return platform::Done::done();
}

// The typed name is compared exactly with the stored names, which are not trimmed. A read failure
// comes back as LoadSuits' read notice.
platform::Done SuitStore::suitNameTaken(const QString &name, bool &taken)
{
    QList<SuitEntry> suits;
    if (const auto read = LoadSuits(suits); !read)
        return read;
    // A set being renamed counts its own name as taken, so an unchanged name is refused.
    taken = std::any_of(suits.begin(), suits.end(), [&](const SuitEntry &s) { return s.name == name; });
    return platform::Done::done();
}

// The name test outside the transaction gives a quick refusal without taking the lock; the test
// inside guards against a name taken meanwhile.
platform::Outcome<int> SuitStore::CreateSuit(const QString &typedName)
{
    const QString name = typedName.trimmed();
    if (name.isEmpty()) {
        return refusal(SuitMessages::NewSuitCaption, SuitMessages::SuitNameEmpty);
    }
    bool taken = false;
    if (const auto read = suitNameTaken(name, taken); !read)
        return read.notice();
    if (taken) {
        return refusal(SuitMessages::NewSuitCaption, SuitMessages::SuitNameTaken);
    }
    try {
        platform::ExclusiveTransaction transaction(m_db, SetsLock);
        // Returning here leaves the transaction uncommitted before any insert.
        if (suitNameStored(name))
            return refusal(SuitMessages::NewSuitCaption, SuitMessages::SuitNameTaken);
        // The set number is drawn before its net-pay item's number, and both are drawn inside the
        // lock.
        const int suitNo = drawNumber(kSuitCounter);
        m_db.execute(QStringLiteral("INSERT INTO stsysuit (iSuitNo,sSuitName,iflag) VALUES (:SuitNo,:Name,1)"),
                     {{QStringLiteral("SuitNo"), suitNo}, {QStringLiteral("Name"), name}});
        const int itemNo = drawNumber(kItemCounter);
        // The net-pay item starts with value 0, kind 1 and its own token as formula, with its name
        // as display text.
        insertItem(itemNo, suitNo, NetPayItemName, 0.0, 1, itemToken(itemNo), NetPayItemName);
        transaction.commit();
        return suitNo;
    } catch (const platform::DbError &) {
        return failure(SuitMessages::SaveFailed);
    }
}

platform::Done SuitStore::RenameSuit(const SuitEntry &read, const QString &typedName)
{
    const QString name = typedName.trimmed();
    if (name.isEmpty()) {
        return refusal(SuitMessages::NewSuitCaption, SuitMessages::SuitNameEmpty);
    }
    bool taken = false;
    // A read failure returns its notice before any write.
    if (const auto read = suitNameTaken(name, taken); !read)
        return read;
    if (taken) {
        return refusal(SuitMessages::NewSuitCaption, SuitMessages::SuitNameTaken);
    }
    try {
        platform::ExclusiveTransaction transaction(m_db, SetsLock);
        // The version is checked before the name test, so a set changed elsewhere gets the changed
        // notice even when its new name is also taken.
        read.version.check(m_db);
        if (suitNameStored(name))
            return refusal(SuitMessages::NewSuitCaption, SuitMessages::SuitNameTaken);
        m_db.execute(QStringLiteral("UPDATE stsysuit SET sSuitName=:Name WHERE iSuitNo=:SuitNo"),
                     {{QStringLiteral("Name"), name}, {QStringLiteral("SuitNo"), read.suitNo}});
        transaction.commit();
    } catch (const platform::RecordChangedError &) {
        return platform::RecordChangedError::notice();
    } catch (const platform::DbError &) {
        return failure(SuitMessages::SaveFailed);
    }
    return platform::Done::done();
}

platform::Done SuitStore::DeleteSuit(const SuitEntry &read, const std::optional<Named> &named)
{
    // The set is deleted through a plain Transaction, not under SetsLock.
    const QVariantMap params{{QStringLiteral("SuitNo"), read.suitNo}};
    try {
        platform::Transaction transaction(m_db);
        read.version.check(m_db);
        // Without named, only the set's own version is checked, and items or users added since are
        // deleted without a test.
        if (named) {
            QStringList items;
            for (const SalaryItemRow &item : readSuitItems(m_db, read.suitNo))
                items << item.name;
            QStringList users;
            if (const auto listed = SuitUsers(read.suitNo, users); !listed)
                return listed;
            // QStringList equality compares whole ordered lists, so one item or user added,
            // removed or renamed since the question refuses the delete.
            if (items != named->items || users != named->users)
                return changedElsewhere();
        }
        // The set row stays with iflag 0, which hides it from readLiveSuits; its assignments and
        // items are removed outright.
        m_db.execute(QStringLiteral("UPDATE stsysuit SET iflag=0 WHERE iSuitNo=:SuitNo"), params);
        m_db.execute(QStringLiteral("DELETE FROM stsyEmandSuit WHERE iSuitNo=:SuitNo"), params);
        m_db.execute(QStringLiteral("DELETE FROM stsySalaryItem WHERE iSuitNo=:SuitNo"), params);
        transaction.commit();
    } catch (const platform::RecordChangedError &) {
        return changedElsewhere();
    } catch (const platform::DbError &) {
        return failure(SuitMessages::DeleteFailed);
    }
    return platform::Done::done();
}

// Unlike suitNameTaken, this throws DbError so that the enclosing transaction's catch handles it.
bool SuitStore::suitNameStored(const QString &name)
{
    const QList<SuitEntry> suits = readLiveSuits(m_db);
    return std::any_of(suits.begin(), suits.end(), [&](const SuitEntry &s) { return s.name == name; });
}

// Excluding exceptItemNo lets an item keep its own name on update. Stored names are compared as
// they stand, without trimming.
bool SuitStore::itemNameStored(int suitNo, const QString &trimmedName, int exceptItemNo)
{
    return m_db
               .scalar(QStringLiteral("SELECT COUNT(*) FROM stsySalaryItem WHERE iSuitNo=:SuitNo AND "
                                      "iSalaryItemNo<>:ItemNo AND substr(sSalaryItemName, 1)=:Name"),
                       {{QStringLiteral("SuitNo"), suitNo},
                        {QStringLiteral("ItemNo"), exceptItemNo},
                        {QStringLiteral("Name"), trimmedName}})
               .toInt()
           > 0;
}

// names is cleared only after the query opens, so a failed open leaves the caller's list as it
// was.
platform::Done SuitStore::SuitUsers(int suitNo, QStringList &names)
{
    platform::Query q(m_db);
    q.setSql(QStringLiteral("SELECT e.sName, e.sEmplyNo FROM stsyEmandSuit a, sthrEmployee e"
                            " WHERE a.iEmplyID=e.iEmplyID AND a.iSuitNo=:SuitNo ORDER BY e.sEmplyNo, e.iEmplyID"));
    q.bind(QStringLiteral("SuitNo"), suitNo);
    try {
        q.open();
        names.clear();
        q.forEachRow([&] {
            // Each entry is the trimmed name followed by the trimmed number in parentheses, for
            // example "A(12)". DeleteSuit compares these strings with the ones its question
            // showed.
            names << q.asString(QStringLiteral("sName")).trimmed() + u'('
                         + q.asString(QStringLiteral("sEmplyNo")).trimmed() + u')';
        });
    } catch (const platform::DbError &) {
        return readFailure();
    }
    return platform::Done::done();
}

// A check outside any transaction for the add window; AddItem repeats both tests under the lock.
platform::Done SuitStore::AcceptNewItem(int suitNo, const QString &trimmedName)
{
    QList<SalaryItemRow> items;
    if (const auto read = LoadItems(suitNo, items); !read)
        return read;
    for (const SalaryItemRow &item : items) {
        // Stored names are trimmed before the comparison, so a stored " X" blocks a new "X".
        if (item.name.trimmed() == trimmedName) {
            return refusal(SuitMessages::RemindCaption, SuitMessages::ItemNameTaken);
        }
    }
    // A set holding 50 items refuses a 51st; the net-pay item counts toward the limit.
    if (items.size() >= MaxItemsPerSuit) {
        return refusal(SuitMessages::RemindCaption, SuitMessages::ItemLimit);
    }
    return platform::Done::done();
}

// Throws DbError on failure; the caller's transaction decides whether the row stays.
void SuitStore::insertItem(int itemNo, int suitNo, const QString &name, double value, int kind,
                           const QString &formula, const QString &formulaText)
{
    m_db.execute(QStringLiteral("INSERT INTO stsySalaryItem (iSalaryItemNo,iSuitNo,sSalaryItemName,fItemValue,"
                                "iflag,sFormula,sFormulaText) VALUES (:ItemNo,:SuitNo,:Name,:Value,:Kind,"
                                ":Formula,:Text)"),
                 {{QStringLiteral("ItemNo"), itemNo},
                  {QStringLiteral("SuitNo"), suitNo},
                  {QStringLiteral("Name"), name},
                  {QStringLiteral("Value"), twoDecimals(value)},
                  {QStringLiteral("Kind"), kind},
                  {QStringLiteral("Formula"), formula},
                  {QStringLiteral("Text"), formulaText}});
}

// Gives the net-pay item a freshly drawn number. Items are listed in ascending number, so this
// keeps net pay as the last item shown. The row is rebuilt with its value and kind; its formula
// becomes the new number's token and its display text its name.
void SuitStore::moveNetPayLast(int suitNo)
{
    platform::Query q(m_db);
    // substr() gives plain text: compared with regard to letter case.
    q.setSql(QStringLiteral("SELECT * FROM stsySalaryItem WHERE iSuitNo=:SuitNo AND "
                            "substr(sSalaryItemName, 1)=:Name"));
    q.bind(QStringLiteral("SuitNo"), suitNo).bind(QStringLiteral("Name"), NetPayItemName);
    q.open();
    // A set without a net-pay item leaves nothing to move.
    if (q.isEmpty())
        return;
    const int oldNo = q.asInt(QStringLiteral("iSalaryItemNo"));
    const double value = q.asFloat(QStringLiteral("fItemValue"));
    const int kind = q.asInt(QStringLiteral("iflag"));
    // The query is closed before the insert and delete run on the same database.
    q.close();
    const int newNo = drawNumber(kItemCounter);
    // The new row is inserted before the old one is deleted, and both steps run in the caller's
    // transaction.
    insertItem(newNo, suitNo, NetPayItemName, value, kind, itemToken(newNo), NetPayItemName);
    m_db.execute(QStringLiteral("DELETE FROM stsySalaryItem WHERE iSalaryItemNo=:ItemNo"),
                 {{QStringLiteral("ItemNo"), oldNo}});
}

platform::Outcome<int> SuitStore::AddItem(int suitNo, const QString &trimmedName, double value, int kind)
{
    // The transaction spans both try blocks, so the item insert and the net-pay renumbering are
    // committed together or not at all.
    platform::ExclusiveTransaction transaction(m_db, SetsLock);
    int itemNo = 0;
    try {
        // The set, its names and its limit as stored now.
        if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM stsysuit WHERE iSuitNo=:SuitNo AND iflag=1"),
                        {{QStringLiteral("SuitNo"), suitNo}})
                .toInt()
            == 0)
            return changedElsewhere();
        const QList<SalaryItemRow> items = readSuitItems(m_db, suitNo);
        for (const SalaryItemRow &item : items)
            if (item.name.trimmed() == trimmedName)
                return refusal(SuitMessages::RemindCaption, SuitMessages::ItemNameTaken);
        if (items.size() >= MaxItemsPerSuit)
            return refusal(SuitMessages::RemindCaption, SuitMessages::ItemLimit);
        // The new item's number is drawn before moveNetPayLast draws net pay's, so net pay ends
        // with the higher one.
        itemNo = drawNumber(kItemCounter);
        insertItem(itemNo, suitNo, trimmedName, value, kind, itemToken(itemNo), trimmedName);
    } catch (const platform::DbError &) {
        return failure(SuitMessages::SaveFailed);
    }
    // A failure while renumbering gives RenumberFailed rather than SaveFailed, and the insert
    // above is not committed.
    try {
        moveNetPayLast(suitNo);
        transaction.commit();
    } catch (const platform::DbError &) {
        return failure(SuitMessages::RenumberFailed);
    }
    return itemNo;
}

platform::Done SuitStore::UpdateItem(int suitNo, const SalaryItemRow &read, const QString &trimmedName, double value,
                                     int kind)
{
    const int itemNo = read.itemNo;
    QString oldName;
    bool taken = false;
    try {
        taken = itemNameStored(suitNo, trimmedName, itemNo);
        // The old name is read from the stored row, not from read, so the formula texts are
        // rewritten from the name actually stored.
        oldName = m_db
                      .scalar(QStringLiteral("SELECT sSalaryItemName FROM stsySalaryItem WHERE iSalaryItemNo=:ItemNo"),
                              {{QStringLiteral("ItemNo"), itemNo}})
                      .toString();
    } catch (const platform::DbError &) {
        return readFailure();
    }
    // This refusal comes before the lock is taken; the same test runs again inside it.
    if (taken) {
        return refusal(SuitMessages::RemindCaption, SuitMessages::ItemNameTaken);
    }
    try {
        platform::ExclusiveTransaction transaction(m_db, SetsLock);
        read.version.check(m_db);
        if (itemNameStored(suitNo, trimmedName, itemNo))
            return refusal(SuitMessages::RemindCaption, SuitMessages::ItemNameTaken);
        // The formula and token are not written; only name, value and kind change.
        m_db.execute(QStringLiteral("UPDATE stsySalaryItem SET sSalaryItemName=:Name,fItemValue=:Value,iflag=:Kind "
                                    "WHERE iSalaryItemNo=:ItemNo"),
                     {{QStringLiteral("Name"), trimmedName},
                      {QStringLiteral("Value"), twoDecimals(value)},
                      {QStringLiteral("Kind"), kind},
                      {QStringLiteral("ItemNo"), itemNo}});
        if (oldName != trimmedName) {
            // RenameInFormulas: textual, so longer names holding the old one change too.
            platform::Query q(m_db);
            // The item itself is not excluded, so its own display text is rewritten too when its
            // formula holds its token.
            q.setSql(QStringLiteral("SELECT iSalaryItemNo,sFormulaText FROM stsySalaryItem WHERE iSuitNo=:SuitNo "
                                    "AND instr(sFormula,:Token)>0"));
            q.bind(QStringLiteral("SuitNo"), suitNo).bind(QStringLiteral("Token"), itemToken(itemNo));
            q.open();
            QList<QPair<int, QString>> texts;
            q.forEachRow([&] {
                texts.append({q.asInt(QStringLiteral("iSalaryItemNo")), q.asString(QStringLiteral("sFormulaText"))});
            });
            // All matches are gathered and the query closed before any update runs.
            q.close();
            for (auto &[number, text] : texts) {
                // For example, renaming Bonus to Award turns the text Base+Bonus into Base+Award.
                TDMhrms::ReplaceAllText(text, oldName, trimmedName);
                m_db.execute(QStringLiteral("UPDATE stsySalaryItem SET sFormulaText=:Text WHERE iSalaryItemNo=:ItemNo"),
                             {{QStringLiteral("Text"), text}, {QStringLiteral("ItemNo"), number}});
            }
        }
        transaction.commit();
    } catch (const platform::RecordChangedError &) {
        return platform::RecordChangedError::notice();
    } catch (const platform::DbError &) {
        return failure(SuitMessages::SaveFailed);
    }
    return platform::Done::done();
}

// names is replaced only after every row is read, so a failure leaves the caller's list unchanged.
platform::Done SuitStore::DependentItems(int suitNo, int itemNo, QStringList &names)
{
    platform::Query q(m_db);
    q.setSql(QStringLiteral("SELECT sSalaryItemName FROM stsySalaryItem WHERE iSuitNo=:SuitNo AND "
                            "iSalaryItemNo<>:ItemNo AND instr(sFormula,:Token)>0 ORDER BY iSalaryItemNo"));
    q.bind(QStringLiteral("SuitNo"), suitNo)
        .bind(QStringLiteral("ItemNo"), itemNo)
        .bind(QStringLiteral("Token"), itemToken(itemNo));
    QStringList read;
    try {
        q.open();
        q.forEachRow([&] { read.append(q.asString(QStringLiteral("sSalaryItemName"))); });
    } catch (const platform::DbError &) {
        // A read failure here beeps and shows SaveFailed, not the read notice.
        return failure(SuitMessages::SaveFailed);
    }
    names = read;
    return platform::Done::done();
}

// Each name is wrapped in 【】 and followed by \r, between a heading line and a closing line.
QString SuitStore::DependentItemsText(const QStringList &names)
{
    QString text = QStringLiteral("您要删除的工资项目与以下工资项目关联:\r");
    for (const QString &name : names)
        text += QStringLiteral("【") + name + QStringLiteral("】") + QStringLiteral("\r");
    return text + QStringLiteral("请先修改或删除关联的工资项目的计算公式");
}

platform::Done SuitStore::CanDeleteItem(int suitNo, int itemNo, const QString &name)
{
    // Net pay is refused by its exact name before any database read.
    if (name == NetPayItemName) {
        return refusal(SuitMessages::ErrorCaption, SuitMessages::NetPayLocked);
    }
    QStringList dependents;
    if (const auto read = DependentItems(suitNo, itemNo, dependents); !read)
        return read;
    if (!dependents.isEmpty()) {
        return refusal(SuitMessages::CannotDeleteCaption, DependentItemsText(dependents), platform::NoticeKind::Error);
    }
    return platform::Done::done();
}

platform::Done SuitStore::DeleteItem(const SalaryItemRow &read)
{
    try {
        platform::Transaction transaction(m_db);
        read.version.check(m_db);
        // A formula another copy made to use the item meanwhile keeps it.
        QStringList dependents;
        platform::Query q(m_db);
        // The set is found through the item's own row, so no set number needs to be passed.
        q.setSql(QStringLiteral("SELECT sSalaryItemName FROM stsySalaryItem WHERE iSuitNo=(SELECT iSuitNo FROM "
                                "stsySalaryItem WHERE iSalaryItemNo=:ItemNo) AND iSalaryItemNo<>:ItemNo AND "
                                "instr(sFormula,:Token)>0 ORDER BY iSalaryItemNo"));
        q.bind(QStringLiteral("ItemNo"), read.itemNo).bind(QStringLiteral("Token"), itemToken(read.itemNo));
        q.open();
        q.forEachRow([&] { dependents.append(q.asString(QStringLiteral("sSalaryItemName"))); });
        q.close();
        // Returning here leaves the transaction uncommitted, with nothing deleted.
        if (!dependents.isEmpty())
            return refusal(SuitMessages::CannotDeleteCaption, DependentItemsText(dependents),
                           platform::NoticeKind::Error);
        m_db.execute(QStringLiteral("DELETE FROM stsySalaryItem WHERE iSalaryItemNo=:ItemNo"),
                     {{QStringLiteral("ItemNo"), read.itemNo}});
        transaction.commit();
    } catch (const platform::RecordChangedError &) {
        return platform::RecordChangedError::notice();
    } catch (const platform::DbError &) {
        return failure(SuitMessages::DeleteFailed);
    }
    return platform::Done::done();
}

platform::Done SuitStore::ExchangeItems(const SalaryItemRow &first, const SalaryItemRow &second)
{
    // Kind is left out of the update, and the formula is reset to the number's own token.
    const auto write = [this](int itemNo, const SalaryItemRow &content) {
        // UpdateItemRow: the number keeps its kind and gets its own token back.
        m_db.execute(QStringLiteral("UPDATE stsySalaryItem SET sSalaryItemName=:Name,fItemValue=:Value,"
                                    "sFormula=:Formula,sFormulaText=:Text WHERE iSalaryItemNo=:ItemNo"),
                     {{QStringLiteral("Name"), content.name},
                      {QStringLiteral("Value"), twoDecimals(content.value)},
                      {QStringLiteral("Formula"), itemToken(itemNo)},
                      {QStringLiteral("Text"), content.name},
                      {QStringLiteral("ItemNo"), itemNo}});
    };
    try {
        platform::Transaction transaction(m_db);
        // Both versions are checked before either write, so a change to either item refuses the
        // whole exchange.
        first.version.check(m_db);
        second.version.check(m_db);
        // Item 5 with name A and value 10, exchanged with item 9 with name B and value 20, leaves
        // 5 as B with 20 and 9 as A with 10.
        write(first.itemNo, second);
        write(second.itemNo, first);
        transaction.commit();
    } catch (const platform::RecordChangedError &) {
        return platform::RecordChangedError::notice();
    } catch (const platform::DbError &) {
        return failure(SuitMessages::MoveFailed);
    }
    return platform::Done::done();
}

// Nothing is caught here; errors reach the caller, and the uncommitted transaction leaves the item
// as it was.
void SuitStore::SaveFormula(SalaryItemRow &read, const QString &formulaText, const QString &formula)
{
    platform::Transaction transaction(m_db);
    read.version.check(m_db);
    // Every item the formula uses is still an item of the set; a server holds
    // them until the commit, so that a delete of one waits and then finds the
    // formula using it.
    QList<int> used = splitFormula(formula).itemNumbers;
    // Sorting and removing duplicates tests each used item once, so [7, 3, 7] becomes [3, 7].
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    for (const int itemNo : used) {
        // A formula may use its own item; that item was already checked through its version.
        if (itemNo == read.itemNo)
            continue;
        platform::Query q(m_db);
        q.setSql(QStringLiteral("SELECT iSalaryItemNo FROM stsySalaryItem WHERE iSalaryItemNo=:Used AND iSuitNo=("
                                "SELECT iSuitNo FROM stsySalaryItem WHERE iSalaryItemNo=:ItemId)")
                 + (m_db.isServer() ? QStringLiteral(" FOR UPDATE") : QString()));
        q.bind(QStringLiteral("Used"), itemNo).bind(QStringLiteral("ItemId"), read.itemNo);
        q.open();
        // A used item missing from the set throws RecordChangedError, and nothing is written.
        if (q.isEmpty())
            throw platform::RecordChangedError();
    }
    m_db.execute(QStringLiteral("Update stsySalaryItem set sFormulaText=:Text,sFormula=:Value where "
                                "iSalaryItemNo=:ItemId"),
                 {{QStringLiteral("Text"), formulaText},
                  {QStringLiteral("Value"), formula},
                  {QStringLiteral("ItemId"), read.itemNo}});
    // The version is read again inside the transaction so that read matches the row just written.
    const platform::RowVersion saved = read.version.reread(m_db);
    transaction.commit();
    // read is updated only after the commit succeeds; a failed commit leaves it as the caller had
    // it.
    read.formulaText = formulaText;
    read.formula = formula;
    read.version = saved;
}

// Surrounding spaces are ignored, so " 12.5 " reads as 12.5.
double ItemValueFromText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QStringLiteral("."))
        return 0.0;
    return t.toDouble();
}

bool ValueBoxAcceptsKey(const QString &current, QChar key)
{
    // Only ASCII digits pass; full-width digits and signs are refused.
    if (key.isDigit() && key.unicode() < 128)
        return true;
    if (key == QChar(8))
        return true;
    // A second point is refused, so "3.5" rejects "."; any other key, minus included, is refused.
    return key == u'.' && !current.contains(u'.');
}

} // namespace payroll

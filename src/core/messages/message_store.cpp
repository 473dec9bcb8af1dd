/*
 * Reads and writes stshMessages and lists enabled tLogin accounts through platform::Query with
 * named parameters. send turns the memo into stored text, splits the recipients and calls
 * storeMessage once per recipient inside one outer transaction. storeMessage takes each new id
 * under its own exclusive transaction. markViewed and remove treat zero affected rows as a row
 * that has gone and throw RecordChangedError. Times are written as text in kTimeFormat and parsed
 * back with the same format.
 */
#include "core/messages/message_store.h"

#include "platform/db/query.h"
#include "platform/db/row_version.h"

namespace MessageStore {

namespace {

// messagesOf parses dTime with this same pattern; a value in any other form gives an invalid
// QDateTime.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

} // namespace

SendRefusal checkSend(const QString &recipientText, const QString &memoText)
{
    // Checks the raw text length: "a;" (2 characters) passes, while a single character is refused.
    if (recipientText.length() < 2)
        return SendRefusal::NoRecipient;
    // A memo of only spaces or line breaks counts as blank.
    if (memoText.trimmed().isEmpty())
        return SendRefusal::BlankText;
    return SendRefusal::None;
}

QStringList splitRecipients(const QString &recipientText)
{
    // "u1;;u2;" gives ["u1", "u2"].
    return recipientText.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

QString joinRecipients(const QStringList &users)
{
    // ["u1", "u2"] gives "u1;u2;", and an empty list gives an empty text.
    QString text;
    for (const QString &user : users)
        text += user + QLatin1Char(';');
    return text;
}

// "a\n\nb\n" splits to ["a", "", "b", ""]. The final empty part is dropped, giving
// "a\r\n\r\nb\r\n". An existing CR is chopped first, so "a\r\nb" gives "a\r\nb\r\n". An empty memo
// splits to [""], so the list is cleared to return "" rather than "\r\n".
QString storedText(const QString &memoText)
{
    QStringList lines = memoText.split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    if (memoText.isEmpty())
        lines.clear();
    QString text;
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        text += line + QStringLiteral("\r\n");
    }
    return text;
}

int storeMessage(platform::Database &db, const QString &sender, const QString &receiver, const QString &text,
                 const QDateTime &time)
{
    platform::ExclusiveTransaction transaction(db, QStringLiteral("message ids"));
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT MAX(iID) AS LastId FROM stshMessages"));
    q.open();
    // With ids 1 to 7 stored, LastId is 7 and the new row gets 8.
    const int id = q.asInt(QStringLiteral("LastId")) + 1;
    q.setSql(QStringLiteral("INSERT INTO stshMessages (iID, sSender, sReceiver, sMemo, dTime, bIsViewed) "
                            "VALUES (:ID, :Sender, :Receiver, :Memo, :Time, :Viewed)"));
    q.bind(QStringLiteral("ID"), id)
        .bind(QStringLiteral("Sender"), sender)
        .bind(QStringLiteral("Receiver"), receiver)
        .bind(QStringLiteral("Memo"), text)
        .bind(QStringLiteral("Time"), time.toString(kTimeFormat))
        .bind(QStringLiteral("Viewed"), false);
    q.execute();
    // The commit comes only after the insert, so the id read above and the row written share one
    // exclusive transaction.
    transaction.commit();
    return id;
}

QList<int> send(platform::Database &db, const QString &sender, const QString &recipientText,
                const QString &memoText, const QDateTime &time)
{
    const QString text = storedText(memoText);
    QList<int> ids;
    // The outer transaction spans every storeMessage call. "a;b;" yields two ids, returned in
    // recipient order.
    platform::Transaction transaction(db);
    for (const QString &receiver : splitRecipients(recipientText))
        ids << storeMessage(db, sender, receiver, text, time);
    transaction.commit();
    return ids;
}

std::vector<Message> messagesOf(platform::Database &db, const QString &user)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT * FROM stshMessages WHERE sReceiver=:User ORDER BY bIsViewed, dTime DESC"));
    q.bind(QStringLiteral("User"), user);
    q.open();
    std::vector<Message> messages;
    q.forEachRow([&] {
        Message m;
        m.id = q.asInt(QStringLiteral("iID"));
        m.sender = q.asString(QStringLiteral("sSender"));
        m.receiver = q.asString(QStringLiteral("sReceiver"));
        m.memo = q.asString(QStringLiteral("sMemo"));
        m.time = QDateTime::fromString(q.asString(QStringLiteral("dTime")), kTimeFormat);
        m.viewed = q.asBool(QStringLiteral("bIsViewed"));
        messages.push_back(m);
    });
    return messages;
}

bool hasUnread(platform::Database &db, const QString &user)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT iID FROM stshMessages WHERE bIsViewed=:Viewed AND sReceiver=:User"));
    q.bind(QStringLiteral("Viewed"), false).bind(QStringLiteral("User"), user);
    q.open();
    // Any unread row for the user makes this true.
    return !q.isEmpty();
}

void markViewed(platform::Database &db, int id, const QString &user)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("UPDATE stshMessages SET bIsViewed=:Viewed WHERE iID=:ID AND sReceiver=:User"));
    q.bind(QStringLiteral("Viewed"), true).bind(QStringLiteral("ID"), id).bind(QStringLiteral("User"), user);
    // execute returns the number of affected rows; 0 means no row has this id for this user.
    if (q.execute() == 0)
        throw platform::RecordChangedError();
}

void remove(platform::Database &db, const QList<int> &ids, const QString &user)
{
    platform::Transaction transaction(db);
    platform::Query q(db);
    for (int id : ids) {
        // The same query is re-prepared and rebound for each id, and the first missing one throws
        // before the commit.
        q.setSql(QStringLiteral("DELETE FROM stshMessages WHERE iID=:ID AND sReceiver=:User"));
        q.bind(QStringLiteral("ID"), id).bind(QStringLiteral("User"), user);
        // The question named the messages listed: each must still be there.
        if (q.execute() == 0)
            throw platform::RecordChangedError();
    }
    transaction.commit();
}

std::vector<Account> enabledAccounts(platform::Database &db)
{
    platform::Query q(db);
    // Only enabled accounts (uDisable=0) are listed, ordered by user id.
    q.setSql(QStringLiteral("SELECT uID, uGroup FROM tLogin WHERE uDisable=0 ORDER BY uID"));
    q.open();
    std::vector<Account> accounts;
    q.forEachRow([&] {
        accounts.push_back({q.asString(QStringLiteral("uID")), q.asString(QStringLiteral("uGroup"))});
    });
    return accounts;
}

QStringList enabledAccountsOfGroup(platform::Database &db, const QString &group)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT uID, uGroup FROM tLogin WHERE uDisable=0 AND uGroup=:Group ORDER BY uID"));
    q.bind(QStringLiteral("Group"), group);
    q.open();
    QStringList users;
    q.forEachRow([&] { users << q.asString(QStringLiteral("uID")); });
    return users;
}

} // namespace MessageStore

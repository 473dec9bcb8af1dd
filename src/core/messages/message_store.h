#pragma once

#include "platform/db/database.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

// Internal messages between the program's users (table stshMessages, one row
// per message and recipient) and the accounts that may receive them. Every
// function throws DbError on a database failure.
namespace MessageStore {

struct Message {
    int id = 0;
    QString sender;
    QString receiver;
    QString memo;
    QDateTime time;
    bool viewed = false;
};

struct Account {
    QString user;
    QString group;
};

// Why a message cannot be sent yet; None when it can.
enum class SendRefusal { None, NoRecipient, BlankText };
SendRefusal checkSend(const QString &recipientText, const QString &memoText);

// The user ids of a recipient text "id;id;", in order, empty parts skipped.
QStringList splitRecipients(const QString &recipientText);
// The recipient text for a list of user ids: each followed by ";".
QString joinRecipients(const QStringList &users);
// The stored text of a memo: every line followed by CR LF, blanks kept. A
// final line break does not start another line.
QString storedText(const QString &memoText);

// Stores one row per recipient, all with the same text and time, in one
// transaction: a failure stores nothing of the send. Returns the new ids.
QList<int> send(platform::Database &db, const QString &sender, const QString &recipientText,
                const QString &memoText, const QDateTime &time);

// Takes the next id (the largest plus one) and stores one row with it. Reads
// and writes under one write lock, so that two copies of the program never
// store the same id.
int storeMessage(platform::Database &db, const QString &sender, const QString &receiver, const QString &text,
                 const QDateTime &time);

// The user's messages: read ones first, newest first within each group.
std::vector<Message> messagesOf(platform::Database &db, const QString &user);
bool hasUnread(platform::Database &db, const QString &user);
// Marks the user's message read. One no longer stored for the user (another
// copy deleted it) throws platform::RecordChangedError.
void markViewed(platform::Database &db, int id, const QString &user);
// Deletes the user's messages in one transaction. When one of them is no
// longer stored for the user (another copy deleted it), throws
// platform::RecordChangedError and deletes none.
void remove(platform::Database &db, const QList<int> &ids, const QString &user);

// Enabled accounts by user id, all of them or one group's.
std::vector<Account> enabledAccounts(platform::Database &db);
QStringList enabledAccountsOfGroup(platform::Database &db, const QString &group);

} // namespace MessageStore

#pragma once

#include "platform/outcome.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class TDMhrms;

// One entry of a simple code list.
struct CodeListEntry {
    int id = 0; // iBaseInfoID
    QString name;
    bool operator==(const CodeListEntry &) const = default;
};

// Reads and writes the entries of the simple code lists in sthrmsBaseInfo on
// the data module's shared query ADOQueryOA1. A failed operation answers with
// the notice its window shows (the writers' with a beep).
class CodeListService {
public:
    explicit CodeListService(TDMhrms &dm) : m_dm(dm) {}

    // The entries of a list in the order they were added.
    platform::Done Load(int listType, QList<CodeListEntry> &entries);
    // A new entry with an id from counter 9; the text is stored as given. A
    // text (trimmed) the list holds as stored, added by another copy since the
    // window read it, is refused with RecordChangedError's notice.
    platform::Done Insert(int listType, const QString &text);
    // The entry as the window read it: another copy's change or delete of it
    // since is refused with RecordChangedError's notice.
    platform::Done Rename(const CodeListEntry &read, const QString &text);
    platform::Done Delete(const CodeListEntry &read);

private:
    // The list's texts as stored, trimmed (inside the caller's transaction).
    QStringList storedTexts(int listType);
    platform::Done writeChecked(const CodeListEntry &read, const QString &failure, const QString &sql,
                                const QVariantMap &params);

    TDMhrms &m_dm;
};

namespace CodeListMessages {
inline const QString LoadFailed = QStringLiteral("访问数据库出现错误！");
inline const QString SaveFailed = QStringLiteral("保存数据库出现错误！");
inline const QString UpdateFailed = QStringLiteral("更新数据库出现错误！");
inline const QString DeleteFailed = QStringLiteral("删除数据库出现错误！");
} // namespace CodeListMessages

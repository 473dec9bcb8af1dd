#pragma once

#include "platform/outcome.h"

#include <QList>
#include <QString>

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
    // A new entry with an id from counter 9; the text is stored as given.
    platform::Done Insert(int listType, const QString &text);
    platform::Done Rename(int id, const QString &text);
    platform::Done Delete(int id);

private:
    TDMhrms &m_dm;
};

namespace CodeListMessages {
inline const QString LoadFailed = QStringLiteral("访问数据库出现错误！");
inline const QString SaveFailed = QStringLiteral("保存数据库出现错误！");
inline const QString UpdateFailed = QStringLiteral("更新数据库出现错误！");
inline const QString DeleteFailed = QStringLiteral("删除数据库出现错误！");
} // namespace CodeListMessages

#pragma once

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
// the data module's shared query ADOQueryOA1. Each operation reports its own
// failure to the user (the writers also beep) and answers whether it worked.
class CodeListService {
public:
    explicit CodeListService(TDMhrms &dm) : m_dm(dm) {}

    // The entries of a list in the order they were added.
    bool Load(int listType, QList<CodeListEntry> &entries);
    // A new entry with an id from counter 9; the text is stored as given.
    bool Insert(int listType, const QString &text);
    bool Rename(int id, const QString &text);
    bool Delete(int id);

private:
    TDMhrms &m_dm;
};

namespace CodeListMessages {
inline const QString LoadFailed = QStringLiteral("访问数据库出现错误！");
inline const QString SaveFailed = QStringLiteral("保存数据库出现错误！");
inline const QString UpdateFailed = QStringLiteral("更新数据库出现错误！");
inline const QString DeleteFailed = QStringLiteral("删除数据库出现错误！");
} // namespace CodeListMessages

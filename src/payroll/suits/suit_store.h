#pragma once

#include "payroll/suits/suit_reader.h"
#include "platform/outcome.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform {
class Database;
}

namespace payroll {

inline const QString NetPayItemName = QStringLiteral("实发工资");
// A salary row has fifty item columns.
constexpr int MaxItemsPerSuit = 50;

// The account sets and their items. An operation the user's input refuses
// (empty or taken name, item limit, a protected or used item) or that fails
// in the database answers with the notice its window shows (with a beep where
// the user typed something wrong); a failed write changes nothing.
class SuitStore {
public:
    using Counter = std::function<int(int typeId)>;
    // `nextSerialNo` draws the next number of a counter (-1 when it has none).
    SuitStore(platform::Database &db, Counter nextSerialNo);

    platform::Done LoadSuits(QList<SuitEntry> &suits);                 // live sets in GBK name order
    platform::Done LoadItems(int suitNo, QList<SalaryItemRow> &items); // in ascending item number
    // The item; `found` false when there is none.
    platform::Done LoadItem(int itemNo, SalaryItemRow &item, bool &found);

    // The typed name is trimmed; a new set gets its net-pay item. Gives the
    // new set's number. The names of the sets are tested again inside the
    // write's transaction (another copy may have taken the name meanwhile);
    // so are an item's name, the set and its limit below.
    platform::Outcome<int> CreateSuit(const QString &typedName);
    // The set as the window read it: a set another copy changed or deleted
    // since is refused with RecordChangedError's notice (so are the item
    // writes below that take the item as read).
    platform::Done RenameSuit(const SuitEntry &read, const QString &typedName);
    // What a set's delete question named besides the set: the item names and
    // the users ("name(number)"), as SuitUsers gives them.
    struct Named {
        QStringList items;
        QStringList users;
    };
    // The flag, the set's assignments and its items in one transaction, of
    // the set as read and, when given, with the items and users named: a
    // set another copy changed or deleted, or that has gained or lost an item
    // or a user since, is refused with RecordChangedError's notice.
    platform::Done DeleteSuit(const SuitEntry &read, const std::optional<Named> &named = std::nullopt);
    // The employees the set is assigned to, as "name(number)" in number
    // order: the assignments DeleteSuit takes.
    platform::Done SuitUsers(int suitNo, QStringList &names);

    // The name test and the limit of a new item.
    platform::Done AcceptNewItem(int suitNo, const QString &trimmedName);
    // Inserts the item and gives the net-pay item a new highest number, in
    // one transaction. Gives the new item's number. A set another copy
    // deleted meanwhile is refused with RecordChangedError's notice.
    platform::Outcome<int> AddItem(int suitNo, const QString &trimmedName, double value, int kind);
    // Name, value and kind of an existing item; a changed name reaches the
    // display texts of the formulas that use the item.
    platform::Done UpdateItem(int suitNo, const SalaryItemRow &read, const QString &trimmedName, double value, int kind);
    // The dependency test (without the confirmation) and the deletion, which
    // tests the dependencies again inside its transaction.
    platform::Done CanDeleteItem(int suitNo, int itemNo, const QString &name);
    platform::Done DeleteItem(const SalaryItemRow &read);
    // Names of the other items of the set whose formula holds the item's token.
    platform::Done DependentItems(int suitNo, int itemNo, QStringList &names);
    // Writes each of the two numbers with the other's name and value and its
    // own token as formula, in one transaction.
    platform::Done ExchangeItems(const SalaryItemRow &first, const SalaryItemRow &second);
    // Throws platform::DbError on failure (RecordChangedError when another
    // copy changed or deleted the item, or deleted an item the formula
    // uses, since it was read); `read` is then the item as saved.
    void SaveFormula(SalaryItemRow &read, const QString &formulaText, const QString &formula);

    // Text of the refusal of a deletion because of the listed items.
    static QString DependentItemsText(const QStringList &names);

private:
    int drawNumber(int counter);
    // Inside a write's transaction: the set's names, its items' names and
    // counts as stored, for the tests made again there.
    bool suitNameStored(const QString &name);
    bool itemNameStored(int suitNo, const QString &trimmedName, int exceptItemNo);
    platform::Done suitNameTaken(const QString &name, bool &taken);
    void insertItem(int itemNo, int suitNo, const QString &name, double value, int kind, const QString &formula,
                    const QString &formulaText);
    void moveNetPayLast(int suitNo);

    platform::Database &m_db;
    Counter m_next;
};

// The value box: empty or "." alone reads as 0.
double ItemValueFromText(const QString &text);
// Which keys the value box lets through: digits, backspace, and "." while
// the box holds none.
bool ValueBoxAcceptsKey(const QString &current, QChar key);

namespace SuitMessages {
inline const QString ErrorCaption = QStringLiteral("错误");
inline const QString ReadFailed = QStringLiteral("访问数据库出现错误！");
inline const QString SaveFailed = QStringLiteral("保存数据库出现错误！");
inline const QString DeleteFailed = QStringLiteral("删除数据库出现错误！");
inline const QString RenumberFailed = QStringLiteral("更新数据库出现错误！");
inline const QString MoveFailed = QStringLiteral("保存数据出现错误！");
inline const QString NewSuitCaption = QStringLiteral("新增工资账套");
inline const QString SuitNameEmpty = QStringLiteral("工资账套名不能为空，请重新输入！");
inline const QString SuitNameTaken = QStringLiteral("此工资账套已经存在，请重新输入！");
inline const QString RemindCaption = QStringLiteral("提醒");
inline const QString ItemNameEmpty = QStringLiteral("工资项目不能为空，请输入工资项目！");
inline const QString ItemNameTaken = QStringLiteral("已有此工资项目，请改名新建");
inline const QString ItemLimit = QStringLiteral("每个工资账套最多只能有50个工资项目！");
inline const QString NetPayLocked =
    QStringLiteral("实发工资 是系统保留的工资项目\r不能编辑改名或删除，但可以自定义其计算工资");
inline const QString CannotDeleteCaption = QStringLiteral("不能删除");
inline const QString ConfirmDeleteSuit = QStringLiteral("请确信要删除此工资账套?");
inline const QString ConfirmDeleteItem = QStringLiteral("请确信要删除此工资项目?");
// What a set's delete takes besides the set: its items and its assignments.
inline QString SuitItemsNamed(const QString &items) { return QStringLiteral("工资项目：") + items; }
inline QString SuitUsersNamed(const QString &users) { return QStringLiteral("使用此账套的员工：") + users; }
} // namespace SuitMessages

} // namespace payroll

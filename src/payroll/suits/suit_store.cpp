#include "payroll/suits/suit_store.h"

#include "core/dm_hrms.h"
#include "payroll/formula_text.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/dialogs.h"
#include "platform/text/gbk.h"

#include <algorithm>

namespace payroll {

namespace {

constexpr int kSuitCounter = 6;
constexpr int kItemCounter = 7;

void failure(const QString &text)
{
    platform::dialogs().beep();
    platform::databaseErrorBox(text);
}

void refusal(const QString &caption, const QString &text, platform::DialogIcon icon = platform::DialogIcon::None)
{
    platform::dialogs().beep();
    platform::notice(caption, text, icon);
}

double twoDecimals(double value) { return QString::number(value, 'f', 2).toDouble(); }

} // namespace

SuitStore::SuitStore(platform::Database &db, Counter nextSerialNo) : m_db(db), m_next(std::move(nextSerialNo)) {}

int SuitStore::drawNumber(int counter)
{
    const int number = m_next(counter);
    if (number <= 0)
        throw platform::DbError(QStringLiteral("counter %1 is missing").arg(counter));
    return number;
}

bool SuitStore::LoadSuits(QList<SuitEntry> &suits)
{
    platform::Query q(m_db);
    q.setSql(QStringLiteral("SELECT Ssuitname,iSuitNo FROM stsysuit WHERE iflag = 1 ORDER BY sSuitName"));
    QList<SuitEntry> read;
    try {
        q.open();
        for (q.first(); !q.eof(); q.next())
            read.append({q.asInt(QStringLiteral("iSuitNo")), q.asString(QStringLiteral("sSuitName"))});
    } catch (const platform::DbError &) {
        platform::databaseErrorBox(SuitMessages::ReadFailed);
        return false;
    }
    std::stable_sort(read.begin(), read.end(),
                     [](const SuitEntry &a, const SuitEntry &b) { return platform::gbkLessThan(a.name, b.name); });
    suits = read;
    return true;
}

bool SuitStore::LoadItems(int suitNo, QList<SalaryItemRow> &items)
{
    platform::Query q(m_db);
    q.setSql(QStringLiteral("SELECT * FROM stsySalaryItem WHERE iSuitNo=:SuitNo ORDER BY iSalaryItemNo"));
    q.bind(QStringLiteral("SuitNo"), suitNo);
    QList<SalaryItemRow> read;
    try {
        q.open();
        for (q.first(); !q.eof(); q.next())
            read.append({q.asInt(QStringLiteral("iSalaryItemNo")), q.asString(QStringLiteral("sSalaryItemName")),
                         q.asFloat(QStringLiteral("fItemValue")), q.asInt(QStringLiteral("iflag")),
                         q.asString(QStringLiteral("sFormula")), q.asString(QStringLiteral("sFormulaText"))});
    } catch (const platform::DbError &) {
        platform::databaseErrorBox(SuitMessages::ReadFailed);
        return false;
    }
    items = read;
    return true;
}

bool SuitStore::LoadItem(int itemNo, SalaryItemRow &item, bool &found)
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
                    q.asString(QStringLiteral("sFormulaText"))};
    } catch (const platform::DbError &) {
        platform::databaseErrorBox(SuitMessages::ReadFailed);
        return false;
    }
    return true;
}

bool SuitStore::suitNameTaken(const QString &name, bool &taken)
{
    QList<SuitEntry> suits;
    if (!LoadSuits(suits))
        return false;
    // A set being renamed counts its own name as taken, so an unchanged name is refused.
    taken = std::any_of(suits.begin(), suits.end(), [&](const SuitEntry &s) { return s.name == name; });
    return true;
}

int SuitStore::CreateSuit(const QString &typedName)
{
    const QString name = typedName.trimmed();
    if (name.isEmpty()) {
        refusal(SuitMessages::NewSuitCaption, SuitMessages::SuitNameEmpty);
        return 0;
    }
    bool taken = false;
    if (!suitNameTaken(name, taken))
        return 0;
    if (taken) {
        refusal(SuitMessages::NewSuitCaption, SuitMessages::SuitNameTaken);
        return 0;
    }
    try {
        platform::Transaction transaction(m_db);
        const int suitNo = drawNumber(kSuitCounter);
        m_db.execute(QStringLiteral("INSERT INTO stsysuit (iSuitNo,sSuitName,iflag) VALUES (:SuitNo,:Name,1)"),
                     {{QStringLiteral("SuitNo"), suitNo}, {QStringLiteral("Name"), name}});
        const int itemNo = drawNumber(kItemCounter);
        insertItem(itemNo, suitNo, NetPayItemName, 0.0, 1, itemToken(itemNo), NetPayItemName);
        transaction.commit();
        return suitNo;
    } catch (const platform::DbError &) {
        failure(SuitMessages::SaveFailed);
        return 0;
    }
}

bool SuitStore::RenameSuit(int suitNo, const QString &typedName)
{
    const QString name = typedName.trimmed();
    if (name.isEmpty()) {
        refusal(SuitMessages::NewSuitCaption, SuitMessages::SuitNameEmpty);
        return false;
    }
    bool taken = false;
    if (!suitNameTaken(name, taken))
        return false;
    if (taken) {
        refusal(SuitMessages::NewSuitCaption, SuitMessages::SuitNameTaken);
        return false;
    }
    try {
        m_db.execute(QStringLiteral("UPDATE stsysuit SET sSuitName=:Name WHERE iSuitNo=:SuitNo"),
                     {{QStringLiteral("Name"), name}, {QStringLiteral("SuitNo"), suitNo}});
    } catch (const platform::DbError &) {
        failure(SuitMessages::SaveFailed);
        return false;
    }
    return true;
}

bool SuitStore::DeleteSuit(int suitNo)
{
    const QVariantMap params{{QStringLiteral("SuitNo"), suitNo}};
    try {
        platform::Transaction transaction(m_db);
        m_db.execute(QStringLiteral("UPDATE stsysuit SET iflag=0 WHERE iSuitNo=:SuitNo"), params);
        m_db.execute(QStringLiteral("DELETE FROM stsyEmandSuit WHERE iSuitNo=:SuitNo"), params);
        m_db.execute(QStringLiteral("DELETE FROM stsySalaryItem WHERE iSuitNo=:SuitNo"), params);
        transaction.commit();
    } catch (const platform::DbError &) {
        failure(SuitMessages::DeleteFailed);
        return false;
    }
    return true;
}

bool SuitStore::AcceptNewItem(int suitNo, const QString &trimmedName)
{
    QList<SalaryItemRow> items;
    if (!LoadItems(suitNo, items))
        return false;
    for (const SalaryItemRow &item : items) {
        if (item.name.trimmed() == trimmedName) {
            refusal(SuitMessages::RemindCaption, SuitMessages::ItemNameTaken);
            return false;
        }
    }
    if (items.size() >= MaxItemsPerSuit) {
        refusal(SuitMessages::RemindCaption, SuitMessages::ItemLimit);
        return false;
    }
    return true;
}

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

void SuitStore::moveNetPayLast(int suitNo)
{
    platform::Query q(m_db);
    // substr() gives plain text: compared with regard to letter case.
    q.setSql(QStringLiteral("SELECT * FROM stsySalaryItem WHERE iSuitNo=:SuitNo AND "
                            "substr(sSalaryItemName, 1)=:Name"));
    q.bind(QStringLiteral("SuitNo"), suitNo).bind(QStringLiteral("Name"), NetPayItemName);
    q.open();
    if (q.isEmpty())
        return;
    const int oldNo = q.asInt(QStringLiteral("iSalaryItemNo"));
    const double value = q.asFloat(QStringLiteral("fItemValue"));
    const int kind = q.asInt(QStringLiteral("iflag"));
    q.close();
    const int newNo = drawNumber(kItemCounter);
    insertItem(newNo, suitNo, NetPayItemName, value, kind, itemToken(newNo), NetPayItemName);
    m_db.execute(QStringLiteral("DELETE FROM stsySalaryItem WHERE iSalaryItemNo=:ItemNo"),
                 {{QStringLiteral("ItemNo"), oldNo}});
}

int SuitStore::AddItem(int suitNo, const QString &trimmedName, double value, int kind)
{
    platform::Transaction transaction(m_db);
    int itemNo = 0;
    try {
        itemNo = drawNumber(kItemCounter);
        insertItem(itemNo, suitNo, trimmedName, value, kind, itemToken(itemNo), trimmedName);
    } catch (const platform::DbError &) {
        failure(SuitMessages::SaveFailed);
        return 0;
    }
    try {
        moveNetPayLast(suitNo);
        transaction.commit();
    } catch (const platform::DbError &) {
        failure(SuitMessages::RenumberFailed);
        return 0;
    }
    return itemNo;
}

bool SuitStore::UpdateItem(int suitNo, int itemNo, const QString &trimmedName, double value, int kind)
{
    QString oldName;
    bool taken = false;
    try {
        taken = m_db
                    .scalar(QStringLiteral("SELECT COUNT(*) FROM stsySalaryItem WHERE iSuitNo=:SuitNo AND "
                                           "iSalaryItemNo<>:ItemNo AND substr(sSalaryItemName, 1)=:Name"),
                            {{QStringLiteral("SuitNo"), suitNo},
                             {QStringLiteral("ItemNo"), itemNo},
                             {QStringLiteral("Name"), trimmedName}})
                    .toInt()
                > 0;
        oldName = m_db
                      .scalar(QStringLiteral("SELECT sSalaryItemName FROM stsySalaryItem WHERE iSalaryItemNo=:ItemNo"),
                              {{QStringLiteral("ItemNo"), itemNo}})
                      .toString();
    } catch (const platform::DbError &) {
        platform::databaseErrorBox(SuitMessages::ReadFailed);
        return false;
    }
    if (taken) {
        refusal(SuitMessages::RemindCaption, SuitMessages::ItemNameTaken);
        return false;
    }
    try {
        platform::Transaction transaction(m_db);
        m_db.execute(QStringLiteral("UPDATE stsySalaryItem SET sSalaryItemName=:Name,fItemValue=:Value,iflag=:Kind "
                                    "WHERE iSalaryItemNo=:ItemNo"),
                     {{QStringLiteral("Name"), trimmedName},
                      {QStringLiteral("Value"), twoDecimals(value)},
                      {QStringLiteral("Kind"), kind},
                      {QStringLiteral("ItemNo"), itemNo}});
        if (oldName != trimmedName) {
            // RenameInFormulas: textual, so longer names holding the old one change too.
            platform::Query q(m_db);
            q.setSql(QStringLiteral("SELECT iSalaryItemNo,sFormulaText FROM stsySalaryItem WHERE iSuitNo=:SuitNo "
                                    "AND instr(sFormula,:Token)>0"));
            q.bind(QStringLiteral("SuitNo"), suitNo).bind(QStringLiteral("Token"), itemToken(itemNo));
            q.open();
            QList<QPair<int, QString>> texts;
            for (q.first(); !q.eof(); q.next())
                texts.append({q.asInt(QStringLiteral("iSalaryItemNo")), q.asString(QStringLiteral("sFormulaText"))});
            q.close();
            for (auto &[number, text] : texts) {
                TDMhrms::ReplaceAllText(text, oldName, trimmedName);
                m_db.execute(QStringLiteral("UPDATE stsySalaryItem SET sFormulaText=:Text WHERE iSalaryItemNo=:ItemNo"),
                             {{QStringLiteral("Text"), text}, {QStringLiteral("ItemNo"), number}});
            }
        }
        transaction.commit();
    } catch (const platform::DbError &) {
        failure(SuitMessages::SaveFailed);
        return false;
    }
    return true;
}

bool SuitStore::DependentItems(int suitNo, int itemNo, QStringList &names)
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
        for (q.first(); !q.eof(); q.next())
            read.append(q.asString(QStringLiteral("sSalaryItemName")));
    } catch (const platform::DbError &) {
        failure(SuitMessages::SaveFailed);
        return false;
    }
    names = read;
    return true;
}

QString SuitStore::DependentItemsText(const QStringList &names)
{
    QString text = QStringLiteral("您要删除的工资项目与以下工资项目关联:\r");
    for (const QString &name : names)
        text += QStringLiteral("【") + name + QStringLiteral("】") + QStringLiteral("\r");
    return text + QStringLiteral("请先修改或删除关联的工资项目的计算公式");
}

bool SuitStore::CanDeleteItem(int suitNo, int itemNo, const QString &name)
{
    if (name == NetPayItemName) {
        refusal(SuitMessages::ErrorCaption, SuitMessages::NetPayLocked);
        return false;
    }
    QStringList dependents;
    if (!DependentItems(suitNo, itemNo, dependents))
        return false;
    if (!dependents.isEmpty()) {
        refusal(SuitMessages::CannotDeleteCaption, DependentItemsText(dependents), platform::DialogIcon::Error);
        return false;
    }
    return true;
}

bool SuitStore::DeleteItem(int itemNo)
{
    try {
        m_db.execute(QStringLiteral("DELETE FROM stsySalaryItem WHERE iSalaryItemNo=:ItemNo"),
                     {{QStringLiteral("ItemNo"), itemNo}});
    } catch (const platform::DbError &) {
        failure(SuitMessages::DeleteFailed);
        return false;
    }
    return true;
}

bool SuitStore::ExchangeItems(const SalaryItemRow &first, const SalaryItemRow &second)
{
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
        write(first.itemNo, second);
        write(second.itemNo, first);
        transaction.commit();
    } catch (const platform::DbError &) {
        platform::dialogs().beep();
        platform::databaseErrorBox(SuitMessages::MoveFailed);
        return false;
    }
    return true;
}

bool SuitStore::SaveFormula(int itemNo, const QString &formulaText, const QString &formula)
{
    m_db.execute(QStringLiteral("Update stsySalaryItem set sFormulaText=:Text,sFormula=:Value where "
                                "iSalaryItemNo=:ItemId"),
                 {{QStringLiteral("Text"), formulaText},
                  {QStringLiteral("Value"), formula},
                  {QStringLiteral("ItemId"), itemNo}});
    return true;
}

double ItemValueFromText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QStringLiteral("."))
        return 0.0;
    return t.toDouble();
}

bool ValueBoxAcceptsKey(const QString &current, QChar key)
{
    if (key.isDigit() && key.unicode() < 128)
        return true;
    if (key == QChar(8))
        return true;
    return key == u'.' && !current.contains(u'.');
}

} // namespace payroll

// Counters, settings, per-user options and pick-list fills of the data module.
#include "core/datamodule/dm_hrms.h"

#include "platform/db/db_error.h"
#include "platform/db/sql_names.h"
#include "platform/ui/dialogs.h"
#include "platform/registry.h"

#include <QApplication>
#include <QComboBox>
#include <QTreeWidget>

namespace {

void beepAndReport()
{
    platform::dialogs().beep();
    platform::databaseErrorBox(DbMessages::AccessError);
}

struct DefaultOption {
    int type;
    const char *key;
    const char *caption;
};

constexpr DefaultOption kDefaultOptions[] = {
    {201, "sDept", "部门"},         {201, "sTitle", "职务"},
    {201, "sTechTitle", "职称"},    {201, "sBankName", "银行卡"},
    {201, "sBankNo", "卡号"},       {201, "sIDCard", "身份证号"},
    {202, "sNewSEmS", "新建工资时选择员工"}, {203, "SalaryGrid", "查看工资显示表格"},
    {260, "EmGrid", "查看人员档案显示表格"},
};

// The table's names from the schema; a failing read refuses them all, as a
// failing statement would.
platform::SchemaTable schemaNames(platform::Database &db, const QString &table)
{
    try {
        return platform::SchemaTable(db, table);
    } catch (const platform::DbError &) {
        return {};
    }
}

// The same for a table the statement may name with an alias ("sthrDept a").
platform::SchemaTable aliasedSchemaNames(platform::Database &db, const QString &table)
{
    try {
        return platform::SchemaTable::withAlias(db, table);
    } catch (const platform::DbError &) {
        return {};
    }
}

} // namespace

int TDMhrms::NextSerialNo(int typeId)
{
    // A number is taken for a row to be saved: where the server is gone, the
    // save failed ("没有保存"), not a read. Handed out, it is no save of the
    // user's yet (a card takes one as it opens): a server lost after it has
    // saved nothing of his, unless a save that declared itself takes it.
    const platform::LossCountedAs taking(platform::lossCountedAsSave() ? platform::CountedAs::Save
                                                                       : platform::CountedAs::PartOfASave);
    // Read and write back under the counters' lock, so that two copies of
    // the program never hand out the same id.
    platform::ExclusiveTransaction transaction(ADOConnectionHrms, QStringLiteral("sthrmsSerial"));
    ADOQueryHrm1.setSql(QStringLiteral("Select * from sthrmsSerial where iTypeId=:TypeId"));
    ADOQueryHrm1.bind(QStringLiteral("TypeId"), typeId);
    ADOQueryHrm1.open();
    if (ADOQueryHrm1.isEmpty()) {
        ADOQueryHrm1.close();
        return -1;
    }
    const int next = ADOQueryHrm1.asInt(QStringLiteral("iValue")) + 1;
    ADOQueryHrm1.setSql(QStringLiteral("update sthrmsSerial set iValue=:NewValue where iTypeId=:TypeId"));
    ADOQueryHrm1.bind(QStringLiteral("NewValue"), next).bind(QStringLiteral("TypeId"), typeId);
    ADOQueryHrm1.execute();
    ADOQueryHrm1.close();
    transaction.commit();
    return next;
}

void TDMhrms::GetRegValue(const QString &name, QString &value) { value = platform::Registry::value(name); }

QString TDMhrms::GetRegValue(const QString &name) { return platform::Registry::value(name); }

void TDMhrms::SetRegValue(const QString &name, const QString &value) { platform::Registry::setValue(name, value); }

void TDMhrms::AddIniSetting(const QString &userId, int typeId, const QString &caption, const QString &key, int flag)
{
    ADOQueryOA1.setSql(QStringLiteral("INSERT INTO stIni (sUserId,iTypeID,sparaName,sParaValue,ifFlag) "
                                      "VALUES (:UserId,:TypeID,:paraName,:ParaValue,:fFlag)"));
    ADOQueryOA1.bind(QStringLiteral("UserId"), userId)
        .bind(QStringLiteral("TypeID"), typeId)
        .bind(QStringLiteral("paraName"), caption)
        .bind(QStringLiteral("ParaValue"), key)
        .bind(QStringLiteral("fFlag"), flag);
    try {
        ADOQueryOA1.execute();
    } catch (const platform::DbError &) {
        beepAndReport();
    }
    ADOQueryOA1.close();
}

bool TDMhrms::EnsureUserColumns(const QString &userId)
{
    const auto hasRows = [&] {
        return ADOConnectionHrms
            .scalar(QStringLiteral("select sUserID from stIni where sUserID=:UserId"), {{QStringLiteral("UserId"), userId}})
            .isValid();
    };
    // Two copies starting for the same user at once must not both add the
    // defaults: the look and the inserts take turns, and are all or none.
    // Most users have their rows: a plain read answers for them.
    try {
        if (hasRows())
            return true;
        platform::ExclusiveTransaction transaction(ADOConnectionHrms, QStringLiteral("user options"));
        if (!hasRows()) {
            platform::Query insert(ADOConnectionHrms);
            for (const DefaultOption &option : kDefaultOptions) {
                insert.setSql(QStringLiteral("INSERT INTO stIni (sUserId,iTypeID,sparaName,sParaValue,ifFlag) "
                                             "VALUES (:UserId,:TypeID,:paraName,:ParaValue,1)"));
                insert.bind(QStringLiteral("UserId"), userId)
                    .bind(QStringLiteral("TypeID"), option.type)
                    .bind(QStringLiteral("paraName"), QString::fromUtf8(option.caption))
                    .bind(QStringLiteral("ParaValue"), QString::fromUtf8(option.key));
                insert.execute();
            }
        }
        transaction.commit();
    } catch (const platform::DbError &) {
        beepAndReport();
        return false;
    }
    return true;
}

bool TDMhrms::GetIniFlag(const QString &userId, const QString &key)
{
    ADOQueryHrm2.setSql(QStringLiteral("select ifFlag from stIni where sParaValue=:Key and sUserID=:UserId"));
    ADOQueryHrm2.bind(QStringLiteral("Key"), key).bind(QStringLiteral("UserId"), userId);
    if (!ADOQueryHrm2.tryOpen()) {
        beepAndReport();
        return false;
    }
    bool on = false;
    if (!ADOQueryHrm2.isEmpty()) {
        ADOQueryHrm2.last(); // a key stored twice answers from the last row read
        on = ADOQueryHrm2.asInt(QStringLiteral("ifFlag")) == 1;
    }
    ADOQueryHrm2.close();
    return on;
}

bool TDMhrms::SetIniFlag(const QString &userId, const QString &key, bool flag)
{
    ADOQueryHrm2.setSql(QStringLiteral("update stIni set ifFlag=:Flag where sParaValue=:Key and sUserID=:UserId"));
    ADOQueryHrm2.bind(QStringLiteral("Flag"), flag ? 1 : 0)
        .bind(QStringLiteral("Key"), key)
        .bind(QStringLiteral("UserId"), userId);
    if (!ADOQueryHrm2.tryExecute()) {
        beepAndReport();
        return false;
    }
    ADOQueryHrm2.close();
    return true;
}

bool TDMhrms::FillCodeList(const QString &table, const QString &textField, const QString &keyField,
                           KeyedTextList &strings, const QString &where)
{
    const platform::SchemaTable names = aliasedSchemaNames(ADOConnectionHrms, table);
    const QString checkedTable = names.fromClause();
    const QString checkedText = names.qualifiedColumn(textField);
    const QString checkedKey = names.qualifiedColumn(keyField);
    if (checkedTable.isEmpty() || checkedText.isEmpty() || checkedKey.isEmpty())
        return false;
    ADOQueryHrm1.setSql(QStringLiteral("select %1,%2 from %3 %4").arg(checkedKey, checkedText, checkedTable, where));
    if (!ADOQueryHrm1.tryOpen()) {
        return false;
    }
    strings.clear();
    ADOQueryHrm1.forEachRow([&] { strings.append({ADOQueryHrm1.asString(checkedText), ADOQueryHrm1.asInt(checkedKey)}); });
    ADOQueryHrm1.close();
    return true;
}

bool TDMhrms::FillCodeList(const QString &table, const QString &textField, const QString &keyField,
                           QComboBox *combo, const QString &where)
{
    KeyedTextList entries;
    if (!FillCodeList(table, textField, keyField, entries, where))
        return false;
    combo->clear();
    for (const KeyedText &entry : entries)
        combo->addItem(entry.text, entry.key);
    return true;
}

void TDMhrms::FillBaseInfoCombo(QComboBox *combo, int listType)
{
    ADOQueryOA1.setSql(QStringLiteral("SELECT * FROM sthrmsBaseInfo WHERE iType=:Type ORDER BY iBaseInfoID"));
    ADOQueryOA1.bind(QStringLiteral("Type"), listType);
    if (!ADOQueryOA1.tryOpen()) {
        platform::databaseErrorBox(DbMessages::AccessError);
        return;
    }
    combo->clear();
    ADOQueryOA1.forEachRow([&] { combo->addItem(ADOQueryOA1.asString(QStringLiteral("sName"))); });
    ADOQueryOA1.close();
}

void TDMhrms::FillBaseInfoList(QTreeWidget *listView, int listType, int mode)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    listView->setUpdatesEnabled(false);
    listView->clear();
    ADOQueryOA1.setSql(QStringLiteral("SELECT * FROM sthrmsBaseInfo WHERE iType=:Type ORDER BY iBaseInfoID"));
    ADOQueryOA1.bind(QStringLiteral("Type"), listType);
    try {
        ADOQueryOA1.open();
        int number = 0;
        ADOQueryOA1.forEachRow([&] {
            auto *item = new QTreeWidgetItem(listView);
            item->setData(0, Qt::UserRole, ADOQueryOA1.asInt(QStringLiteral("iBaseInfoID")));
            if (mode == 0) {
                item->setData(0, ImageIndexRole, 78);
                item->setIcon(0, ilCommon.icon(78));
            } else {
                item->setText(0, QString::number(++number));
            }
            item->setText(1, ADOQueryOA1.asString(QStringLiteral("sName")));
        });
    } catch (const platform::DbError &) {
        listView->clear();
    }
    ADOQueryOA1.close();
    listView->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
}

bool TDMhrms::IsValueUnused(const QString &table, const QString &field, const QString &value)
{
    const platform::SchemaTable names = schemaNames(ADOConnectionHrms, table);
    const QString checkedTable = names.table();
    const QString checkedField = names.column(field);
    if (checkedTable.isEmpty() || checkedField.isEmpty())
        return false;
    // The value comes as a number or an already quoted text; it is bound,
    // never pasted into the statement.
    QVariant bound = value;
    QString compared = checkedField;
    const QString trimmed = value.trimmed();
    if (trimmed.size() >= 2 && trimmed.startsWith(u'\'') && trimmed.endsWith(u'\''))
        bound = trimmed.mid(1, trimmed.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    else if (bool isNumber = false; trimmed.toDouble(&isNumber), isNumber)
        bound = trimmed.toDouble();
    else // neither text nor number: only ever equal to the same text, whatever the column's type
        compared = QStringLiteral("CAST(%1 AS TEXT)").arg(checkedField);
    ADOQueryHrm1.setSql(QStringLiteral("select 1 from %1 where %2=:Value").arg(checkedTable, compared));
    ADOQueryHrm1.bind(QStringLiteral("Value"), bound);
    if (!ADOQueryHrm1.tryOpen()) {
        return false;
    }
    const bool unused = ADOQueryHrm1.isEmpty();
    ADOQueryHrm1.close();
    return unused;
}

int TDMhrms::MaxFieldValue(const QString &table, const QString &field)
{
    const platform::SchemaTable names = schemaNames(ADOConnectionHrms, table);
    const QString checkedTable = names.table();
    const QString checkedField = names.column(field);
    if (checkedTable.isEmpty() || checkedField.isEmpty())
        return 0;
    ADOQueryHrm1.setSql(QStringLiteral("select Max(%1) as MaxFieldName from %2").arg(checkedField, checkedTable));
    if (!ADOQueryHrm1.tryOpen()) {
        return 0;
    }
    const int max = ADOQueryHrm1.isEmpty() ? 0 : ADOQueryHrm1.asInt(QStringLiteral("MaxFieldName"));
    ADOQueryHrm1.close();
    return max;
}

/*
 * Builds the fixed description of each record kind the record list window can show (kinds 4, 5 and
 * 10) and turns a description's catalogue into the rows of a column set. configFor is the only way
 * in: it returns a newly built RecordListConfig from one of the three builders, whose catalogue
 * order later becomes the column numbers and widths of columnChoices. The store code reads the
 * statement parts, key fields and search remappings set here.
 */
#include "hr_records/record_list/record_list_config.h"

#include "platform/text/gbk.h"

namespace record_list {

namespace {

// Keeps the order of the pairs as written, since columnChoices numbers the entries by their
// position in this list.
QList<CatalogEntry> catalogOf(std::initializer_list<std::pair<const char16_t *, const char16_t *>> entries)
{
    QList<CatalogEntry> out;
    for (const auto &[caption, column] : entries)
        out.append({QString::fromUtf16(caption), QString::fromUtf16(column)});
    return out;
}

// Kind 4 is the only kind with a second key. deleteRecord then matches both iTrainID and iEmplyID,
// and recordNamed reads the employee from sName.
RecordListConfig trainingRecords()
{
    RecordListConfig c;
    c.kind = 4;
    c.ListTitle = QStringLiteral("培训管理");
    c.iconIndex = 33;
    c.rightsResource = QStringLiteral("0105");
    c.SelectFields = QStringLiteral("b.sEmplyNo,b.sName,b.sSex,a.*");
    c.FromTables = QStringLiteral("sthrEmplyTrain as a,sthrEmployee as b");
    c.DeptField = QStringLiteral("b.sDeptNo");
    c.JoinClause = QStringLiteral("AND (a.iEmplyID=b.iEmplyID)");
    c.OrderFields = QStringLiteral("a.iTrainID,a.iEmplyID");
    c.KeyField = QStringLiteral("iTrainID");
    // Set only here: with it, a delete's WHERE gains "AND iEmplyID=:Id2".
    c.KeyField2 = QStringLiteral("iEmplyID");
    c.NameField = QStringLiteral("sName");
    c.TopicField = QStringLiteral("a.sTrainTitle");
    c.TableName = QStringLiteral("sthrEmplyTrain");
    // Code list 0: the window reads these topics itself rather than from a code list.
    c.topicPanels = {{QStringLiteral("按[培训项目]主题察看"), 0}};
    // No DateField is set for this kind, so it has no month view, and recordNamed falls back to
    // sBeginDate for the date.
    c.catalog = catalogOf({{u"编号", u"b.sEmplyNo"},
                           {u"姓名", u"b.sName"},
                           {u"性别", u"b.sSex"},
                           {u"人员所属部门", u"a.sDept"},
                           {u"培训主题", u"sTrainTitle"},
                           {u"培训内容", u"sTrainContent"},
                           {u"开始日期", u"sBeginDate"},
                           {u"结束日期", u"sEndDate"},
                           {u"培训师", u"sTrainer"},
                           {u"培训结果", u"sResult"},
                           {u"个人说明", u"sPersonMemo"}});
    // Both values override the struct defaults (78 and true) for this kind alone.
    c.chosenTopicImage = 25;
    c.sideListSorts = false;
    return c;
}

// Both tables have an sName. The select list renames the employee's to EmName, so a.* keeps sName
// for the reward's own title, which is also the TopicField.
RecordListConfig rewardsAndPunishments()
{
    RecordListConfig c;
    c.kind = 5;
    c.ListTitle = QStringLiteral("奖惩管理");
    c.iconIndex = 45;
    c.rightsResource = QStringLiteral("0103");
    c.SelectFields = QStringLiteral("b.sEmplyNo,b.sName as EmName,b.sSex,a.*");
    c.FromTables = QStringLiteral("sthrRewPun as a,sthrEmployee as b");
    c.DeptField = QStringLiteral("b.sDeptNo");
    c.JoinClause = QStringLiteral("AND (a.iEmplyID=b.iEmplyID)");
    c.OrderFields = QStringLiteral("a.iRecid");
    c.KeyField = QStringLiteral("iRecId");
    c.TopicField = QStringLiteral("a.sName");
    c.DateField = QStringLiteral("a.sEffectTime");
    c.TableName = QStringLiteral("sthrRewPun");
    // Two topic panels, one for each code list, over the same TopicField.
    c.topicPanels = {{QStringLiteral("按[奖励]主题察看"), 115}, {QStringLiteral("按[处罚]主题察看"), 116}};
    // "姓名" points at the alias EmName, which exists only in the select list. searchColumns below
    // maps it back to b.sName, because a WHERE clause cannot use a select-list alias.
    c.catalog = catalogOf({{u"状态", u"iStateFlag"},
                           {u"编号", u"b.sEmplyNo"},
                           {u"姓名", u"EmName"},
                           {u"性别", u"b.sSex"},
                           {u"人员所属部门", u"a.sDept"},
                           {u"奖惩主题名称", u"a.sName"},
                           {u"奖惩具体内容", u"sContent"},
                           {u"奖惩的原由", u"sReason"},
                           {u"批准人", u"sApprover"},
                           {u"批准部门", u"sApproveDept"},
                           {u"签发时间", u"sApproveTime"},
                           {u"生效时间", u"sEffectTime"},
                           {u"撤消时间", u"sCancelTime"},
                           {u"撤消原由", u"sCancelReason"}});
    // Makes searchFilter and fieldText translate iStateFlag between 0/1 and "有效"/"撤消".
    c.hasStateFlag = true;
    c.searchColumns = {{QStringLiteral("EmName"), QStringLiteral("b.sName")}};
    return c;
}

RecordListConfig evaluations()
{
    RecordListConfig c;
    c.kind = 10;
    c.ListTitle = QStringLiteral("考评管理");
    c.iconIndex = 27;
    c.rightsResource = QStringLiteral("0104");
    c.SelectFields = QStringLiteral("b.sName,b.sEmplyNo,a.*");
    c.FromTables = QStringLiteral("sthrEvaluate as a,sthrEmployee as b");
    c.DeptField = QStringLiteral("b.sDeptNo");
    c.JoinClause = QStringLiteral("AND (a.iEmplyID=b.iEmplyID)");
    c.OrderFields = QStringLiteral("a.iEvaluateID");
    c.KeyField = QStringLiteral("iEvaluateID");
    c.TopicField = QStringLiteral("sEvaluateTopic");
    c.DateField = QStringLiteral("sEvaluateTime");
    c.TableName = QStringLiteral("sthrEvaluate");
    c.topicPanels = {{QStringLiteral("按[考评]主题察看"), 117}};
    c.catalog = catalogOf({{u"编号", u"b.sEmplyNO"},
                           {u"姓名", u"sName"},
                           {u"人员所在部门", u"a.sDept"},
                           {u"考评主题", u"sEvaluateTopic"},
                           {u"考评内容", u"sEvaluateContent"},
                           {u"考评结果", u"sEvaluateResult"},
                           {u"考评时间", u"sEvaluateTime"},
                           {u"评定人", u"sEvaluateMan"},
                           {u"附加说明", u"sMemo"}});
    // Both tables have a memo: the search means the evaluation's.
    c.searchColumns = {{QStringLiteral("sMemo"), QStringLiteral("a.sMemo")}};
    return c;
}

} // namespace

// Each call builds a fresh copy, so a caller may change it freely. Any kind other than 4, 5 or 10
// gives no value.
std::optional<RecordListConfig> configFor(int kind)
{
    switch (kind) {
    case 4: return trainingRecords();
    case 5: return rewardsAndPunishments();
    case 10: return evaluations();
    default: return std::nullopt;
    }
}

// Cuts at the first dot only. "b.sEmplyNo" gives "sEmplyNo", and a column without a dot, such as
// "sTrainTitle", comes back unchanged.
QString fieldNameOf(const QString &column)
{
    const qsizetype dot = column.indexOf(u'.');
    return dot < 0 ? column : column.mid(dot + 1);
}

// Numbers the entries from 1 in catalogue order. The width is 13 pixels per code page 936 byte of
// the caption: "培训主题" is four characters of two bytes each, so 8 × 13 = 104. The field is the
// column without its alias, matching the name the row is read under.
QList<ColumnChoice> columnChoices(const RecordListConfig &config)
{
    QList<ColumnChoice> out;
    for (qsizetype i = 0; i < config.catalog.size(); ++i) {
        const CatalogEntry &entry = config.catalog.at(i);
        out.append({QString::number(i + 1), entry.caption, platform::gbkByteWidth(entry.caption) * 13,
                    fieldNameOf(entry.column)});
    }
    return out;
}

} // namespace record_list

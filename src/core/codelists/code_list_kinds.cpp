/*
 * Holds the fixed table of code-list kinds, each a list type paired with the caption shown in the
 * editor's kind box, and looks one up from the other. Both lookups scan the table in order and
 * return the first match. The table's order is the order of the kind box.
 */
#include "core/codelists/code_list_kinds.h"

const QList<CodeListKind> &CodeListKinds()
{
    // The first twenty entries, up to 119, are the kinds the box is built with, and that count
    // must stay equal to kInitialCodeListKinds. The entries after them are added by FormShow.
    // Types and captions are each distinct, so either lookup finds at most one entry.
    static const QList<CodeListKind> kinds = {
        {101, QStringLiteral("职务")},
        {100, QStringLiteral("职称")},
        {151, QStringLiteral("人员调动")},
        {115, QStringLiteral("奖励")},
        {116, QStringLiteral("处罚")},
        {117, QStringLiteral("考评")},
        {107, QStringLiteral("民族")},
        {108, QStringLiteral("籍贯")},
        {121, QStringLiteral("户口类型")},
        {201, QStringLiteral("工资项目")},
        {150, QStringLiteral("工资等级")},
        {109, QStringLiteral("银行卡名")},
        {102, QStringLiteral("专业")},
        {103, QStringLiteral("政治面貌")},
        {104, QStringLiteral("学历")},
        {105, QStringLiteral("电脑水平")},
        {111, QStringLiteral("外语语种")},
        {106, QStringLiteral("外语水平")},
        {118, QStringLiteral("行政级别")},
        {119, QStringLiteral("员工个人自定义信息")},
        // appended by the editor when it is first shown
        {50, QStringLiteral("在职类别")},
        {51, QStringLiteral("离职类别")},
        {52, QStringLiteral("试用期员工类别")},
        {130, QStringLiteral("岗位技能等级")},
        {131, QStringLiteral("岗位类别")},
        {132, QStringLiteral("岗位名称")},
        {133, QStringLiteral("用工形式")},
        {134, QStringLiteral("部门机构及领导变动类型")},
        {252, QStringLiteral("证照获得方式")},
        {253, QStringLiteral("证照名称")},
        {272, QStringLiteral("物品领用状态")},
        {273, QStringLiteral("领用物品名称")},
        {256, QStringLiteral("投保基数")},
        {258, QStringLiteral("投保比率(单位/个人)")},
    };
    return kinds;
}

std::optional<int> CodeListTypeOfCaption(const QString &caption)
{
    // Only the argument is trimmed, not the stored captions. For example " 民族 " gives 107, while a
    // caption that is in no entry gives nullopt.
    const QString wanted = caption.trimmed();
    for (const CodeListKind &kind : CodeListKinds())
        if (kind.caption == wanted)
            return kind.type;
    return std::nullopt;
}

QString CodeListCaptionOfType(int type)
{
    for (const CodeListKind &kind : CodeListKinds())
        if (kind.type == type)
            return kind.caption;
    // A type the table lacks, such as 0 before any kind is chosen, gives an empty string.
    return {};
}

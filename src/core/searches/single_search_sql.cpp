/*
 * Holds the fixed lists behind the single-condition dialog and builds its statements over
 * sthrEmployee. Each builder writes fixed text plus a column or operator the caller has already
 * checked, and binds every typed value. Each statement then ends with the status test from
 * statusText, the department prefix bound as DeptNo, and ordering by sEmplyNo. Date kinds follow
 * dateKindCaptions: 0 to 2 are number kinds and 3 to 10 map onto kDateKinds.
 */
#include "core/searches/single_search_sql.h"

#include "core/dept_subtree.h"
#include "core/searches/catalogue_names.h"

namespace searches {

namespace {

const QString kDeptNo = QStringLiteral(":DeptNo");

// Patterns use the trimmed text and TextSearchMatch, the same match singleSearchCondition names in
// the title.
QString likePattern(const QString &text) { return platform::likePattern(text.trimmed(), TextSearchMatch); }

// The department code is a prefix: "00" matches the whole tree.
void bindScope(platform::SqlStatement &statement, const SearchScope &scope)
{
    // Every builder writes "sDeptNo LIKE :DeptNo", and this is the single place that binds it.
    statement.bind(kDeptNo, deptSubtreePattern(scope.deptCode));
}

struct DateKind {
    const char *caption;
    const char *column;
};

// Kinds 3 to 10, in box order.
constexpr std::array<DateKind, 8> kDateKinds{{
    {"出生日期", "a.sbirthday"},
    {"入单位日期", "a.sInTime"},
    {"离职日期", "a.sOutTime"},
    {"签订合同日期", "a.sSignTime"},
    {"合同到期日期", "a.sNoSignTime"},
    {"参加工作日期", "a.sWorkTime"},
    {"首次合同时间", "a.sSignTimeFirst"},
    {"岗位技能鉴定时间", "a.sServer2"},
}};

} // namespace

// Built once on first call. SingleSearchForm::fieldIndex indexes this array, and buildSingleSearch
// checks that index against its size.
const std::array<EmployeeSearchField, 44> &employeeSearchFields()
{
    using S = Suggestions;
    static const std::array<EmployeeSearchField, 44> fields{{
        {"员工姓名", "sName"},
        {"员工编号", "sEmplyNo"},
        {"性别", "sSex", S::Sexes},
        {"学历", "sEducate", S::CodeList, 104},
        {"籍贯", "sNative", S::CodeList, 108},
        {"婚否", "sMarried", S::MarriageStates},
        {"生日", "sBirthDay"},
        {"在职状况", "sPost", S::CodeList, 50},
        {"职务", "sTitle", S::CodeList, 101},
        {"行政级别", "sOfficeRank", S::CodeList, 118},
        {"部门", "sDept"},
        {"职称", "sTechTitle", S::CodeList, 100},
        {"毕业学校", "sCollege"},
        {"专业", "sProfession", S::CodeList, 102},
        {"电话", "sPhone"},
        {"社保号", "sInsuranceNo"},
        {"民族", "sNation", S::CodeList, 107},
        {"户口", "sHuKou"},
        {"政治面貌", "sPolity", S::CodeList, 103},
        {"外语语种", "sLanguage", S::CodeList, 111},
        {"外语水平", "sForeignLangLevel", S::CodeList, 106},
        {"计算机水平", "sComputerLevel", S::CodeList, 105},
        {"特长", "sSpecialSkill"},
        {"参加工作时间", "sWorkTime"},
        {"工龄", "iWorkAge"},
        {"入单位日期", "sInTime"},
        {"离职日期", "sOutTime"},
        {"本单位工龄", "iWorkAgeInCorp"},
        {"签合同时间", "sSignTime"},
        {"合同终止时间", "sNoSignTime"},
        {"首次合同时间", "sSignTimeFirst"},
        {"岗位技能等级", "sServer1", S::CodeList, 130},
        {"岗位技能分数", "fTitleCount"},
        {"技能鉴定时间", "sServer2"},
        {"岗位类别", "sServer3", S::CodeList, 131},
        {"岗位名称", "sServer4", S::CodeList, 132},
        {"用工形式", "sHireForm", S::CodeList, 133},
        {"工资等级", "sSalaryRank", S::CodeList, 150},
        {"电子邮件", "sEmail"},
        {"通讯地址", "sPostAddress"},
        {"邮政编码", "sPostCode"},
        {"身份证号码", "sIDCard"},
        {"银行名称", "sBankName", S::CodeList, 109},
        {"银行卡号", "sBankNo"},
    }};
    return fields;
}

QStringList sexSuggestions() { return {QStringLiteral("男"), QStringLiteral("女")}; }

QStringList marriageSuggestions()
{
    return {QStringLiteral("未婚"), QStringLiteral("已婚"), QStringLiteral("离异"), QStringLiteral("丧偶")};
}

QStringList statusCaptions()
{
    return {QStringLiteral("所有在离职类别"), QStringLiteral("在职人员"), QStringLiteral("离职人员"),
            QStringLiteral("试用人员"), QStringLiteral("未填写在离职类别人员")};
}

// The three number kinds come first, then the eight kDateKinds captions, so a caption's index is
// the dateKind that BuildDateSQL expects.
QStringList dateKindCaptions()
{
    QStringList captions{QStringLiteral("年龄"), QStringLiteral("工龄"), QStringLiteral("本单位工龄")};
    for (const DateKind &kind : kDateKinds)
        captions << QString::fromUtf8(kind.caption);
    return captions;
}

QStringList numberOperators()
{
    return {QStringLiteral("<"), QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<>")};
}

QStringList dateOperators()
{
    // The same four operators as numberOperators, in a different order.
    return {QStringLiteral(">"), QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<>")};
}

QString inTimeCaption(int status)
{
    return status == kTrialStatus ? QStringLiteral("试用开始日期") : QStringLiteral("入本单位日期");
}

QString outTimeCaption(int status)
{
    return status == kTrialStatus ? QStringLiteral("试用到期日期") : QStringLiteral("离职日期");
}

// Status 0 and any value outside 1 to 4 give iflag<>1. The surrounding spaces let callers splice
// the test between "AND" and "AND" without adding spaces of their own.
QString statusText(int status)
{
    switch (status) {
    case 1: return QStringLiteral(" iflag=2 ");
    case 2: return QStringLiteral(" iflag=3 ");
    case 3: return QStringLiteral(" iflag=4 ");
    case 4: return QStringLiteral(" iflag=0 ");
    default: return QStringLiteral(" iflag<>1 ");
    }
}

platform::SqlStatement BuildFieldSQL(const QString &column, const QString &content, const SearchScope &scope)
{
    // The column is spliced through likeOperand; the content is only bound, as Content.
    platform::SqlStatement statement(QStringLiteral("SELECT * FROM sthrEmployee WHERE ")
                                     + platform::likeCondition(likeOperand(column), QStringLiteral("Content"))
                                     + QStringLiteral(" AND sDeptNo LIKE :DeptNo AND")
                                     + statusText(scope.status) + QStringLiteral("ORDER BY sEmplyNo"));
    statement.bind(QStringLiteral("Content"), likePattern(content));
    bindScope(statement, scope);
    return statement;
}

platform::SqlStatement BuildDateSQL(const DateCondition &condition, int currentYear, const SearchScope &scope)
{
    const QString status = statusText(scope.status);
    platform::SqlStatement statement;
    if (condition.kind == 0) {
        // The birth year, compared as text on both sides.
        statement.append(QStringLiteral("SELECT * FROM sthrEmployee as a where substr(a.sbirthday,1,4) ")
                         + condition.dateOperator + QStringLiteral(":BirthYear AND") + status
                         + QStringLiteral("AND a.sDeptNo LIKE :DeptNo and a.sbirthday<>''")
                         + QStringLiteral(" ORDER BY sEmplyNo"));
        // The age becomes a birth year: number 30 binds the text of currentYear minus 30. It is
        // compared with the first four characters of sbirthday, and empty birthdays are excluded.
        statement.bind(QStringLiteral("BirthYear"), QString::number(currentYear - condition.number));
    } else if (condition.kind == 1 || condition.kind == 2) {
        statement.append(QStringLiteral("SELECT * FROM sthrEmployee as a where ")
                         + (condition.kind == 1 ? QStringLiteral("a.iWorkAge ") : QStringLiteral("a.iWorkAgeInCorp "))
                         + condition.numberOperator + QStringLiteral(":WorkAge AND") + status
                         + QStringLiteral("AND a.sDeptNo LIKE :DeptNo") + QStringLiteral(" ORDER BY sEmplyNo"));
        // Bound as an int, against the integer columns iWorkAge or iWorkAgeInCorp.
        statement.bind(QStringLiteral("WorkAge"), condition.number);
    } else {
        // Kind 3 takes the first entry and kind 10 the eighth; buildSingleSearch has already
        // refused kinds past 10.
        const QString column = QString::fromUtf8(kDateKinds.at(size_t(condition.kind - 3)).column);
        statement.append(QStringLiteral("SELECT * FROM sthrEmployee as a where ") + column + condition.dateOperator
                         + QStringLiteral(":DateText AND") + status + QStringLiteral("AND a.sDeptNo LIKE :DeptNo and ")
                         + column + QStringLiteral("<>''") + QStringLiteral(" ORDER BY sEmplyNo"));
        // Year 1990, month "01" and day "05" bind "1990-01-05", compared as text; the <>'' test
        // drops empty dates.
        statement.bind(QStringLiteral("DateText"),
                       QString(QString::number(condition.year) + u'-' + condition.month + u'-' + condition.day));
    }
    bindScope(statement, scope);
    return statement;
}

platform::SqlStatement BuildPairSQL(const QString &name, const QString &value, const SearchScope &scope)
{
    QString names;
    QString values;
    // Ten pairs, sField01 to sField10 and sValue01 to sValue10. Names and values are tested as
    // separate Or groups, so the name may match one pair and the value another. Each group repeats
    // its single placeholder.
    for (int i = 1; i <= 10; ++i) {
        const QString number = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        const QString separator = i == 1 ? QString() : QStringLiteral(" or ");
        names += separator + u'(' + platform::likeCondition(QStringLiteral("b.sField") + number, QStringLiteral("PairName")) + u')';
        values += separator + u'(' + platform::likeCondition(QStringLiteral("b.sValue") + number, QStringLiteral("PairValue")) + u')';
    }
    platform::SqlStatement statement(
        QStringLiteral("SELECT a.* FROM sthrEmployee as a,sthrEmplyDefine as b WHERE a.iEmplyID=b.iEmplyID AND (")
        + names + QStringLiteral(") AND (") + values + QStringLiteral(") AND") + statusText(scope.status)
        + QStringLiteral("AND a.sDeptNo LIKE :DeptNo") + QStringLiteral(" ORDER BY sEmplyNo"));
    statement.bind(QStringLiteral("PairName"), likePattern(name));
    statement.bind(QStringLiteral("PairValue"), likePattern(value));
    bindScope(statement, scope);
    return statement;
}

platform::SqlStatement BuildLayoutFieldSQL(const QString &column, const QString &text, const SearchScope &scope)
{
    // A layout search is the field search run on a column that buildSingleSearch has already
    // checked against the schema.
    return BuildFieldSQL(column, text, scope);
}

} // namespace searches

/*
 * Holds the fixed tables that the database initialisation works from. These are the eight data
 * groups, each with its statements in run order, and the id columns that counters 1, 4 and 6 hand
 * out. SystemInit reads a group by its index in InitGroups() and runs its statements. Then, for
 * each counter in the group's third member, it looks up IdColumnsOfCounter() to set that counter
 * back past the ids still in use. Each list is a function-local static built on the first call, so
 * the references returned stay valid until the program ends.
 */
#include "core/sysinit/init_groups.h"

const QList<InitGroup> &InitGroups()
{
    // A group's index is its place in this list, and that index is what the window and SystemInit
    // pass around, so inserting or moving a group shifts every later index. Only the first group's
    // department delete and its counter 8 reset are flagged as the department tree, so keeping the
    // departments drops exactly those two. The first group's last update zeroes counter 1, and its
    // {1} entry then sets that counter to the largest employee id still in use. The sixth and
    // eighth groups do the same for counters 4 and 6.
    static const QList<InitGroup> groups = {
        {QStringLiteral("员工人事档案"),
         {
             {QStringLiteral("Delete From sthrEmployee")},
             {QStringLiteral("Delete from sthrEmplyRelationShip")},
             {QStringLiteral("Delete from sthrEmplyWorkExp")},
             {QStringLiteral("Delete from sthrEmplyDefine")},
             {QStringLiteral("Delete from sthrEvaluate")},
             {QStringLiteral("Delete from sthrDept"), true},
             {QStringLiteral("Update sthrmsSerial set iValue=0 where iTypeId=8"), true},
             {QStringLiteral("Delete from stIni")},
             {QStringLiteral("Delete from stSalaryPayOut")},
             {QStringLiteral("Delete from sthrClassCode")},
             {QStringLiteral("Delete from sthrClassify")},
             {QStringLiteral("Update sthrmsSerial set iValue=0 where iTypeId in (1,10,17,18)")},
         },
         {1}},
        {QStringLiteral("员工奖惩记录"),
         {
             {QStringLiteral("Delete from sthrRewPun")},
             {QStringLiteral("Update sthrmsSerial set iValue=0 where iTypeId=5")},
         }},
        {QStringLiteral("员工考评记录"),
         {
             {QStringLiteral("Delete from sthrEvaluate")},
             {QStringLiteral("Update sthrmsSerial set iValue=0 where iTypeId=10")},
         }},
        {QStringLiteral("员工调动记录"),
         {
             {QStringLiteral("Delete from sthrEmplyPosChange")},
             {QStringLiteral("Update sthrmsSerial set iValue=0 where iTypeId=19")},
         }},
        {QStringLiteral("员工培训记录"),
         {
             {QStringLiteral("Delete from sthrEmplyTrain")},
         }},
        {QStringLiteral("培训方案记录"),
         {
             {QStringLiteral("Delete from sthrTrains")},
             {QStringLiteral("Update sthrmsSerial set iValue=0 where iTypeId=4")},
         },
         {4}},
        {QStringLiteral("员工工资记录"),
         {
             {QStringLiteral("Delete from stsySalaryDetail")},
             {QStringLiteral("Delete from stsyTitle")},
             {QStringLiteral("Delete From stProduct")},
             {QStringLiteral("Delete From stWorkProcedure")},
             {QStringLiteral("Delete From stCountSalary")},
             {QStringLiteral("Delete from stTimeWorkType")},
             {QStringLiteral("Delete from sttimesalary")},
             {QStringLiteral("Update sthrmsSerial set iValue=0 where iTypeId in (3,12,13,14,15,16)")},
         }},
        {QStringLiteral("工资套帐及输出模板"),
         {
             {QStringLiteral("Delete from stsysuit")},
             {QStringLiteral("Delete from stsySalaryItem")},
             {QStringLiteral("Delete from stsyEmandSuit")},
             {QStringLiteral("Delete from stSalaryFormat")},
             {QStringLiteral("Update sthrmsSerial set iValue=0 where iTypeId in (6,7,11)")},
         },
         {6}},
    };
    return groups;
}

// Also lists columns of tables that no group here empties, such as the hr tables and sthrPunish.
// The employee counter therefore ends above any id those rows still carry, even after the first
// group clears the employee tables.
const QList<EmployeeIdColumn> &EmployeeIdColumns()
{
    static const QList<EmployeeIdColumn> columns = {
        {QStringLiteral("sthrEmployee"), QStringLiteral("iEmplyID")},
        {QStringLiteral("sthrEmplyDefine"), QStringLiteral("iEmplyID")},
        {QStringLiteral("sthrEmplyWorkExp"), QStringLiteral("iEmplyID")},
        {QStringLiteral("sthrEmplyRelationShip"), QStringLiteral("iEmplyID")},
        {QStringLiteral("sthrEmplyPosChange"), QStringLiteral("iEmplyID")},
        {QStringLiteral("sthrClassify"), QStringLiteral("iEmplyID")},
        {QStringLiteral("sthrPunish"), QStringLiteral("iEmplyID")},
        {QStringLiteral("stsyEmandSuit"), QStringLiteral("iEmplyID")},
        {QStringLiteral("stsySalaryDetail"), QStringLiteral("iEmplyID")},
        {QStringLiteral("stSalaryPayOut"), QStringLiteral("iEmplyID")},
        {QStringLiteral("stCountSalary"), QStringLiteral("iEmplyId")},
        {QStringLiteral("sttimesalary"), QStringLiteral("iEmplyId")},
        {QStringLiteral("sthrRewPun"), QStringLiteral("iEmplyId")},
        {QStringLiteral("sthrEvaluate"), QStringLiteral("iEmplyID")},
        {QStringLiteral("sthrEmplyTrain"), QStringLiteral("iEmplyID")},
        {QStringLiteral("hrInsManInfo"), QStringLiteral("iEmplyID")},
        {QStringLiteral("hrBusInsItem"), QStringLiteral("iEmplyID")},
        {QStringLiteral("hrSocInsItem"), QStringLiteral("iEmplyID")},
        {QStringLiteral("hrCertif"), QStringLiteral("iEmplyID")},
        {QStringLiteral("hrResOut"), QStringLiteral("iEmplyID")},
    };
    return columns;
}

// Only counters 1, 4 and 6 have columns, and these are the only counters that any group lists in
// its third member.
const QList<IdColumn> &IdColumnsOfCounter(int counter)
{
    static const QList<IdColumn> trainingItems = {
        {QStringLiteral("sthrTrains"), QStringLiteral("iTrainID")},
        {QStringLiteral("sthrEmplyTrain"), QStringLiteral("iTrainID")},
    };
    static const QList<IdColumn> accountSets = {
        {QStringLiteral("stsysuit"), QStringLiteral("iSuitNo")},
        {QStringLiteral("stsySalaryItem"), QStringLiteral("iSuitNo")},
        {QStringLiteral("stsyEmandSuit"), QStringLiteral("iSuitNo")},
        {QStringLiteral("stsyTitle"), QStringLiteral("iSuitNo")},
        {QStringLiteral("stsySalaryDetail"), QStringLiteral("iSuitNo")},
    };
    // An empty static, so that any other counter still gets a reference that outlives the call.
    static const QList<IdColumn> none;
    switch (counter) {
    case 1:
        return EmployeeIdColumns();
    case 4:
        return trainingItems;
    case 6:
        return accountSets;
    default:
        return none;
    }
}

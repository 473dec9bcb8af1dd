/*
 * Fills a test database with an office in three growing layers. seedSmallOffice lays the base,
 * seedOfficeWithChoices runs it first and then adds to it, and seedOfficeToDelete runs that and
 * adds more. Each layer hands one block of SQL to runEach, which splits it at semicolons and runs
 * the pieces in text order, so later statements rely on rows made by earlier ones. Rows carry
 * explicit ids, and the sthrmsSerial counter rows are set after the inserts to numbers at or above
 * the ids seeded beside them. Those updates only change rows that already exist, so the counter
 * rows must be present before seeding.
 */
#include "office_seed.h"

#include "platform/db/database.h"

#include <QString>

namespace office_seed {

namespace {

// One statement at a time: a file runs only the first of several.
void runEach(platform::Database &db, const QString &statements)
{
    // Splits at every semicolon, even one inside a quoted value, so seed values must hold none.
    // SkipEmptyParts drops the empty piece left by a trailing semicolon, and the trimmed check
    // drops pieces of only spaces or newlines: ";  ;" gives nothing to run. A last statement with
    // no closing semicolon still runs. The C++ comments between the literal's pieces are not part
    // of the string, so they never reach the database.
    for (const QString &statement : statements.split(u';', Qt::SkipEmptyParts))
        if (!statement.trimmed().isEmpty())
            db.executeScript(statement);
}

} // namespace

// Three departments whose codes nest by two characters ('0101' sits under '01'), three employees,
// one pay suit of three items, and one month of pay for all three employees.
void seedSmallOffice(platform::Database &db)
{
    // Item 12's formula ':g10@ +:g11@' adds items 10 and 11, and each detail row follows the same
    // sum: fItem3 and fTotal equal fItem1 + fItem2, as in 3000 + 200 = 3200, 2500.5 + 100 = 2600.5
    // and 1000 + 0 = 1000. The counter update carries 'AND iValue < 12', so it can only raise the
    // counter: 5 becomes 12, while 15 stays 15. stsyEmandSuit ties all three employees to suit 1,
    // and the stsyTitle rows name the three items for the month the detail rows use.
    runEach(db, QStringLiteral(
        "INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (1, '01', '总部');"
        "INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (2, '0101', '财务科');"
        "INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (3, '02', '工厂');"
        "INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName, sDeptNo, sDept, sSex, sTitle, sIDCard, sBankNo, iflag)"
        " VALUES (1, 'A001', '张三', '0101', '财务科', '男', '科长', '110101198001011234', '6222020200112233445', 2);"
        "INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName, sDeptNo, sDept, sSex, sTitle, sIDCard, sBankNo, iflag)"
        " VALUES (2, 'A002', '李四', '01', '总部', '女', '经理', '31010419850615002X', '6222020200112233446', 2);"
        "INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName, sDeptNo, sDept, sSex, sTitle, sIDCard, sBankNo, iflag)"
        " VALUES (3, 'B001', '欧阳修文', '02', '工厂', '男', '工人', '440305199012120011', '6222020200112233447', 2);"
        "INSERT INTO stsysuit (iSuitNo, sSuitName, iflag) VALUES (1, '工资', 1);"
        "INSERT INTO stsySalaryItem (iSalaryItemNo, iSuitNo, sSalaryItemName, fItemValue, iflag, sFormula,"
        " sFormulaText) VALUES (10, 1, '基本工资', 0, 1, ':g10@', '基本工资');"
        "INSERT INTO stsySalaryItem (iSalaryItemNo, iSuitNo, sSalaryItemName, fItemValue, iflag, sFormula,"
        " sFormulaText) VALUES (11, 1, '奖金', 0, 1, ':g11@', '奖金');"
        "INSERT INTO stsySalaryItem (iSalaryItemNo, iSuitNo, sSalaryItemName, fItemValue, iflag, sFormula,"
        " sFormulaText) VALUES (12, 1, '实发工资', 0, 1, ':g10@ +:g11@', '基本工资 +奖金');"
        "UPDATE sthrmsSerial SET iValue = 12 WHERE iTypeId = 7 AND iValue < 12;"
        "INSERT INTO stsyEmandSuit (iEmplyID, iSuitNo, fSalaryDegree) VALUES (1, 1, 0);"
        "INSERT INTO stsyEmandSuit (iEmplyID, iSuitNo, fSalaryDegree) VALUES (2, 1, 0);"
        "INSERT INTO stsyEmandSuit (iEmplyID, iSuitNo, fSalaryDegree) VALUES (3, 1, 0);"
        "INSERT INTO stsyTitle (iBatchNo, iSuitNo, sSalaryDate, sItemsName, sFormula, iSalaryItemNo)"
        " VALUES (1, 1, '2026-01', '基本工资', ':g10@', 10);"
        "INSERT INTO stsyTitle (iBatchNo, iSuitNo, sSalaryDate, sItemsName, sFormula, iSalaryItemNo)"
        " VALUES (1, 1, '2026-01', '奖金', ':g11@', 11);"
        "INSERT INTO stsyTitle (iBatchNo, iSuitNo, sSalaryDate, sItemsName, sFormula, iSalaryItemNo)"
        " VALUES (1, 1, '2026-01', '实发工资', ':g10@ +:g11@', 12);"
        "INSERT INTO stsySalaryDetail (iEmplyID, sDate, iBatchNo, iSuitNo, fTotal, fItem1, fItem2, fItem3)"
        " VALUES (1, '2026-01', 1, 1, 3200, 3000, 200, 3200);"
        "INSERT INTO stsySalaryDetail (iEmplyID, sDate, iBatchNo, iSuitNo, fTotal, fItem1, fItem2, fItem3)"
        " VALUES (2, '2026-01', 1, 1, 2600.5, 2500.5, 100, 2600.5);"
        "INSERT INTO stsySalaryDetail (iEmplyID, sDate, iBatchNo, iSuitNo, fTotal, fItem1, fItem2, fItem3)"
        " VALUES (3, '2026-01', 1, 1, 1000, 1000, 0, 1000)"));
}

// Extends the small office with a deeper department tree, more employees with dates and differing
// iflag values, a second month of pay, and rows for the piece-rate, time-wage and record windows.
// Lists that filter by department, month or kind then have rows both inside and outside each
// choice.
void seedOfficeWithChoices(platform::Database &db)
{
    // Must come first: the updates below rewrite this layer's department codes, and the inserts
    // refer to its employees 1 to 3 and its suit 1.
    seedSmallOffice(db);
    // The '00' prefix is applied before any new department is inserted, which is why new rows are
    // written already rooted ('0003', '000401'); inserted earlier, they would be prefixed twice.
    // Employees get the same prefix, so their sDeptNo still matches, e.g. '0101' becomes '000101'.
    // Amounts stay consistent: piece rows keep fSum = fPrice × iAmount (2 × 100 = 200), time rows
    // keep fTimeSalary = fTime × fPrice (8 × 20 = 160), pay rows keep fTotal = fItem1 + fItem2
    // (2500.5 + 49.5 = 2550), and insurance rows keep fInsValSum = fInsValSumU + fInsValSumP (600
    // + 240 = 840).
    runEach(db, QStringLiteral(
        // The codes as the program gives them, under the virtual root "00"
        // (which the whole company's lists and counts start from).
        "UPDATE sthrDept SET sDeptNo = '00' || sDeptNo;"
        "UPDATE sthrEmployee SET sDeptNo = '00' || sDeptNo;"
        "INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (4, '0003', '销售部');"
        "INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (5, '0004', '生产部');"
        "INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (6, '000401', '一车间');"
        "UPDATE sthrmsSerial SET iValue = 6 WHERE iTypeId = 8;"
        "UPDATE sthrEmployee SET sBirthDay = '1980-01-01', sInTime = '2005-03-01', sEducate = '本科' WHERE iEmplyID = 1;"
        // The head office's own joiner of this month, whom its sub-department does not count.
        "UPDATE sthrEmployee SET sBirthDay = '1985-06-15', sInTime = '2026-01-12', sEducate = '大专' WHERE iEmplyID = 2;"
        "UPDATE sthrEmployee SET sBirthDay = '1990-12-12', sInTime = '2015-09-01', sEducate = '高中' WHERE iEmplyID = 3;"
        "INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName, sDeptNo, sDept, sSex, sTitle, sEducate, sBirthDay, sInTime,"
        " sSignTime, sNoSignTime, sPhone, sIDCard, sBankNo, iflag) VALUES"
        " (4, 'C001', '王五', '0003', '销售部', '男', '销售员', '本科', '1988-01-20', '2012-04-01', '2026-01-15',"
        " '2026-01-31', '13800000004', '110101198801200014', '6222020200112233448', 2),"
        " (5, 'C002', '钱七', '0003', '销售部', '女', '销售员', '大专', '1992-03-08', '2016-05-01', '2022-05-01',"
        " '2025-04-30', '13800000005', '110101199203080025', '6222020200112233449', 3),"
        " (6, 'D001', '赵六', '0004', '生产部', '男', '班长', '中专', '1983-01-25', '2008-02-01', '2023-02-01',"
        " '2026-02-10', '13800000006', '110101198301250036', '6222020200112233450', 2),"
        " (7, 'D002', '孙八', '0003', '销售部', '女', '工人', '高中', '1999-07-07', '2025-12-01', '2025-12-01',"
        " '2026-03-01', '13800000007', '110101199907070047', '6222020200112233451', 4),"
        " (8, 'D003', '周九', '000401', '一车间', '男', '工人', '初中', '1995-01-18', '2019-06-01', '2026-01-05',"
        " '2027-05-31', '13800000008', '110101199501180058', '6222020200112233452', 2),"
        " (9, 'A003', '吴十', '000101', '财务科', '女', '会计', '本科', '1979-11-11', '2003-01-01', '2020-01-01',"
        " '2023-12-31', '13800000009', '110101197911110069', '6222020200112233453', 3),"
        " (10, 'B002', '郑一', '0002', '工厂', '男', '工人', '高中', '1997-02-02', '2021-03-01', '', '', '13800000010',"
        " '11010119970202007X', '6222020200112233454', 0);"
        "INSERT INTO stsyEmandSuit (iEmplyID, iSuitNo, fSalaryDegree) VALUES (4, 1, 0), (6, 1, 0), (8, 1, 0);"
        // A second month of pay, in the year before.
        "INSERT INTO stsyTitle (iBatchNo, iSuitNo, sSalaryDate, sItemsName, sFormula, iSalaryItemNo) VALUES"
        " (1, 1, '2025-12', '基本工资', ':g10@', 10), (1, 1, '2025-12', '奖金', ':g11@', 11),"
        " (1, 1, '2025-12', '实发工资', ':g10@ +:g11@', 12);"
        "INSERT INTO stsySalaryDetail (iEmplyID, sDate, iBatchNo, iSuitNo, fTotal, fItem1, fItem2, fItem3) VALUES"
        " (4, '2026-01', 1, 1, 4100, 3600, 500, 4100), (6, '2026-01', 1, 1, 3300, 3000, 300, 3300),"
        " (8, '2026-01', 1, 1, 2900, 2800, 100, 2900),"
        " (1, '2025-12', 1, 1, 3100, 3000, 100, 3100), (2, '2025-12', 1, 1, 2550, 2500.5, 49.5, 2550),"
        " (4, '2025-12', 1, 1, 3800, 3600, 200, 3800), (6, '2025-12', 1, 1, 3050, 3000, 50, 3050);"
        // Piece-rate and time-wage work in two periods.
        "INSERT INTO stProduct (iProdID, sNo, sName, sType, sSort, fPrice) VALUES (1, 'P01', '螺丝', 'M6', '五金', 2),"
        " (2, 'P02', '螺母', 'M6', '五金', 1.5);"
        "INSERT INTO stWorkProcedure (iWorkProID, sWorkProNo, sName, sSort, fPrice) VALUES (1, 'W01', '车削', '机加', 3),"
        " (2, 'W02', '打磨', '机加', 1);"
        "UPDATE sthrmsSerial SET iValue = 2 WHERE iTypeId IN (13, 14);"
        "INSERT INTO stCountSalary (iCouSalaryID, iEmplyId, sNo, sProductNo, sProductName, sProductType, sWorkProNo,"
        " sWorkName, sWorkSort, fPrice, iAmount, fSum, sDate, iGetmatrl, iWorkRub, iMatrlRub, iSecond, iSeqNo, iIFSec,"
        " fSecRate) VALUES"
        " (1, 6, 'N-1', 'P01', '螺丝', 'M6', 'W01', '车削', '机加', 2, 100, 200, '2025-12-10', 0, 0, 0, 0, 1, 0, 0),"
        " (2, 8, 'N-2', 'P02', '螺母', 'M6', 'W02', '打磨', '机加', 1.5, 40, 60, '2025-12-11', 0, 0, 0, 0, 1, 0, 0),"
        " (3, 6, 'N-3', 'P02', '螺母', 'M6', 'W02', '打磨', '机加', 1.5, 80, 120, '2026-01-05', 0, 0, 0, 0, 1, 0, 0),"
        " (4, 3, 'N-4', 'P01', '螺丝', 'M6', 'W01', '车削', '机加', 2, 30, 60, '2026-01-06', 0, 0, 0, 0, 1, 0, 0),"
        " (5, 4, 'N-5', 'P01', '螺丝', 'M6', 'W01', '车削', '机加', 2, 10, 20, '2025-12-20', 0, 0, 0, 0, 1, 0, 0),"
        " (6, 4, 'N-6', 'P02', '螺母', 'M6', 'W02', '打磨', '机加', 1.5, 20, 30, '2026-01-10', 0, 0, 0, 0, 1, 0, 0),"
        " (7, 7, 'N-7', 'P02', '螺母', 'M6', 'W02', '打磨', '机加', 1.5, 60, 90, '2026-01-12', 0, 0, 0, 0, 1, 0, 0),"
        // The head office's own work, which its sub-department does not list.
        " (8, 2, 'N-8', 'P01', '螺丝', 'M6', 'W01', '车削', '机加', 2, 5, 10, '2026-01-09', 0, 0, 0, 0, 1, 0, 0),"
        // Today's work, which a statistic of today counts.
        " (9, 4, 'N-9', 'P01', '螺丝', 'M6', 'W01', '车削', '机加', 2, 15, 30, '2026-01-15', 0, 0, 0, 0, 1, 0, 0),"
        " (10, 3, 'N-10', 'P02', '螺母', 'M6', 'W02', '打磨', '机加', 1.5, 20, 30, '2026-01-15', 0, 0, 0, 0, 1, 0, 0);"
        "UPDATE sthrmsSerial SET iValue = 10 WHERE iTypeId = 12;"
        "INSERT INTO stTimeWorkType (iD, sWorkType, sUnit, fPrice) VALUES (1, '焊工', '小时', 20), (2, '电工', '天', 180);"
        "UPDATE sthrmsSerial SET iValue = 2 WHERE iTypeId = 16;"
        "INSERT INTO sttimesalary (iTimeSalaryID, iEmplyId, sNo, sWorkType, sUnit, fTime, fPrice, fTimeSalary, sDate)"
        " VALUES (1, 8, 'T-1', '焊工', '小时', 8, 20, 160, '2025-12-12'), (2, 6, 'T-2', '电工', '天', 2, 180, 360,"
        " '2025-12-13'), (3, 8, 'T-3', '焊工', '小时', 6, 20, 120, '2026-01-07'), (4, 3, 'T-4', '电工', '天', 1, 180,"
        " 180, '2026-01-08'), (5, 4, 'T-5', '焊工', '小时', 4, 20, 80, '2025-12-21'), (6, 4, 'T-6', '电工', '天', 1, 180,"
        " 180, '2026-01-11'), (7, 7, 'T-7', '焊工', '小时', 3, 20, 60, '2026-01-13'), (8, 2, 'T-8', '焊工', '小时', 2,"
        " 20, 40, '2026-01-09'), (9, 4, 'T-9', '焊工', '小时', 5, 20, 100, '2026-01-15'), (10, 3, 'T-10', '电工', '天',"
        " 1, 180, 180, '2026-01-15');"
        "UPDATE sthrmsSerial SET iValue = 10 WHERE iTypeId = 15;"
        // Records of each kind, in different departments and months.
        "INSERT INTO sthrRewPun (iRecId, iEmplyId, sDept, iFlag, iStateFlag, sName, sContent, sReason, sApprover,"
        " sApproveDept, sApproveTime, sEffectTime, sMemo, sOperator, sOperateTime) VALUES"
        " (1, 4, '销售部', 0, 0, '王五', '表扬', '销售第一', '总经理', '总部', '2025-12-20', '2025-12-21', '', 'admin',"
        " '2025-12-20'),"
        " (2, 6, '生产部', 1, 0, '赵六', '警告', '迟到', '厂长', '工厂', '2026-01-08', '2026-01-09', '', 'admin',"
        " '2026-01-08'),"
        " (3, 1, '财务科', 0, 0, '张三', '嘉奖', '账目清楚', '总经理', '总部', '2026-01-10', '2026-01-10', '', 'admin',"
        " '2026-01-10'),"
        " (4, 2, '总部', 0, 0, '李四', '表扬', '协调有力', '总经理', '总部', '2026-01-11', '2026-01-11', '', 'admin',"
        " '2026-01-11'),"
        // 工厂's own, which a window left on that department lists.
        " (5, 3, '工厂', 1, 0, '欧阳修文', '通报', '违章操作', '厂长', '工厂', '2026-01-06', '2026-01-06', '', 'admin',"
        " '2026-01-06');"
        "UPDATE sthrmsSerial SET iValue = 5 WHERE iTypeId = 5;"
        "INSERT INTO sthrEvaluate (iEvaluateID, iEmplyID, sDept, iTopicID, sEvaluateTopic, sEvaluateContent,"
        " sEvaluateResult, sEvaluateMan, sEvaluateTime, sMemo) VALUES"
        " (1, 4, '销售部', 0, '年终考评', '业绩', '优', '总经理', '2025-12-28', ''),"
        " (2, 6, '生产部', 0, '季度考评', '安全', '良', '厂长', '2026-01-12', ''),"
        " (3, 3, '工厂', 0, '季度考评', '质量', '良', '厂长', '2026-01-12', '');"
        "UPDATE sthrmsSerial SET iValue = 3 WHERE iTypeId = 10;"
        "INSERT INTO sthrTrains (iTrainID, sTrainTitle, sTrainContent, sBeginDate, sEndDate, sTrainer, iMoney, sResult)"
        " VALUES (1, '安全培训', '消防', '2025-12-01', '2025-12-03', '孙老师', 500, '合格'),"
        " (2, '销售培训', '谈判', '2026-01-05', '2026-01-06', '李老师', 800, '良好');"
        "UPDATE sthrmsSerial SET iValue = 2 WHERE iTypeId = 4;"
        "INSERT INTO sthrEmplyTrain (iEmplyTrainID, iEmplyID, iTrainID, sDept, sTrainTitle, sTrainContent, sBeginDate,"
        " sEndDate, sTrainer, sResult, sPersonMemo) VALUES"
        " (1, 6, 1, '生产部', '安全培训', '消防', '2025-12-01', '2025-12-03', '孙老师', '合格', ''),"
        " (2, 8, 1, '一车间', '安全培训', '消防', '2025-12-01', '2025-12-03', '孙老师', '合格', ''),"
        " (3, 4, 2, '销售部', '销售培训', '谈判', '2026-01-05', '2026-01-06', '李老师', '良好', ''),"
        " (4, 3, 1, '工厂', '安全培训', '消防', '2025-12-01', '2025-12-03', '孙老师', '合格', '');"
        "INSERT INTO hrCertif (iCertifID, iEmplyID, sName, sDeptNo, sDept, sCertifName, sCertifNo, tmLicenseTime,"
        " tmLicenseEnd, iFlag) VALUES (1, 1, '张三', '000101', '财务科', '会计证', 'K-1', '2010-01-01', '2030-01-01', 0),"
        " (2, 6, '赵六', '0004', '生产部', '电工证', 'E-1', '2015-01-01', '2026-02-01', 0),"
        " (3, 2, '李四', '0001', '总部', '经济师证', 'J-1', '2012-01-01', '2032-01-01', 0),"
        " (4, 3, '欧阳修文', '0002', '工厂', '焊工证', 'H-1', '2016-01-01', '2028-01-01', 0),"
        " (5, 4, '王五', '0003', '销售部', '营销师证', 'Y-1', '2018-01-01', '2029-01-01', 0);"
        "UPDATE sthrmsSerial SET iValue = 5 WHERE iTypeId = 31;"
        "INSERT INTO hrResOut (iResOutID, iEmplyID, sEmplyName, sDeptNo, sDeptName, sResNo, sResName, iOutCount,"
        " tmOutTime, sResState, iOutType) VALUES (1, 4, '王五', '0003', '销售部', 'R1', '笔记本电脑', 1, '2025-12-05', '借出',"
        " 0), (2, 6, '赵六', '0004', '生产部', 'R2', '工作服', 2, '2026-01-04', '领用', 1),"
        " (3, 3, '欧阳修文', '0002', '工厂', 'R3', '安全帽', 1, '2026-01-05', '领用', 1);"
        "UPDATE sthrmsSerial SET iValue = 3 WHERE iTypeId = 33;"
        "INSERT INTO hrInsManInfo (iEmplyID, sName, sEmNo, sDeptNo, sSex, sState, iBaseMoney) VALUES"
        " (1, '张三', 'A001', '000101', '男', '在保', 3000), (6, '赵六', 'D001', '0004', '男', '在保', 2800),"
        " (2, '李四', 'A002', '0001', '女', '在保', 3500), (3, '欧阳修文', 'B001', '0002', '男', '在保', 2600),"
        " (4, '王五', 'C001', '0003', '男', '在保', 3600);"
        "INSERT INTO hrSocInsItem (iEmplyID, iYear, iMonth, fInsValSumU, fInsValSumP, fInsValSum) VALUES"
        " (1, 2025, 12, 600, 240, 840), (6, 2025, 12, 560, 224, 784), (1, 2026, 1, 610, 244, 854),"
        " (3, 2026, 1, 520, 208, 728), (4, 2026, 1, 720, 288, 1008);"
        "INSERT INTO sthrEmplyPosChange (iPosChangeID, iEmplyID, sDeptNo, sChangeType, sPriorDept, sPriorTitle, sDept,"
        " sTitle, sTime, sReason, sHandleMan) VALUES"
        " (1, 4, '0003', '调动', '工厂', '工人', '销售部', '销售员', '2025-12-15', '工作需要', 'admin'),"
        " (2, 8, '000401', '调岗', '生产部', '学徒', '一车间', '工人', '2026-01-03', '转正', 'admin'),"
        // Two transfers of two departments in the month before the test day,
        // so a list of them can lose several rows to one delete.
        " (3, 6, '0004', '调岗', '一车间', '工人', '生产部', '班长', '2026-01-10', '提拔', 'admin');"
        "INSERT INTO stSalaryPayOut (iEmplyID, sEmployee, sBeginDt, sEndDt, sReceiver, iProxyFlag, fTotal, sRemark,"
        " sPayer, sOperator, dOperateDt) VALUES"
        " (4, '王五', '2025-12-01', '2025-12-31', '王五', 0, 3800, '', '会计', 'admin', '2026-01-05'),"
        " (6, '赵六', '2026-01-01', '2026-01-31', '赵六', 0, 3300, '', '会计', 'admin', '2026-01-14');"
        // Common tasks of the user.
        "INSERT INTO stshTask (sUID, sNode, iRunMode, sCaption, iIcon, bIsFixed, iTaskNo) VALUES"
        " ('admin', '0106', 2, '部门组织机构管理', 32, -1, 1), ('admin', '0102', 2, '人员调动管理', 32, -1, 2);"
        // Two bank transfer templates.
        "INSERT INTO stSalaryFormat (iFormatExportID, sModelName, sModelContent) VALUES"
        " (1, '工行代发格式', '<编号>,<姓名>,<实发工资>'), (2, '农行代发格式', '<姓名>|<银行账号>|<实发工资>');"
        "UPDATE sthrmsSerial SET iValue = 20 WHERE iTypeId = 11"));
}

// Adds rows that deletes can be tried on: departments with no employees, a pay item no formula
// uses, a training item with no attendee, work history and relations of employee 1, base-info rows
// of three iType values, messages, saved queries, and a second user group with its own account.
void seedOfficeToDelete(platform::Database &db)
{
    // Runs both earlier layers first. The new rows hang off their department '000101', employee 1
    // and suit 1, and they need the codes already rooted under '00'.
    seedOfficeWithChoices(db);
    // Counters are set to 20, and the base-info counter to 9100, which is above the ids seeded
    // here (9001 to 9022 for base info). The new departments nest under existing codes: '00010101'
    // sits under '000101', and '000501' under the new '0005', so one new department has another
    // below it. No sthrEmplyTrain row names iTrainID 3, which leaves that item unattended. The
    // tLogin row copies its password from the admin account through INSERT … SELECT; with no admin
    // row, it inserts nothing, and the group's two tUserPower rows then belong to no account.
    runEach(db, QStringLiteral(
        // Names a question could not hold by chance.
        "UPDATE stsysuit SET sSuitName = '月薪账套' WHERE iSuitNo = 1;"
        // An item no formula uses.
        "INSERT INTO stsySalaryItem (iSalaryItemNo, iSuitNo, sSalaryItemName, fItemValue, iflag, sFormula,"
        " sFormulaText) VALUES (13, 1, '交通补贴', 0, 1, ':g13@', '交通补贴');"
        "UPDATE sthrmsSerial SET iValue = 20 WHERE iTypeId = 7;"
        // Departments without employees: one below 财务科, one with a department below it.
        "INSERT INTO sthrDept (iDeptID, sDeptNo, sDept, sNo) VALUES (7, '00010101', '出纳组', 'CN1'),"
        " (8, '0005', '后勤部', 'HQ1'), (9, '000501', '职工食堂', 'HQ2');"
        "UPDATE sthrmsSerial SET iValue = 20 WHERE iTypeId = 8;"
        "INSERT INTO hrDeptMg (iID, sNo, sChange, sDate, sDept, sMger) VALUES"
        " (1, '000101', '成立财务科', '2025-03-01', '财务科', '张三'),"
        " (2, '000101', '科长到任', '2025-06-01', '财务科', '张三');"
        "UPDATE sthrmsSerial SET iValue = 20 WHERE iTypeId = 21;"
        // A training item nobody attended.
        "INSERT INTO sthrTrains (iTrainID, sTrainTitle, sTrainContent, sBeginDate, sEndDate, sTrainer, iMoney)"
        " VALUES (3, '急救知识讲座', '心肺复苏', '2026-02-03', '2026-02-03', '孙医生', 300);"
        "UPDATE sthrmsSerial SET iValue = 20 WHERE iTypeId = 4;"
        "INSERT INTO sthrEmplyWorkExp (iWorkExpID, iEmplyID, sBeginDate, sEndDate, sWorkCorp, sTitle) VALUES"
        " (1, 1, '2015-07-01', '2019-06-30', '宏达会计师事务所', '审计员'),"
        " (2, 1, '2019-07-01', '2023-12-31', '远航物流公司', '会计');"
        "UPDATE sthrmsSerial SET iValue = 20 WHERE iTypeId = 17;"
        "INSERT INTO sthrEmplyRelationShip (iRelationShipID, iEmplyID, sRName, sRelationShip, sRWorkCorp) VALUES"
        " (1, 1, '张大山', '父亲', '县第一中学'), (2, 1, '刘小梅', '配偶', '市人民医院');"
        "UPDATE sthrmsSerial SET iValue = 20 WHERE iTypeId = 18;"
        // Salary grades, a tax table of two brackets and a column layout of two columns.
        "INSERT INTO sthrmsBaseInfo (iBaseInfoID, iType, sName, fValue, fPara1, fPara2, sPara1, sPara2) VALUES"
        " (9001, 150, '一级薪档', NULL, 3000, NULL, NULL, NULL), (9002, 150, '二级薪档', NULL, 4000, NULL, NULL, NULL),"
        " (9011, 202, '劳务报酬税率表', 1, 0, 20, '0', '20000'),"
        " (9012, 202, '劳务报酬税率表', 2, 2000, 30, '20000', '50000'),"
        " (9021, 32, '员工姓名', 1, 80, 1, 'sName', '财务简表'), (9022, 32, '银行账号', 2, 160, 1, 'sBankNo', '财务简表');"
        "UPDATE sthrmsSerial SET iValue = 9100 WHERE iTypeId = 9;"
        "INSERT INTO stshMessages (iID, sSender, sReceiver, sMemo, dTime, bIsViewed) VALUES"
        " (1, '财务王', 'admin', '请审核一月报销单', '2026-01-14 10:20:00', 0),"
        " (2, '财务王', 'admin', '周五召开预算会议', '2026-01-13 16:05:00', 1);"
        "INSERT INTO sthrQueryCustomMaster (iRecId, sName, sOwner, iQueryId) VALUES (1, '财务科男员工', 'admin', 1),"
        " (2, '本月入职名单', 'admin', 1);"

        // A second group with one account and rights of its own.
        "INSERT INTO tLogin (uID, uGroup, uPassword, uDisable, uDate, uComputer, uIP, ubOnline, uMID)"
        " SELECT '财务王', '出纳员组', uPassword, 0, '', '', '', 0, '' FROM tLogin WHERE uID = 'admin';"
        "INSERT INTO tUserPower (uID, uRes) VALUES ('出纳员组', '02'), ('出纳员组', '0201')"));
}

} // namespace office_seed

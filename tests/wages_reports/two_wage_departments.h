#pragma once

#include "platform/db/database.h"

#include <QString>

// Two departments with a worker each, whose piece-rate and time-wage records
// the wage windows' tests add: 张三 (11) of 生产部 ('01') and 钱七 (15) of
// 销售部 ('02').
inline void seedTwoWageDepartments(platform::Database &db)
{
    db.executeScript(QStringLiteral("INSERT INTO sthrDept (sDeptNo, sDept) VALUES ('01', '生产部');"
                                    "INSERT INTO sthrDept (sDeptNo, sDept) VALUES ('02', '销售部');"
                                    "INSERT INTO sthrEmployee (iEmplyID,sEmplyNo,sName,sSex,sDeptNo,sDept,iflag) "
                                    "VALUES (11,'A01','张三','男','01','生产部',2);"
                                    "INSERT INTO sthrEmployee (iEmplyID,sEmplyNo,sName,sSex,sDeptNo,sDept,iflag) "
                                    "VALUES (15,'B01','钱七','男','02','销售部',2)"));
}

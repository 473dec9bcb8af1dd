-- Employee records (subsystem 2): employees, personal pairs, work experience,
-- family relations, departments and their change history, transfers, and the
-- three tables the database keeps without the system using them.

-- One row per employee. The 83 columns of the record editor's insert in its
-- order, then gPhoto, sServer5 and sEmplyType. iflag: 0 not filled, 1 deleted,
-- 2 on the job, 3 left, 4 probation.
CREATE TABLE sthrEmployee (
  iEmplyID INTEGER PRIMARY KEY,
  sDeptNo TEXT COLLATE NOCASE,
  sEmplyNo TEXT COLLATE NOCASE,
  sDept TEXT COLLATE NOCASE,
  sName TEXT COLLATE NOCASE,
  sSex TEXT COLLATE NOCASE,
  sEducate TEXT COLLATE NOCASE,
  sNative TEXT COLLATE NOCASE,
  sMarried TEXT COLLATE NOCASE,
  sBirthDay TEXT COLLATE NOCASE,
  sPost TEXT COLLATE NOCASE,
  sTitle TEXT COLLATE NOCASE,
  sOfficeRank TEXT COLLATE NOCASE,
  sTechTitle TEXT COLLATE NOCASE,
  sCollege TEXT COLLATE NOCASE,
  sProfession TEXT COLLATE NOCASE,
  sPhone TEXT COLLATE NOCASE,
  sInsuranceNo TEXT COLLATE NOCASE,
  sNation TEXT COLLATE NOCASE,
  sHuKou TEXT COLLATE NOCASE,
  sPolity TEXT COLLATE NOCASE,
  sLanguage TEXT COLLATE NOCASE,
  sForeignLangLevel TEXT COLLATE NOCASE,
  sComputerLevel TEXT COLLATE NOCASE,
  sSpecialSkill TEXT COLLATE NOCASE,
  sMemo TEXT COLLATE NOCASE,
  sWorkTime TEXT COLLATE NOCASE,
  iWorkAge INTEGER,
  sInTime TEXT COLLATE NOCASE,
  sOutTime TEXT COLLATE NOCASE,
  iWorkAgeInCorp INTEGER,
  sSignTime TEXT COLLATE NOCASE,
  sNoSignTime TEXT COLLATE NOCASE,
  sSalaryRank TEXT COLLATE NOCASE,
  sEmail TEXT COLLATE NOCASE,
  sPostAddress TEXT COLLATE NOCASE,
  sPostCode TEXT COLLATE NOCASE,
  sIDCard TEXT COLLATE NOCASE,
  sBankName TEXT COLLATE NOCASE,
  sBankNo TEXT COLLATE NOCASE,
  sResume TEXT COLLATE NOCASE,
  sPhotoType TEXT COLLATE NOCASE,
  iflag INTEGER,
  sReserved TEXT COLLATE NOCASE,
  iImageindex INTEGER,
  sHireForm TEXT COLLATE NOCASE,
  sSignTimeFirst TEXT COLLATE NOCASE,
  sServer4 TEXT COLLATE NOCASE,
  fTitleCount REAL,
  sServer3 TEXT COLLATE NOCASE,
  sServer1 TEXT COLLATE NOCASE,
  sServer2 TEXT COLLATE NOCASE,
  sCustom1 TEXT COLLATE NOCASE,
  sCustom2 TEXT COLLATE NOCASE,
  sCustom3 TEXT COLLATE NOCASE,
  sCustom4 TEXT COLLATE NOCASE,
  sCustom5 TEXT COLLATE NOCASE,
  sCustom6 TEXT COLLATE NOCASE,
  sCustom7 TEXT COLLATE NOCASE,
  sCustom8 TEXT COLLATE NOCASE,
  sCustom9 TEXT COLLATE NOCASE,
  sCustom10 TEXT COLLATE NOCASE,
  sCustom11 TEXT COLLATE NOCASE,
  sCustom12 TEXT COLLATE NOCASE,
  sCustom13 TEXT COLLATE NOCASE,
  sCustom14 TEXT COLLATE NOCASE,
  sCustom15 TEXT COLLATE NOCASE,
  sCustom16 TEXT COLLATE NOCASE,
  sCustom17 TEXT COLLATE NOCASE,
  sCustom18 TEXT COLLATE NOCASE,
  fCustom1 REAL,
  fCustom2 REAL,
  fCustom3 REAL,
  fCustom4 REAL,
  sDCustCom1 TEXT COLLATE NOCASE,
  sDCustCom2 TEXT COLLATE NOCASE,
  sDCustCom3 TEXT COLLATE NOCASE,
  sDCustCom4 TEXT COLLATE NOCASE,
  sDCustCom5 TEXT COLLATE NOCASE,
  sDCustCom6 TEXT COLLATE NOCASE,
  sDCustCom7 TEXT COLLATE NOCASE,
  sDCustCom8 TEXT COLLATE NOCASE,
  sDCustCom9 TEXT COLLATE NOCASE,
  gPhoto BLOB,
  sServer5 TEXT COLLATE NOCASE,
  sEmplyType TEXT COLLATE NOCASE
);
CREATE INDEX ix_sthrEmployee_sDeptNo ON sthrEmployee(sDeptNo);
CREATE INDEX ix_sthrEmployee_sEmplyNo ON sthrEmployee(sEmplyNo);
CREATE INDEX ix_sthrEmployee_sName ON sthrEmployee(sName);
CREATE INDEX ix_sthrEmployee_iflag ON sthrEmployee(iflag);
-- The browser's count and page ids of a status class and department subtree
-- come from this index alone.
CREATE INDEX ix_sthrEmployee_iflag_sDeptNo ON sthrEmployee(iflag, sDeptNo);

-- The ten personal name/value pairs, at most one row per employee.
CREATE TABLE sthrEmplyDefine (
  iEmplyID INTEGER PRIMARY KEY,
  sField01 TEXT COLLATE NOCASE,
  sField02 TEXT COLLATE NOCASE,
  sField03 TEXT COLLATE NOCASE,
  sField04 TEXT COLLATE NOCASE,
  sField05 TEXT COLLATE NOCASE,
  sField06 TEXT COLLATE NOCASE,
  sField07 TEXT COLLATE NOCASE,
  sField08 TEXT COLLATE NOCASE,
  sField09 TEXT COLLATE NOCASE,
  sField10 TEXT COLLATE NOCASE,
  sValue01 TEXT COLLATE NOCASE,
  sValue02 TEXT COLLATE NOCASE,
  sValue03 TEXT COLLATE NOCASE,
  sValue04 TEXT COLLATE NOCASE,
  sValue05 TEXT COLLATE NOCASE,
  sValue06 TEXT COLLATE NOCASE,
  sValue07 TEXT COLLATE NOCASE,
  sValue08 TEXT COLLATE NOCASE,
  sValue09 TEXT COLLATE NOCASE,
  sValue10 TEXT COLLATE NOCASE
);

-- Work experience (ids from counter 17).
CREATE TABLE sthrEmplyWorkExp (
  iWorkExpID INTEGER PRIMARY KEY,
  iEmplyID INTEGER,
  sBeginDate TEXT COLLATE NOCASE,
  sEndDate TEXT COLLATE NOCASE,
  sWorkCorp TEXT COLLATE NOCASE,
  sTitle TEXT COLLATE NOCASE,
  sDept TEXT COLLATE NOCASE,
  sRank TEXT COLLATE NOCASE,
  sMemo TEXT COLLATE NOCASE
);
CREATE INDEX ix_sthrEmplyWorkExp_iEmplyID ON sthrEmplyWorkExp(iEmplyID);

-- Family relations (ids from counter 18).
CREATE TABLE sthrEmplyRelationShip (
  iRelationShipID INTEGER PRIMARY KEY,
  iEmplyID INTEGER,
  sRName TEXT COLLATE NOCASE,
  sRelationShip TEXT COLLATE NOCASE,
  sRWorkCorp TEXT COLLATE NOCASE,
  sRTitle TEXT COLLATE NOCASE,
  sRDept TEXT COLLATE NOCASE,
  sRPhone TEXT COLLATE NOCASE,
  sRPolity TEXT COLLATE NOCASE,
  sRMemo TEXT COLLATE NOCASE
);
CREATE INDEX ix_sthrEmplyRelationShip_iEmplyID ON sthrEmplyRelationShip(iEmplyID);

-- Departments (ids from counter 8). sDeptNo is "00" + two digits per level;
-- unique by the code scheme. A new row is inserted with iDeptID, sDeptNo and
-- sDept only: no headcount limit.
CREATE TABLE sthrDept (
  iDeptID INTEGER PRIMARY KEY,
  sDeptNo TEXT COLLATE NOCASE,
  sDept TEXT COLLATE NOCASE,
  sNo TEXT COLLATE NOCASE,
  iDeptEmCount INTEGER DEFAULT 0,
  iConFirmEC INTEGER DEFAULT 0,
  sMoneySource TEXT COLLATE NOCASE,
  sMemo TEXT COLLATE NOCASE,
  sMgr TEXT COLLATE NOCASE,
  sMgerTitle TEXT COLLATE NOCASE,
  sDateMgr TEXT COLLATE NOCASE,
  sDateBuid TEXT COLLATE NOCASE,
  sDateabort TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX ux_sthrDept_sDeptNo ON sthrDept(sDeptNo);

-- Department and leader change records (ids from counter 21).
CREATE TABLE hrDeptMg (
  iID INTEGER PRIMARY KEY,
  sNo TEXT COLLATE NOCASE,
  sChange TEXT COLLATE NOCASE,
  sDate TEXT COLLATE NOCASE,
  sDept TEXT COLLATE NOCASE,
  sMger TEXT COLLATE NOCASE,
  sMgerTitle TEXT COLLATE NOCASE,
  sConfirmDept TEXT COLLATE NOCASE,
  sConfirmEm TEXT COLLATE NOCASE,
  sMemo TEXT COLLATE NOCASE
);
CREATE INDEX ix_hrDeptMg_sNo ON hrDeptMg(sNo);

-- Transfers and post changes (id: largest plus one).
CREATE TABLE sthrEmplyPosChange (
  iPosChangeID INTEGER PRIMARY KEY,
  iEmplyID INTEGER,
  sDeptNo TEXT COLLATE NOCASE,
  sChangeType TEXT COLLATE NOCASE,
  sPriorDept TEXT COLLATE NOCASE,
  sPriorTitle TEXT COLLATE NOCASE,
  sDept TEXT COLLATE NOCASE,
  sTitle TEXT COLLATE NOCASE,
  sPriorPost TEXT COLLATE NOCASE,
  sPost TEXT COLLATE NOCASE,
  sTime TEXT COLLATE NOCASE,
  sReason TEXT COLLATE NOCASE,
  sHandleMan TEXT COLLATE NOCASE,
  sMemo TEXT COLLATE NOCASE
);
CREATE INDEX ix_sthrEmplyPosChange_iEmplyID ON sthrEmplyPosChange(iEmplyID);
CREATE INDEX ix_sthrEmplyPosChange_sTime ON sthrEmplyPosChange(sTime);

-- Kept in the file, emptied by the database initialisation, never read or
-- written otherwise; its columns are the implementer's (a classification code
-- list).
CREATE TABLE sthrClassCode (
  iClassID INTEGER PRIMARY KEY,
  sClassCode TEXT COLLATE NOCASE,
  sClassName TEXT COLLATE NOCASE,
  sMemo TEXT COLLATE NOCASE
);

-- As sthrClassCode (an employee's classification).
CREATE TABLE sthrClassify (
  iClassifyID INTEGER PRIMARY KEY,
  iEmplyID INTEGER,
  sClassCode TEXT COLLATE NOCASE,
  sMemo TEXT COLLATE NOCASE
);

-- The data module's dataset ADOSetPunish names it; never opened, read or
-- written; its columns are the implementer's (a punishment record).
CREATE TABLE sthrPunish (
  iPunishID INTEGER PRIMARY KEY,
  iEmplyID INTEGER,
  sDept TEXT COLLATE NOCASE,
  sName TEXT COLLATE NOCASE,
  sContent TEXT COLLATE NOCASE,
  sReason TEXT COLLATE NOCASE,
  sPunishTime TEXT COLLATE NOCASE,
  sMemo TEXT COLLATE NOCASE
);

-- Seed rows of the application core (subsystem 1): the version row, the
-- counters, the resource tree, the system account with its group's rights, and
-- the catalogues of the general query and the simple find.

-- The database version row (type 28); db/to_8_6.sql sets 8.6 and the build of
-- the 8.0 variant sets 8.0.
INSERT INTO sthrmsBaseInfo (iBaseInfoID, iType, sName, fValue) VALUES (1, 28, '数据库版本', 8.6);

-- One counter row per counter type; iValue is the last id handed out. Counter
-- 9 (code-list rows) is set to the largest seeded id at the end of
-- db/seed/20_code_lists.sql. Counter 30 (payroll option rows) numbers rows of
-- the same table as counter 9, so it counts in its own range from 900000.

INSERT INTO sthrmsSerial (iTypeId, iValue) VALUES
  (1, 0),
  (3, 0),
  (4, 0),
  (5, 0),
  (6, 0),
  (7, 0),
  (8, 0),
  (9, 0),
  (10, 0),
  (11, 0),
  (12, 0),
  (13, 0),
  (14, 0),
  (15, 0),
  (16, 0),
  (17, 0),
  (18, 0),
  (19, 0),
  (21, 0),
  (30, 900000),
  (31, 0),
  (33, 0);

-- The resource tree. Codes have two digits per level; fStrPara1 is the form
-- name handed to the dispatcher (empty for a branch); node 1002 opens the
-- group rights whatever its form name; fIcon is an image number of the shared
-- image list; fURL is left empty (no page).
INSERT INTO tModule (fID, fName, fIcon, fStrPara1, fURL, fDLL, fType, fDownLoad, fVer, fFunction, fNumPara1, fNumPara2, fStrPara2) VALUES
  ('01', '人事管理', '4', '', '', '', 0, '', 0, '', 0, 0, ''),
  ('0101', '人员档案管理', '2', 'FrmHuman', '', '', 0, '', 0, '', 0, 0, ''),
  ('0102', '人员调动管理', '32', 'FmRedeploy', '', '', 0, '', 0, '', 0, 0, ''),
  ('0103', '奖惩管理', '45', 'FmRewPunMg', '', '', 0, '', 0, '', 0, 0, ''),
  ('0104', '考评管理', '27', 'FrmEvaluates', '', '', 0, '', 0, '', 0, 0, ''),
  ('0105', '培训管理', '33', 'FrmTrains', '', '', 0, '', 0, '', 0, 0, ''),
  ('0106', '部门组织机构管理', '32', 'FmDeptManage', '', '', 0, '', 0, '', 0, 0, ''),
  ('0107', '人事工作提醒', '6', 'FmHumanWork', '', '', 0, '', 0, '', 0, 0, ''),
  ('0108', '人员档案数据导入', '2', 'FmHumDataInport', '', '', 0, '', 0, '', 0, 0, ''),
  ('02', '工资管理', '4', '', '', '', 0, '', 0, '', 0, 0, ''),
  ('0201', '工资管理', '21', 'FrmSalaryManage', '', '', 0, '', 0, '', 0, 0, ''),
  ('0202', '工资账套维护', '21', 'FrmSuit', '', '', 0, '', 0, '', 0, 0, ''),
  ('0203', '员工账套设定', '21', 'FmSuitAgent', '', '', 0, '', 0, '', 0, 0, ''),
  ('0204', '计件工资管理', '58', 'FrmCountSalary', '', '', 0, '', 0, '', 0, 0, ''),
  ('0205', '计时工资管理', '58', 'FrmTimeSalary', '', '', 0, '', 0, '', 0, 0, ''),
  ('0206', '工资发放', '21', 'FmSalaryPayOut', '', '', 0, '', 0, '', 0, 0, ''),
  ('03', '社会保险', '4', '', '', '', 0, '', 0, '', 0, 0, ''),
  ('0301', '投保人管理', '2', 'FmInsManManage', '', '', 0, '', 0, '', 0, 0, ''),
  ('0302', '社保数据管理', '19', 'FmInsDataManage', '', '', 0, '', 0, '', 0, 0, ''),
  ('04', '行政事务', '4', '', '', '', 0, '', 0, '', 0, 0, ''),
  ('0401', '证照管理', '42', 'FmCertifManage', '', '', 0, '', 0, '', 0, 0, ''),
  ('0402', '物品领用管理', '5', 'FmResOutManage', '', '', 0, '', 0, '', 0, 0, ''),
  ('10', '系统管理', '4', '', '', '', 0, '', 0, '', 0, 0, ''),
  ('1001', '登录用户管理', '2', 'FmAccount', '', '', 0, '', 0, '', 0, 0, ''),
  ('1002', '用户组权限设定', '22', 'frmPower', '', '', 0, '', 0, '', 0, 0, ''),
  ('1003', '信息设置', '78', 'FrmOAInfoSet', '', '', 0, '', 0, '', 0, 0, ''),
  ('1004', '数据库工具', '5', 'FmBackup', '', '', 0, '', 0, '', 0, 0, ''),
  ('1005', '系统初始化', '5', 'FmSystemInit', '', '', 0, '', 0, '', 0, 0, '');

-- The system account "admin" (first row) in its group, with an empty password
-- stored as a libsodium Argon2id hash string (crypto_pwhash_str,
-- OPSLIMIT_INTERACTIVE, MEMLIMIT_INTERACTIVE).
INSERT INTO tLogin (uID, uGroup, uPassword, uDisable, uDate, uComputer, uIP, ubOnline, uMID) VALUES
  ('admin', '系统管理员', '$argon2id$v=19$m=65536,t=2,p=1$BE+MEIi6VrFMLVA6lajhig$hSdZGydfQJIsPt6FkZ8JEtIU+tHVMLMsPj6QMluQuvI', 0, '', '', '', 0, '');

-- The group's rights cover every node of the resource tree. Its per-operation
-- flags are set in db/to_8_6.sql, where the columns exist.
INSERT INTO tUserPower (uID, uRes) SELECT '系统管理员', fID FROM tModule ORDER BY fID;

-- The general query's subject 1 (the employee file) and its fields. Kinds: 1
-- text (Like, =, <>), 2 number, 7 date text compared quoted, 9 a list:
-- sub-kind 1 the month of a date text, 2 to 7 the distinct values of sTitle,
-- sTechTitle, sDept, sPost, sOfficeRank, sHireForm.
INSERT INTO sthrQuery (iQueryID, sQueryName) VALUES (1, '人员档案综合查询');
INSERT INTO sthrQueryField (iQueryID, iFieldId, iSortIndex, sDisplayName, sFieldName, sPreFix, iFieldType, iSubType, fFlag) VALUES
  (1, 1, 1, '员工姓名', 'sName', '', 1, 0, 0),
  (1, 2, 2, '员工编号', 'sEmplyNo', '', 1, 0, 0),
  (1, 3, 3, '性别', 'sSex', '', 1, 0, 0),
  (1, 4, 4, '学历', 'sEducate', '', 1, 0, 0),
  (1, 5, 5, '籍贯', 'sNative', '', 1, 0, 0),
  (1, 6, 6, '婚否', 'sMarried', '', 1, 0, 0),
  (1, 7, 7, '生日', 'sBirthDay', '', 7, 0, 0),
  (1, 8, 8, '生日月份', 'sBirthDay', '', 9, 1, 0),
  (1, 9, 9, '在职状况', 'sPost', '', 9, 5, 0),
  (1, 10, 10, '职务', 'sTitle', '', 9, 2, 0),
  (1, 11, 11, '行政级别', 'sOfficeRank', '', 9, 6, 0),
  (1, 12, 12, '部门', 'sDept', '', 9, 4, 0),
  (1, 13, 13, '职称', 'sTechTitle', '', 9, 3, 0),
  (1, 14, 14, '毕业学校', 'sCollege', '', 1, 0, 0),
  (1, 15, 15, '专业', 'sProfession', '', 1, 0, 0),
  (1, 16, 16, '电话', 'sPhone', '', 1, 0, 0),
  (1, 17, 17, '社保号', 'sInsuranceNo', '', 1, 0, 0),
  (1, 18, 18, '民族', 'sNation', '', 1, 0, 0),
  (1, 19, 19, '户口', 'sHuKou', '', 1, 0, 0),
  (1, 20, 20, '政治面貌', 'sPolity', '', 1, 0, 0),
  (1, 21, 21, '外语语种', 'sLanguage', '', 1, 0, 0),
  (1, 22, 22, '外语水平', 'sForeignLangLevel', '', 1, 0, 0),
  (1, 23, 23, '计算机水平', 'sComputerLevel', '', 1, 0, 0),
  (1, 24, 24, '特长', 'sSpecialSkill', '', 1, 0, 0),
  (1, 25, 25, '参加工作时间', 'sWorkTime', '', 7, 0, 0),
  (1, 26, 26, '工龄', 'iWorkAge', '', 2, 0, 0),
  (1, 27, 27, '入单位时间', 'sInTime', '', 7, 0, 0),
  (1, 28, 28, '离职时间', 'sOutTime', '', 7, 0, 0),
  (1, 29, 29, '本单位工龄', 'iWorkAgeInCorp', '', 2, 0, 0),
  (1, 30, 30, '签合同时间', 'sSignTime', '', 7, 0, 0),
  (1, 31, 31, '合同终止时间', 'sNoSignTime', '', 7, 0, 0),
  (1, 32, 32, '首次合同时间', 'sSignTimeFirst', '', 7, 0, 0),
  (1, 33, 33, '岗位技能等级', 'sServer1', '', 1, 0, 0),
  (1, 34, 34, '岗位技能分数', 'fTitleCount', '', 2, 0, 0),
  (1, 35, 35, '技能鉴定时间', 'sServer2', '', 7, 0, 0),
  (1, 36, 36, '岗位类别', 'sServer3', '', 1, 0, 0),
  (1, 37, 37, '岗位名称', 'sServer4', '', 1, 0, 0),
  (1, 38, 38, '用工形式', 'sHireForm', '', 9, 7, 0),
  (1, 39, 39, '工资等级', 'sSalaryRank', '', 1, 0, 0),
  (1, 40, 40, '电子邮件', 'sEmail', '', 1, 0, 0),
  (1, 41, 41, '通讯地址', 'sPostAddress', '', 1, 0, 0),
  (1, 42, 42, '邮政编码', 'sPostCode', '', 1, 0, 0),
  (1, 43, 43, '身份证号码', 'sIDCard', '', 1, 0, 0),
  (1, 44, 44, '银行名称', 'sBankName', '', 1, 0, 0),
  (1, 45, 45, '银行卡号', 'sBankNo', '', 1, 0, 0),
  (1, 46, 46, '备注', 'sMemo', '', 1, 0, 0);

-- The simple find's table catalogue (the employee file only, since its caller
-- lists employees) and its fields. Kinds: 1 number, 2 text, 3 other (date
-- texts, compared quoted with = and <>).
INSERT INTO sthrmsObjectInfo (iObjectID, sDisplayName, sObjectName) VALUES (1, '人员档案', 'sthrEmployee');
INSERT INTO sthrmsFieldInfo (iFieldID, iObjectID, sFieldName, sDisplayName, iFieldType) VALUES
  (1, 1, 'sName', '员工姓名', 2),
  (2, 1, 'sEmplyNo', '员工编号', 2),
  (3, 1, 'sSex', '性别', 2),
  (4, 1, 'sEducate', '学历', 2),
  (5, 1, 'sNative', '籍贯', 2),
  (6, 1, 'sMarried', '婚否', 2),
  (7, 1, 'sBirthDay', '生日', 3),
  (8, 1, 'sPost', '在职状况', 2),
  (9, 1, 'sTitle', '职务', 2),
  (10, 1, 'sOfficeRank', '行政级别', 2),
  (11, 1, 'sDept', '部门', 2),
  (12, 1, 'sTechTitle', '职称', 2),
  (13, 1, 'sCollege', '毕业学校', 2),
  (14, 1, 'sProfession', '专业', 2),
  (15, 1, 'sPhone', '电话', 2),
  (16, 1, 'sInsuranceNo', '社保号', 2),
  (17, 1, 'sNation', '民族', 2),
  (18, 1, 'sHuKou', '户口', 2),
  (19, 1, 'sPolity', '政治面貌', 2),
  (20, 1, 'sLanguage', '外语语种', 2),
  (21, 1, 'sForeignLangLevel', '外语水平', 2),
  (22, 1, 'sComputerLevel', '计算机水平', 2),
  (23, 1, 'sSpecialSkill', '特长', 2),
  (24, 1, 'sWorkTime', '参加工作时间', 3),
  (25, 1, 'iWorkAge', '工龄', 1),
  (26, 1, 'sInTime', '入单位时间', 3),
  (27, 1, 'sOutTime', '离职时间', 3),
  (28, 1, 'iWorkAgeInCorp', '本单位工龄', 1),
  (29, 1, 'sSignTime', '签合同时间', 3),
  (30, 1, 'sNoSignTime', '合同终止时间', 3),
  (31, 1, 'sSignTimeFirst', '首次合同时间', 3),
  (32, 1, 'sServer1', '岗位技能等级', 2),
  (33, 1, 'fTitleCount', '岗位技能分数', 1),
  (34, 1, 'sServer2', '技能鉴定时间', 3),
  (35, 1, 'sServer3', '岗位类别', 2),
  (36, 1, 'sServer4', '岗位名称', 2),
  (37, 1, 'sHireForm', '用工形式', 2),
  (38, 1, 'sSalaryRank', '工资等级', 2),
  (39, 1, 'sEmail', '电子邮件', 2),
  (40, 1, 'sPostAddress', '通讯地址', 2),
  (41, 1, 'sPostCode', '邮政编码', 2),
  (42, 1, 'sIDCard', '身份证号码', 2),
  (43, 1, 'sBankName', '银行名称', 2),
  (44, 1, 'sBankNo', '银行卡号', 2);

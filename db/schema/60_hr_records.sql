-- HR side records (subsystem 6): rewards and punishments, evaluations,
-- training, social insurance, certificates and article issue.

-- Rewards and punishments (ids from counter 5); iFlag 0 reward, 1 punishment;
-- iStateFlag 0 valid, 1 revoked.
CREATE TABLE sthrRewPun (
  iRecId INTEGER PRIMARY KEY,
  iEmplyId INTEGER,
  sDept TEXT COLLATE NOCASE,
  iFlag INTEGER,
  iStateFlag INTEGER,
  sName TEXT COLLATE NOCASE,
  sContent TEXT COLLATE NOCASE,
  sReason TEXT COLLATE NOCASE,
  sApprover TEXT COLLATE NOCASE,
  sApproveDept TEXT COLLATE NOCASE,
  sApproveTime TEXT COLLATE NOCASE,
  sEffectTime TEXT COLLATE NOCASE,
  sMemo TEXT COLLATE NOCASE,
  sCancelTime TEXT COLLATE NOCASE,
  sCancelReason TEXT COLLATE NOCASE,
  sOperator TEXT COLLATE NOCASE,
  sOperateTime TEXT COLLATE NOCASE
);
CREATE INDEX ix_sthrRewPun_iEmplyId ON sthrRewPun(iEmplyId);

-- Evaluations (ids from counter 10).
CREATE TABLE sthrEvaluate (
  iEvaluateID INTEGER PRIMARY KEY,
  iEmplyID INTEGER,
  sDept TEXT COLLATE NOCASE,
  iTopicID INTEGER,
  sEvaluateTopic TEXT COLLATE NOCASE,
  sEvaluateContent TEXT COLLATE NOCASE,
  sEvaluateResult TEXT COLLATE NOCASE,
  sEvaluateMan TEXT COLLATE NOCASE,
  sEvaluateTime TEXT COLLATE NOCASE,
  sMemo TEXT COLLATE NOCASE
);
CREATE INDEX ix_sthrEvaluate_iEmplyID ON sthrEvaluate(iEmplyID);

-- Training items (ids from counter 4). iMoney is the cost, a floating-point
-- number as the record editor keeps it, whatever its prefix.
CREATE TABLE sthrTrains (
  iTrainID INTEGER PRIMARY KEY,
  sTrainTitle TEXT COLLATE NOCASE,
  sTrainContent TEXT COLLATE NOCASE,
  sBeginDate TEXT COLLATE NOCASE,
  sEndDate TEXT COLLATE NOCASE,
  sTrainer TEXT COLLATE NOCASE,
  iMoney REAL,
  sResult TEXT COLLATE NOCASE
);

-- Training of employees; the pair iTrainID, iEmplyID identifies a row.
CREATE TABLE sthrEmplyTrain (
  iEmplyID INTEGER,
  iTrainID INTEGER,
  sDept TEXT COLLATE NOCASE,
  sTrainTitle TEXT COLLATE NOCASE,
  sTrainContent TEXT COLLATE NOCASE,
  sBeginDate TEXT COLLATE NOCASE,
  sEndDate TEXT COLLATE NOCASE,
  sTrainer TEXT COLLATE NOCASE,
  sResult TEXT COLLATE NOCASE,
  sPersonMemo TEXT COLLATE NOCASE,
  -- numbers the rows in the order they were written
  iEmplyTrainID INTEGER PRIMARY KEY
);
CREATE UNIQUE INDEX ux_sthrEmplyTrain_iTrainID_iEmplyID ON sthrEmplyTrain(iTrainID, iEmplyID);
CREATE INDEX ix_sthrEmplyTrain_iEmplyID ON sthrEmplyTrain(iEmplyID);

-- Insured persons, one row per employee.
CREATE TABLE hrInsManInfo (
  iEmplyID INTEGER PRIMARY KEY,
  sName TEXT COLLATE NOCASE,
  sEmNo TEXT COLLATE NOCASE,
  sDeptNo TEXT COLLATE NOCASE,
  sSex TEXT COLLATE NOCASE,
  sBirthDay TEXT COLLATE NOCASE,
  sIDCard TEXT COLLATE NOCASE,
  sHuKou TEXT COLLATE NOCASE,
  sInsuranceNo TEXT COLLATE NOCASE,
  iBaseMoney INTEGER,
  iInsYears INTEGER,
  sState TEXT COLLATE NOCASE,
  tmStartTime TEXT COLLATE NOCASE,
  tmEndTime TEXT COLLATE NOCASE,
  sMemo TEXT COLLATE NOCASE,
  iHouseBaseMoney INTEGER,
  fHouseRateCom REAL,
  fHouseRatePer REAL,
  fBasicEndowmentInsRateU REAL,
  fBasicEndowmentInsRateP REAL,
  fBasicHospInsRateU REAL,
  fBasicHospInsRateP REAL,
  fJoblessInsRateU REAL,
  fJoblessInsRateP REAL,
  fMaternityInsRateU REAL,
  fMaternityInsRateP REAL,
  fLabourInsRateU REAL,
  fLabourInsRateP REAL
);
CREATE INDEX ix_hrInsManInfo_sDeptNo ON hrInsManInfo(sDeptNo);

-- Commercial insurance items (code list 257); iFlag 99 an item of the person,
-- 0 a month's item.
CREATE TABLE hrBusInsItem (
  iEmplyID INTEGER,
  iBaseInfoID INTEGER,
  sBaseInfoName TEXT COLLATE NOCASE,
  fItemVal REAL,
  fItemRate REAL,
  iFlag INTEGER,
  iYear INTEGER,
  iMonth INTEGER
);
CREATE INDEX ix_hrBusInsItem_iEmplyID ON hrBusInsItem(iEmplyID);
CREATE INDEX ix_hrBusInsItem_iYear_iMonth ON hrBusInsItem(iYear, iMonth);

-- Monthly insurance dues, one row per employee, year and month (year 0 with
-- month 0: a template row).
CREATE TABLE hrSocInsItem (
  iEmplyID INTEGER,
  iYear INTEGER,
  iMonth INTEGER,
  fBasicEndowmentInsValU REAL,
  fBasicEndowmentInsValP REAL,
  fBasicHospInsValU REAL,
  fBasicHospInsValP REAL,
  fJoblessInsValU REAL,
  fJoblessInsValP REAL,
  fMaternityInsValU REAL,
  fMaternityInsValP REAL,
  fLabourInsValU REAL,
  fLabourInsValP REAL,
  fHousePayCom REAL,
  fHousePayPer REAL,
  fInsValSumU REAL,
  fInsValSumP REAL,
  fInsValSum REAL
);
CREATE UNIQUE INDEX ux_hrSocInsItem_iEmplyID_iYear_iMonth ON hrSocInsItem(iEmplyID, iYear, iMonth);
CREATE INDEX ix_hrSocInsItem_iYear_iMonth ON hrSocInsItem(iYear, iMonth);

-- Certificates (ids from counter 31); biImage the picture bytes.
CREATE TABLE hrCertif (
  iCertifID INTEGER PRIMARY KEY,
  iEmplyID INTEGER,
  sName TEXT COLLATE NOCASE,
  sDeptNo TEXT COLLATE NOCASE,
  sDept TEXT COLLATE NOCASE,
  sCertifName TEXT COLLATE NOCASE,
  sCertifExtra TEXT COLLATE NOCASE,
  sCertifNo TEXT COLLATE NOCASE,
  sCertifBrief TEXT COLLATE NOCASE,
  sObtainStyle TEXT COLLATE NOCASE,
  sLicenseDept TEXT COLLATE NOCASE,
  tmLicenseTime TEXT COLLATE NOCASE,
  tmLicenseEnd TEXT COLLATE NOCASE,
  iValidityPeriod INTEGER,
  sApproveDept TEXT COLLATE NOCASE,
  sApproveMan TEXT COLLATE NOCASE,
  bImageOk INTEGER,
  sImagePath TEXT COLLATE NOCASE,
  biImage BLOB,
  iFlag INTEGER,
  sReserve1 TEXT COLLATE NOCASE,
  sReserve2 TEXT COLLATE NOCASE,
  iReserve1 INTEGER,
  iReserve2 INTEGER
);
CREATE INDEX ix_hrCertif_sDeptNo ON hrCertif(sDeptNo);
CREATE INDEX ix_hrCertif_iEmplyID ON hrCertif(iEmplyID);

-- Article issue (ids from counter 33).
CREATE TABLE hrResOut (
  iResOutID INTEGER PRIMARY KEY,
  iEmplyID INTEGER,
  sEmplyName TEXT COLLATE NOCASE,
  sDeptNo TEXT COLLATE NOCASE,
  sDeptName TEXT COLLATE NOCASE,
  sResNo TEXT COLLATE NOCASE,
  sResName TEXT COLLATE NOCASE,
  iOutCount INTEGER,
  tmOutTime TEXT COLLATE NOCASE,
  tmBackTime TEXT COLLATE NOCASE,
  sResState TEXT COLLATE NOCASE,
  sHandleMan TEXT COLLATE NOCASE,
  iOutType INTEGER,
  sMemo TEXT COLLATE NOCASE
);
CREATE INDEX ix_hrResOut_sDeptNo ON hrResOut(sDeptNo);

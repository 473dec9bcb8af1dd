-- Wage sources, salary reports and payout (subsystem 4): payouts, the product
-- and work-procedure catalogues, piece-rate and time-wage records.

-- Salary payouts, one row per payout; no key and no id.
CREATE TABLE stSalaryPayOut (
  iEmplyID INTEGER,
  sEmployee TEXT COLLATE NOCASE,
  sBeginDt TEXT COLLATE NOCASE,
  sEndDt TEXT COLLATE NOCASE,
  sReceiver TEXT COLLATE NOCASE,
  iProxyFlag INTEGER,
  fTotal REAL,
  sRemark TEXT COLLATE NOCASE,
  sPayer TEXT COLLATE NOCASE,
  sOperator TEXT COLLATE NOCASE,
  dOperateDt TEXT COLLATE NOCASE
);
CREATE INDEX ix_stSalaryPayOut_iEmplyID ON stSalaryPayOut(iEmplyID);

-- Products (ids from counter 13).
CREATE TABLE stProduct (
  iProdID INTEGER PRIMARY KEY,
  sNo TEXT COLLATE NOCASE,
  sName TEXT COLLATE NOCASE,
  sType TEXT COLLATE NOCASE,
  sSort TEXT COLLATE NOCASE,
  fPrice REAL
);

-- Work procedures (ids from counter 14).
CREATE TABLE stWorkProcedure (
  iWorkProID INTEGER PRIMARY KEY,
  sWorkProNo TEXT COLLATE NOCASE,
  sName TEXT COLLATE NOCASE,
  sSort TEXT COLLATE NOCASE,
  fPrice REAL
);

-- Piece-rate records (ids from counter 12). The seven columns of the upgrade
-- step 8.6 (iGetmatrl, iWorkRub, iMatrlRub, iSecond, iSeqNo, iIFSec, fSecRate)
-- are added by db/to_8_6.sql.
CREATE TABLE stCountSalary (
  iCouSalaryID INTEGER PRIMARY KEY,
  iEmplyId INTEGER,
  sNo TEXT COLLATE NOCASE,
  sProductNo TEXT COLLATE NOCASE,
  sProductName TEXT COLLATE NOCASE,
  sProductType TEXT COLLATE NOCASE,
  sWorkProNo TEXT COLLATE NOCASE,
  sWorkName TEXT COLLATE NOCASE,
  sWorkSort TEXT COLLATE NOCASE,
  fPrice REAL,
  iAmount INTEGER,
  fSum REAL,
  sDate TEXT COLLATE NOCASE
);
CREATE INDEX ix_stCountSalary_iEmplyId_sDate ON stCountSalary(iEmplyId, sDate);
CREATE INDEX ix_stCountSalary_sDate ON stCountSalary(sDate);

-- Time-wage work types (ids from counter 16).
CREATE TABLE stTimeWorkType (
  iD INTEGER PRIMARY KEY,
  sWorkType TEXT COLLATE NOCASE,
  sUnit TEXT COLLATE NOCASE,
  fPrice REAL
);

-- Time-wage records (ids from counter 15).
CREATE TABLE sttimesalary (
  iTimeSalaryID INTEGER PRIMARY KEY,
  iEmplyId INTEGER,
  sNo TEXT COLLATE NOCASE,
  sWorkType TEXT COLLATE NOCASE,
  sUnit TEXT COLLATE NOCASE,
  fTime REAL,
  fPrice REAL,
  fTimeSalary REAL,
  sDate TEXT COLLATE NOCASE
);
CREATE INDEX ix_sttimesalary_iEmplyId_sDate ON sttimesalary(iEmplyId, sDate);
CREATE INDEX ix_sttimesalary_sDate ON sttimesalary(sDate);

-- Core tables: code lists, counters, per-user options (a first cut; the full
-- catalogue of tables follows).
CREATE TABLE sthrmsBaseInfo (
  iBaseInfoID INTEGER PRIMARY KEY,
  iType INTEGER,
  sName TEXT COLLATE NOCASE,
  fValue REAL,
  fPara1 REAL,
  fPara2 REAL,
  sPara1 TEXT COLLATE NOCASE,
  sPara2 TEXT COLLATE NOCASE
);
CREATE INDEX ix_sthrmsBaseInfo_type ON sthrmsBaseInfo(iType);

CREATE TABLE sthrmsSerial (
  iTypeId INTEGER PRIMARY KEY,
  iValue INTEGER
);

CREATE TABLE stIni (
  sUserId TEXT COLLATE NOCASE,
  iTypeID INTEGER,
  sparaName TEXT COLLATE NOCASE,
  sParaValue TEXT COLLATE NOCASE,
  ifFlag INTEGER
);

CREATE TABLE tUserPower (
  uGroup TEXT COLLATE NOCASE,
  uPower TEXT COLLATE NOCASE
);

CREATE TABLE stCountSalary (
  iCouSalaryID INTEGER PRIMARY KEY
);

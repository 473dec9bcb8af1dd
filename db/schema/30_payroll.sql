-- Payroll computation (subsystem 3): account sets, items, assignments, the
-- salary months (item lists and rows) and the export templates.

-- Account sets (ids from counter 6); iflag 1 live, 0 deleted.
CREATE TABLE stsysuit (
  iSuitNo INTEGER PRIMARY KEY,
  sSuitName TEXT COLLATE NOCASE,
  iflag INTEGER
);

-- Items of the sets (ids from counter 7); iflag 1 earning, 0 deduction.
CREATE TABLE stsySalaryItem (
  iSalaryItemNo INTEGER PRIMARY KEY,
  iSuitNo INTEGER,
  sSalaryItemName TEXT COLLATE NOCASE,
  fItemValue REAL,
  iflag INTEGER,
  sFormula TEXT COLLATE NOCASE,
  sFormulaText TEXT COLLATE NOCASE
);
CREATE INDEX ix_stsySalaryItem_iSuitNo ON stsySalaryItem(iSuitNo);

-- The account set of each employee, at most one row per employee.
CREATE TABLE stsyEmandSuit (
  iEmplyID INTEGER,
  iSuitNo INTEGER,
  fSalaryDegree REAL
);
CREATE UNIQUE INDEX ux_stsyEmandSuit_iEmplyID ON stsyEmandSuit(iEmplyID);
CREATE INDEX ix_stsyEmandSuit_iSuitNo ON stsyEmandSuit(iSuitNo);

-- The item list of a salary month (batch, set, month), ordered by
-- iSalaryItemNo; the k-th row names the item stored in fItem<k>.
CREATE TABLE stsyTitle (
  iBatchNo INTEGER,
  iSuitNo INTEGER,
  sSalaryDate TEXT COLLATE NOCASE,
  sItemsName TEXT COLLATE NOCASE,
  sFormula TEXT COLLATE NOCASE,
  iSalaryItemNo INTEGER
);
CREATE INDEX ix_stsyTitle_iBatchNo_iSuitNo_sSalaryDate_iSalaryItemNo ON stsyTitle(iBatchNo, iSuitNo, sSalaryDate, iSalaryItemNo);
CREATE INDEX ix_stsyTitle_sSalaryDate ON stsyTitle(sSalaryDate);

-- The salary rows, at most one per employee and month text; fTotal repeats the
-- last item (net pay).
CREATE TABLE stsySalaryDetail (
  iEmplyID INTEGER,
  sDate TEXT COLLATE NOCASE,
  iBatchNo INTEGER,
  iSuitNo INTEGER,
  fTotal REAL,
  fItem1 REAL,
  fItem2 REAL,
  fItem3 REAL,
  fItem4 REAL,
  fItem5 REAL,
  fItem6 REAL,
  fItem7 REAL,
  fItem8 REAL,
  fItem9 REAL,
  fItem10 REAL,
  fItem11 REAL,
  fItem12 REAL,
  fItem13 REAL,
  fItem14 REAL,
  fItem15 REAL,
  fItem16 REAL,
  fItem17 REAL,
  fItem18 REAL,
  fItem19 REAL,
  fItem20 REAL,
  fItem21 REAL,
  fItem22 REAL,
  fItem23 REAL,
  fItem24 REAL,
  fItem25 REAL,
  fItem26 REAL,
  fItem27 REAL,
  fItem28 REAL,
  fItem29 REAL,
  fItem30 REAL,
  fItem31 REAL,
  fItem32 REAL,
  fItem33 REAL,
  fItem34 REAL,
  fItem35 REAL,
  fItem36 REAL,
  fItem37 REAL,
  fItem38 REAL,
  fItem39 REAL,
  fItem40 REAL,
  fItem41 REAL,
  fItem42 REAL,
  fItem43 REAL,
  fItem44 REAL,
  fItem45 REAL,
  fItem46 REAL,
  fItem47 REAL,
  fItem48 REAL,
  fItem49 REAL,
  fItem50 REAL
);
CREATE UNIQUE INDEX ux_stsySalaryDetail_sDate_iBatchNo_iSuitNo_iEmplyID ON stsySalaryDetail(sDate, iBatchNo, iSuitNo, iEmplyID);
CREATE INDEX ix_stsySalaryDetail_iEmplyID_sDate ON stsySalaryDetail(iEmplyID, sDate);

-- Text export templates (ids from counter 11).
CREATE TABLE stSalaryFormat (
  iFormatExportID INTEGER PRIMARY KEY,
  sModelName TEXT COLLATE NOCASE,
  sModelContent TEXT COLLATE NOCASE
);

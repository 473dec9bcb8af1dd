-- Application core (subsystem 1): code lists and small settings, counters,
-- per-user options, the resource tree, accounts and rights, messages, common
-- tasks, the catalogues of the searches and the saved query conditions.
-- Column types follow the name prefix: i, b INTEGER; f REAL; s, d, tm TEXT;
-- g, bi BLOB; every text column NOCASE.

-- Code lists and small settings, one row per entry, grouped by iType.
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

-- Id counters, one row per counter type.
CREATE TABLE sthrmsSerial (
  iTypeId INTEGER PRIMARY KEY,
  iValue INTEGER
);

-- Per-user option flags; key sUserId + sParaValue, not unique (a key stored
-- twice answers from the last row read). iIniID numbers the rows in the order
-- they were written, which is the order the option lists show.
CREATE TABLE stIni (
  sUserId TEXT COLLATE NOCASE,
  iTypeID INTEGER,
  sparaName TEXT COLLATE NOCASE,
  sParaValue TEXT COLLATE NOCASE,
  ifFlag INTEGER,
  iIniID INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX ix_stIni_user_key ON stIni(sUserId, sParaValue);

-- The resource tree; every column begins with f whatever its type.
CREATE TABLE tModule (
  fID TEXT COLLATE NOCASE PRIMARY KEY,
  fName TEXT COLLATE NOCASE,
  fIcon TEXT COLLATE NOCASE,
  fStrPara1 TEXT COLLATE NOCASE,
  fURL TEXT COLLATE NOCASE,
  fDLL TEXT COLLATE NOCASE,
  fType REAL,
  fDownLoad TEXT COLLATE NOCASE,
  fVer REAL,
  fFunction TEXT COLLATE NOCASE,
  fNumPara1 REAL,
  fNumPara2 REAL,
  fStrPara2 TEXT COLLATE NOCASE
);

-- Accounts; uID unique. uPassword holds a libsodium Argon2id hash string.
CREATE TABLE tLogin (
  uID TEXT COLLATE NOCASE PRIMARY KEY,
  uGroup TEXT COLLATE NOCASE,
  uPassword TEXT COLLATE NOCASE,
  uDisable INTEGER,
  uDate TEXT COLLATE NOCASE,
  uComputer TEXT COLLATE NOCASE,
  uIP TEXT COLLATE NOCASE,
  ubOnline INTEGER,
  uMID TEXT COLLATE NOCASE
);

-- Rights of a group, one row per granted resource code; key uID + uRes, not
-- declared. The seven flag columns (iNew .. iReserve2) come with the upgrade
-- step 8.5 (db/to_8_6.sql), so they are not created here.
CREATE TABLE tUserPower (
  uID TEXT COLLATE NOCASE,
  uRes TEXT COLLATE NOCASE
);
CREATE INDEX ix_tUserPower_group_res ON tUserPower(uID, uRes);

-- Internal messages, one row per message and recipient; iID is the largest id
-- plus one.
CREATE TABLE stshMessages (
  iID INTEGER PRIMARY KEY,
  sSender TEXT COLLATE NOCASE,
  sReceiver TEXT COLLATE NOCASE,
  sMemo TEXT COLLATE NOCASE,
  dTime TEXT COLLATE NOCASE,
  bIsViewed INTEGER
);
CREATE INDEX ix_stshMessages_receiver ON stshMessages(sReceiver, bIsViewed);

-- Common tasks of each user; a row is sUID + sNode + iRunMode. iTaskNo keeps
-- the order in which the user added them.
CREATE TABLE stshTask (
  sUID TEXT COLLATE NOCASE,
  sNode TEXT COLLATE NOCASE,
  iRunMode INTEGER,
  sCaption TEXT COLLATE NOCASE,
  iIcon INTEGER,
  bIsFixed INTEGER,
  sParam1 TEXT COLLATE NOCASE,
  sparam2 TEXT COLLATE NOCASE,
  iParam1 INTEGER,
  iParam2 INTEGER,
  iTaskNo INTEGER
);
CREATE INDEX ix_stshTask_user ON stshTask(sUID, sNode, iRunMode);

-- Catalogue of the general query (seed rows).
CREATE TABLE sthrQuery (
  iQueryID INTEGER PRIMARY KEY,
  sQueryName TEXT COLLATE NOCASE
);

CREATE TABLE sthrQueryField (
  iQueryID INTEGER,
  iFieldId INTEGER,
  iSortIndex INTEGER,
  sDisplayName TEXT COLLATE NOCASE,
  sFieldName TEXT COLLATE NOCASE,
  sPreFix TEXT COLLATE NOCASE,
  iFieldType INTEGER,
  iSubType INTEGER,
  fFlag REAL,
  PRIMARY KEY (iQueryID, iFieldId)
);

-- Saved query conditions; the id comes from the database's automatic
-- numbering.
CREATE TABLE sthrQueryCustomMaster (
  iRecId INTEGER PRIMARY KEY AUTOINCREMENT,
  sName TEXT COLLATE NOCASE,
  sOwner TEXT COLLATE NOCASE,
  iQueryId INTEGER,
  sOperator TEXT COLLATE NOCASE,
  dOperateDt TEXT COLLATE NOCASE
);
CREATE INDEX ix_sthrQueryCustomMaster_owner ON sthrQueryCustomMaster(sOwner, sName);

CREATE TABLE sthrQueryCustomDetail (
  iMasterId INTEGER,
  iSortIndex INTEGER,
  sOwner TEXT COLLATE NOCASE,
  sItem00 TEXT COLLATE NOCASE,
  sItem01 TEXT COLLATE NOCASE,
  sItem02 TEXT COLLATE NOCASE,
  sItem03 TEXT COLLATE NOCASE,
  sItem04 TEXT COLLATE NOCASE,
  sItem05 TEXT COLLATE NOCASE,
  sItem06 TEXT COLLATE NOCASE,
  sItem07 TEXT COLLATE NOCASE,
  iFieldId INTEGER,
  sOperator TEXT COLLATE NOCASE,
  dOperateDt TEXT COLLATE NOCASE
);
CREATE INDEX ix_sthrQueryCustomDetail_master ON sthrQueryCustomDetail(iMasterId, iSortIndex);

-- Catalogue of the simple combined find (seed rows).
CREATE TABLE sthrmsObjectInfo (
  iObjectID INTEGER PRIMARY KEY,
  sDisplayName TEXT COLLATE NOCASE,
  sObjectName TEXT COLLATE NOCASE
);

CREATE TABLE sthrmsFieldInfo (
  iFieldID INTEGER PRIMARY KEY,
  iObjectID INTEGER,
  sFieldName TEXT COLLATE NOCASE,
  sDisplayName TEXT COLLATE NOCASE,
  iFieldType INTEGER
);
CREATE INDEX ix_sthrmsFieldInfo_object ON sthrmsFieldInfo(iObjectID);

-- Application core (subsystem 1): code lists and small settings, counters,
-- per-user options, the resource tree, accounts and rights, messages, common
-- tasks, the catalogues of the searches and the saved query conditions.
-- Column types follow the name prefix (shared/design/platform.md): i, b
-- INTEGER; f REAL; s, d, tm TEXT; g, bi BLOB; every text column NOCASE.

-- Part 1.122 (with Parts 1.101, 2.110, 3.118, 3.119, 3.121): code lists and
-- small settings, one row per entry, grouped by iType.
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

-- Part 1.102: id counters, one row per counter type.
CREATE TABLE sthrmsSerial (
  iTypeId INTEGER PRIMARY KEY,
  iValue INTEGER
);

-- Part 1.102 (and 3.119): per-user option flags; key sUserId + sParaValue,
-- not unique (a key stored twice answers from the last row read).
CREATE TABLE stIni (
  sUserId TEXT COLLATE NOCASE,
  iTypeID INTEGER,
  sparaName TEXT COLLATE NOCASE,
  sParaValue TEXT COLLATE NOCASE,
  ifFlag INTEGER
);
CREATE INDEX ix_stIni_user_key ON stIni(sUserId, sParaValue);

-- Part 1.114: the resource tree; every column begins with f whatever its type.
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

-- Parts 1.112, 1.103, 1.104: accounts; uID unique. uPassword holds a
-- libsodium Argon2id hash string (platform.md, Passwords).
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

-- Part 1.113: rights of a group, one row per granted resource code; key
-- uID + uRes, not declared. The seven flag columns (iNew .. iReserve2) come
-- with the upgrade step 8.5 (db/to_8_6.sql), so they are not created here.
CREATE TABLE tUserPower (
  uID TEXT COLLATE NOCASE,
  uRes TEXT COLLATE NOCASE
);
CREATE INDEX ix_tUserPower_group_res ON tUserPower(uID, uRes);

-- Part 1.106: internal messages, one row per message and recipient;
-- iID is the largest id plus one.
CREATE TABLE stshMessages (
  iID INTEGER PRIMARY KEY,
  sSender TEXT COLLATE NOCASE,
  sReceiver TEXT COLLATE NOCASE,
  sMemo TEXT COLLATE NOCASE,
  dTime TEXT COLLATE NOCASE,
  bIsViewed INTEGER
);
CREATE INDEX ix_stshMessages_receiver ON stshMessages(sReceiver, bIsViewed);

-- Part 1.108: common tasks of each user; a row is sUID + sNode + iRunMode.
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
  iParam2 INTEGER
);
CREATE INDEX ix_stshTask_user ON stshTask(sUID, sNode, iRunMode);

-- Part 1.126: catalogue of the general query (seed rows).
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

-- Part 1.126: saved query conditions; the id comes from the database's
-- automatic numbering.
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

-- Part 1.127: catalogue of the simple combined find (seed rows).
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

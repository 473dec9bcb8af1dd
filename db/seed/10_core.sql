INSERT INTO sthrmsBaseInfo (iBaseInfoID, iType, sName, fValue) VALUES (1, 28, '数据库版本', 8.6);
INSERT INTO sthrmsSerial (iTypeId, iValue) VALUES (1, 0), (3, 0), (4, 0), (5, 0), (6, 0), (7, 0), (8, 0),
  (9, 100), (10, 0), (11, 0), (12, 0), (13, 0), (14, 0), (15, 0), (16, 0), (17, 0), (18, 0), (19, 0),
  (21, 0), (30, 0), (31, 0), (33, 0);

-- Columns that the start-up upgrade steps add to older databases; a new
-- database has them from the start.
ALTER TABLE tUserPower ADD iNew INT;
ALTER TABLE tUserPower ADD iEdit INT;
ALTER TABLE tUserPower ADD iDelete INT;
ALTER TABLE tUserPower ADD iExport INT;
ALTER TABLE tUserPower ADD iPrint INT;
ALTER TABLE tUserPower ADD iReserve1 INT;
ALTER TABLE tUserPower ADD iReserve2 INT;
ALTER TABLE stCountSalary ADD iGetmatrl INT;
ALTER TABLE stCountSalary ADD iWorkRub INT;
ALTER TABLE stCountSalary ADD iMatrlRub INT;
ALTER TABLE stCountSalary ADD iSecond INT;
ALTER TABLE stCountSalary ADD iSeqNo INT;
ALTER TABLE stCountSalary ADD iIFSec INT;
ALTER TABLE stCountSalary ADD fSecRate FLOAT;
-- The system account's group holds every per-operation flag on (1 = allowed):
-- add, edit, delete, export and print on every granted node.
UPDATE tUserPower SET iNew=1, iEdit=1, iDelete=1, iExport=1, iPrint=1 WHERE uID='系统管理员';
UPDATE sthrmsBaseInfo SET fValue=8.6 WHERE iType=28;

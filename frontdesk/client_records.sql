-- The customer-service records that the console's member tabs read: points
-- redemptions and complaints and visits. The customer service screens
-- write them; until those are here the tables are made with the columns
-- the console reads (kept if they already stand). The locker hires, once
-- made here too, are customer service's own table now.

-- version: 1

CREATE TABLE IF NOT EXISTS Cs_JiFenProductLog (
  OpLsh {IDENTITY},
  CardCode {TEXT},
  OperateMode {TEXT},
  ItemCode {TEXT},
  ItemName {TEXT},
  Number {DECIMAL} DEFAULT 0,
  Price {MONEY} DEFAULT 0,
  GiveMoney {MONEY} DEFAULT 0,
  JiFen {DECIMAL} DEFAULT 0,
  Operator {TEXT},
  CreateDate {TEXT},
  isAudit {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n'
);
CREATE INDEX IF NOT EXISTS Cs_JiFenProductLog_Card ON Cs_JiFenProductLog (CardCode, CreateDate);

CREATE TABLE IF NOT EXISTS Cs_ClientPlaintVisiter (
  OpLsh {IDENTITY},
  CardCode {TEXT},
  CpTypeID {TEXT},
  isAudit {TEXT} DEFAULT 'n',
  Title {TEXT},
  CreateDate {TEXT},
  Operator {TEXT},
  isBackup {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n'
);
CREATE INDEX IF NOT EXISTS Cs_ClientPlaintVisiter_Card ON Cs_ClientPlaintVisiter (CardCode, CreateDate);

-- The customer-service records that the console's member tabs read: points
-- redemptions. The customer service screens write them; until those are
-- here the table is made with the columns the console reads (kept if it
-- already stands). The locker hires and the complaints and visits, once
-- made here too, are customer service's own tables now (the complaints on
-- the head office).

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

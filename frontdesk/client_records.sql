-- The customer-service records that the console's member tabs read: points
-- redemptions. The customer service screens write them; until those are
-- here the table is made with the columns the console reads (kept if it
-- already stands). The locker hires and the complaints and visits, once
-- made here too, are customer service's own tables now (the complaints on
-- the head office, below).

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

-- version: 2

-- Complaints and return visits are customer service's, on the head office
-- (every store of a group sees them). The copy this script kept on the
-- store, keyed by number, is set aside under another name; customer
-- service moves its rows into the head office's table the first time the
-- program reaches both databases, and drops it.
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
DROP INDEX IF EXISTS Cs_ClientPlaintVisiter_Card;
ALTER TABLE Cs_ClientPlaintVisiter RENAME TO Cs_ClientPlaintVisiterMoved;

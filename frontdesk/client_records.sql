-- The customer-service records that the console's member tabs read. The
-- customer service screens write them; the locker hires, the points
-- redemptions and the complaints and visits are customer service's own
-- tables now (the redemptions and the complaints on the head office, the
-- complaints' copy here set aside below). A store made before keeps the
-- redemptions table this script made; customer service takes it over.

-- version: 1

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

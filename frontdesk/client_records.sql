-- The customer-service records that the console's member tabs read:
-- complaints and visits. The customer service screens write them; until
-- those are here the table is made with the columns the console reads
-- (kept if it already stands). The locker hires and the points
-- redemptions, once made here too, are customer service's own tables now
-- (the redemptions on the head office).

-- version: 1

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

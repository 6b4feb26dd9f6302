-- Customer service on the head-office database: complaints and return
-- visits, which every store of a group sees. One row an entry, keyed by
-- the store, "yyMMdd" and "HHmmsszzz" of its creation. CpTypeID "投诉" or
-- "回访"; isAudit 'n' open, 'y' handled; Content is rich text (HTML).

-- version: 1

CREATE TABLE Cs_ClientPlaintVisiter (
  OpLsh {TEXT} PRIMARY KEY,
  CpTypeID {TEXT},
  CardFaceID {TEXT},
  CardCode {TEXT},
  CardGroupID {TEXT},
  ClientName {TEXT},
  Phone {TEXT},
  WaiterCode {TEXT},
  WaiterName {TEXT},
  Title {TEXT},
  Content {TEXT},
  isAudit {TEXT} DEFAULT 'n',
  Auditor {TEXT},
  AuditDate {TEXT},
  Memo {TEXT},
  Operator {TEXT},
  CreateDate {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX Cs_ClientPlaintVisiter_Open ON Cs_ClientPlaintVisiter (isAudit, CreateDate);
CREATE INDEX Cs_ClientPlaintVisiter_Created ON Cs_ClientPlaintVisiter (CreateDate);
CREATE INDEX Cs_ClientPlaintVisiter_Card ON Cs_ClientPlaintVisiter (CardCode, CreateDate);

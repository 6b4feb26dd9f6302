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

-- version: 2

-- Points redemptions: one row per exchange of points for a gift or for
-- cash, keyed as the complaints are. OperateMode "兑换礼品" or "兑换现金";
-- isAudit 'y' once saved (final). The front desk's console made the table
-- on the store with a numbered key and the columns it reads; where that
-- one stands in this database it is rebuilt here with its rows kept (a
-- separate store's copy is moved here by the program).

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
CREATE TABLE Cs_JiFenProductLogFull (
  OpLsh {TEXT} PRIMARY KEY,
  CardCode {TEXT},
  CardFaceID {TEXT},
  CardGroupID {TEXT},
  ClientName {TEXT},
  OperateMode {TEXT},
  GiveMoney {MONEY} DEFAULT 0,
  ItemCode {TEXT},
  ItemName {TEXT},
  ItemTypeFlg {TEXT},
  WarehouseID {TEXT},
  Number {MONEY} DEFAULT 0,
  Price {MONEY} DEFAULT 0,
  OldJiFen {MONEY} DEFAULT 0,
  JiFen {MONEY} DEFAULT 0,
  NowJiFen {MONEY} DEFAULT 0,
  OldCardMoney {MONEY} DEFAULT 0,
  CreateDate {TEXT},
  Operator {TEXT},
  isAudit {TEXT} DEFAULT 'n',
  AuditDate {TEXT},
  Auditor {TEXT},
  HotelID {TEXT},
  FkHotelID {TEXT},
  Memo {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
INSERT INTO Cs_JiFenProductLogFull (OpLsh, CardCode, CardFaceID, CardGroupID, ClientName, OperateMode, GiveMoney,
  ItemCode, ItemName, ItemTypeFlg, WarehouseID, Number, Price, OldJiFen, JiFen, NowJiFen, OldCardMoney, CreateDate,
  Operator, isAudit, AuditDate, Auditor, HotelID, FkHotelID, Memo, isTransfer, isBackup)
SELECT CAST(OpLsh AS TEXT), CardCode, CardCode, 'MemberCard', '', OperateMode, COALESCE(GiveMoney, 0), ItemCode,
  ItemName, '', '', COALESCE(Number, 0), COALESCE(Price, 0), 0, COALESCE(JiFen, 0), 0, 0, CreateDate, Operator,
  COALESCE(isAudit, 'n'), '', '', '', '', '', COALESCE(isTransfer, 'n'), COALESCE(isBackup, 'n')
FROM Cs_JiFenProductLog;
DROP TABLE Cs_JiFenProductLog;
ALTER TABLE Cs_JiFenProductLogFull RENAME TO Cs_JiFenProductLog;
CREATE INDEX Cs_JiFenProductLog_Date ON Cs_JiFenProductLog (CreateDate);
CREATE INDEX Cs_JiFenProductLog_Card ON Cs_JiFenProductLog (CardCode, CreateDate);

-- version: 3

-- A customer's history read by its key and dates: the card's value log,
-- and the cards whose holders this card brought in.
CREATE INDEX IF NOT EXISTS HY_CardValueOpLog_CardDate ON HY_CardValueOpLog (CardCode, CreateDate);
CREATE INDEX IF NOT EXISTS HY_Member_GdCardNo ON HY_Member (GdCardNo);

-- version: 4

-- Today's reminders read the member cards by birthday (month, then day),
-- by balance of a kind, by last visit, by end and by points, each time the
-- main window is activated.
CREATE INDEX IF NOT EXISTS HY_Member_BirthMonth ON HY_Member (SUBSTR(Birthday, 6, 2), SUBSTR(Birthday, 9, 2));
CREATE INDEX IF NOT EXISTS HY_Member_KindBalance ON HY_Member (CardGroupID, MoneyOrTimes);
CREATE INDEX IF NOT EXISTS HY_Member_LastVisit ON HY_Member (PrvRealDate);
CREATE INDEX IF NOT EXISTS HY_Member_EndDate ON HY_Member (EndDate);
CREATE INDEX IF NOT EXISTS HY_Member_Points ON HY_Member (NowJiFen);

-- version: 5

-- No index on a card's balance or points: the card balance rebuild
-- rewrites those columns of every card whose cached values are wrong, and
-- an index on either would have to change for each of them (the card's
-- other indexes need not, when the new row fits beside the old). The
-- reminders read the low balances among the stored-value cards by their
-- kind's index and the points over the cards in one pass.
DROP INDEX IF EXISTS HY_Member_KindBalance;
DROP INDEX IF EXISTS HY_Member_Points;

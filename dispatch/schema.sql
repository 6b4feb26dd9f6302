-- Technician dispatch: the technician queues (SN_WaiterGroup), the live
-- rotation queue with one row per hung plate (SN_WaiterGroupOrder) and the
-- shift roster of each queue (SN_WaiterGroupBanCi). SvrStatus codes:
-- 0 idle, 1 serving in turn, 2 on leave, 3 requested by name, 4 reserved,
-- 5 day off, 6 called, 55 locked, 66 stopped, 77 circled, 88 busy,
-- 99 kept plate, 118 called reservation.

-- version: 1

CREATE TABLE SN_WaiterGroup (
  WaiterGroupID {TEXT} PRIMARY KEY,
  WaiterGroupName {TEXT},
  GroupOrder {INT} DEFAULT 0,
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

CREATE TABLE SN_WaiterGroupOrder (
  WaiterGroupID {TEXT} NOT NULL,
  WaiterCode {TEXT} NOT NULL,
  waiterName {TEXT},
  Sex {TEXT},
  SvrStatus {INT} DEFAULT 0,
  SvrShift {TEXT},
  OldSvrShift {TEXT},
  SvrTime {TEXT},
  SvrRoomID {TEXT},
  SvrHandID {TEXT},
  Memo {TEXT},
  WaiterMemo {TEXT},
  SvrOrder {INT} DEFAULT 0,
  OldSvrOrder {INT} DEFAULT 0,
  MvSvrOrder {INT} DEFAULT 0,
  SvrDate {TEXT},
  isLuoPai {TEXT} DEFAULT 'n',
  PRIMARY KEY (WaiterGroupID, WaiterCode)
);
CREATE INDEX SN_WaiterGroupOrder_Waiter ON SN_WaiterGroupOrder (WaiterCode);

CREATE TABLE SN_WaiterGroupBanCi (
  WaiterGroupID {TEXT} NOT NULL,
  WaiterCode {TEXT} NOT NULL,
  WaiterBanCiID {TEXT},
  SvrStatus {INT} DEFAULT 0,
  SvrShift {TEXT},
  SvrTime {TEXT},
  SvrRoomID {TEXT},
  SvrHandID {TEXT},
  Memo {TEXT},
  WaiterMemo {TEXT}
);
CREATE INDEX SN_WaiterGroupBanCi_Group ON SN_WaiterGroupBanCi (WaiterGroupID, WaiterCode);

-- version: 2

-- Technician rest rooms; the key is the creation time as yyyyMMddHHmmss.
CREATE TABLE SN_WaiterRoom (
  WaiterRoomID {TEXT} PRIMARY KEY,
  WaiterRoomName {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

-- Which printer of a computer prints the dispatch slips of a rest room.
-- Rows of room 'SYSTEMZF' hold the computer's clock-room printer.
CREATE TABLE SN_WaiterRoomPrn (
  RowID {IDENTITY},
  CurMachine {TEXT},
  WaiterRoomID {TEXT},
  PrnName {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX SN_WaiterRoomPrn_Machine ON SN_WaiterRoomPrn (CurMachine, WaiterRoomID);

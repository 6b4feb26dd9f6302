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

-- Technician rest rooms; the key is a new GUID, made when the room is added.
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

-- version: 3

-- Overtime and replication markers of the live plates.
ALTER TABLE SN_WaiterGroupOrder ADD COLUMN isAddWork {TEXT} DEFAULT 'n';
ALTER TABLE SN_WaiterGroupOrder ADD COLUMN isTransfer {TEXT} DEFAULT 'n';
CREATE INDEX SN_WaiterGroupOrder_Order ON SN_WaiterGroupOrder (WaiterGroupID, SvrOrder);

-- The roster row of a technician in a queue: who he is, where his plate
-- stood when the shift was dropped (SvrOrder, the hanging order next time),
-- and whether that plate is dropped or an overtime plate.
ALTER TABLE SN_WaiterGroupBanCi ADD COLUMN WaiterName {TEXT};
ALTER TABLE SN_WaiterGroupBanCi ADD COLUMN Sex {TEXT};
ALTER TABLE SN_WaiterGroupBanCi ADD COLUMN SvrOrder {INT} DEFAULT 0;
ALTER TABLE SN_WaiterGroupBanCi ADD COLUMN OldSvrOrder {INT} DEFAULT 0;
ALTER TABLE SN_WaiterGroupBanCi ADD COLUMN SvrDate {TEXT};
ALTER TABLE SN_WaiterGroupBanCi ADD COLUMN ShiftTimes {INT} DEFAULT 0;
ALTER TABLE SN_WaiterGroupBanCi ADD COLUMN isLuoPai {TEXT} DEFAULT 'n';
ALTER TABLE SN_WaiterGroupBanCi ADD COLUMN isAddWork {TEXT} DEFAULT 'n';
ALTER TABLE SN_WaiterGroupBanCi ADD COLUMN isTransfer {TEXT} DEFAULT 'n';
-- A technician stands at most once in the roster of a queue.
CREATE UNIQUE INDEX SN_WaiterGroupBanCi_Waiter ON SN_WaiterGroupBanCi (WaiterGroupID, WaiterCode);

-- Level commission switch of the dispatch settings row.
ALTER TABLE SN_config ADD COLUMN isWaiterLevelTc {TEXT} DEFAULT 'n';

-- Bookings of technicians (OrderTypeID 'JS'), places ('CD') and coaches
-- ('JL'). Status: '0' booked, '3' locked (lock time reached), '1' effective,
-- '2' cancelled. ShiftTypeID of a technician booking: 'CN' inside, 'CW'
-- outside, 'CZ' as a called service. LockSvrDate/LockSvrTime: the moment
-- from which the booking holds its technician or place.
CREATE TABLE Cs_ClientOrderLog (
  OpLsh {IDENTITY},
  OrderTypeID {TEXT},
  Status {TEXT} DEFAULT '0',
  ShiftTypeID {TEXT},
  WaiterAreaCode {TEXT},
  WaiterAreaName {TEXT},
  MulWaiterCode {TEXT},
  MulPersonNumber {INT} DEFAULT 0,
  OrderDate {TEXT},
  OrderTime {TEXT},
  LockSvrDate {TEXT},
  LockSvrTime {TEXT},
  StartDateTime {TEXT},
  EndDateTime {TEXT},
  ClientName {TEXT},
  Phone {TEXT},
  Memo {TEXT},
  DutyCode {TEXT},
  DutyName {TEXT},
  CardCode {TEXT},
  CardFaceID {TEXT},
  CardGroupID {TEXT},
  Operator {TEXT},
  CreateDate {TEXT},
  PlanTitle {TEXT},
  PlanMemo {TEXT},
  EnevtType {INT} DEFAULT 0,
  ParentID {INT} DEFAULT 0,
  Options {INT} DEFAULT 0,
  LabelColor {INT} DEFAULT 0,
  isBackup {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n'
);
CREATE INDEX Cs_ClientOrderLog_Waiter ON Cs_ClientOrderLog (OrderTypeID, Status, WaiterAreaCode);
CREATE INDEX Cs_ClientOrderLog_Lock ON Cs_ClientOrderLog (LockSvrDate, LockSvrTime);

-- version: 4

-- Technician levels. The key is a new GUID.
CREATE TABLE SN_WaiterLevel (
  RowID {IDENTITY},
  WaiterLevelID {TEXT} NOT NULL UNIQUE,
  WaiterLevelName {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

-- The money a technician of a level earns on top of the item's commission,
-- per service item (ItemCode = CY_DishDetail.DishSN) and kind of service
-- (SvrShiftID: LzTp, CnLp, CwLp, DZ, CZ, LzTpJz, CnLpJz, CwLpJz, DzJz, CzJz).
CREATE TABLE SN_WaiterLevelTcDetail (
  ShowOrder {IDENTITY},
  WaiterLevelID {TEXT} NOT NULL,
  ItemCode {TEXT} NOT NULL,
  ItemTypeFlg {TEXT} DEFAULT 'NOR',
  SvrShiftID {TEXT} NOT NULL,
  SvrShiftName {TEXT},
  LevelMoney {MONEY} DEFAULT 0,
  isTransfer {TEXT} DEFAULT 'n'
);
CREATE UNIQUE INDEX SN_WaiterLevelTcDetail_Key ON SN_WaiterLevelTcDetail (WaiterLevelID, ItemCode, SvrShiftID);

-- The service items each technician serves.
CREATE TABLE SN_WaiterItem (
  WaiterCode {TEXT} NOT NULL,
  ItemID {TEXT} NOT NULL,
  ItemName {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n',
  PRIMARY KEY (WaiterCode, ItemID)
);
CREATE INDEX SN_WaiterItem_Item ON SN_WaiterItem (ItemID);

-- Service-start notices: written from outside the programs, one per
-- dispatched service; the clock room measures how long the technician took
-- to start (DelayTimeMuch) and closes them (OldShift 'NO' -> 'YES') once
-- he has started (Status 'y' by card, 'c'). Status '1' or 'n': waiting.
CREATE TABLE SN_WaiterShiftControl (
  ShowOrder {IDENTITY},
  WaiterCode {TEXT},
  DishName {TEXT},
  RoomDetailSN {TEXT},
  NowShift {TEXT},
  OldShift {TEXT} DEFAULT 'NO',
  Status {TEXT},
  WaiterPzTime {TEXT},
  BuyDishTime {TEXT},
  SvrStartTime {TEXT},
  DelayTimeMuch {DECIMAL} DEFAULT 0,
  isZFAudio {TEXT} DEFAULT 'n',
  isZFInform {TEXT} DEFAULT 'n',
  isZFPrint {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n'
);
CREATE INDEX SN_WaiterShiftControl_Open ON SN_WaiterShiftControl (OldShift);
CREATE INDEX SN_WaiterShiftControl_Waiter ON SN_WaiterShiftControl (WaiterCode, Status);

-- version: 5

-- Card-swipe hang and drop of plates: one row per card hang, open
-- (Status 'n') until the technician's card drop or a drop on the board
-- closes it ('y'). OpLsh is the row's own key, so that a drop closes
-- exactly the row it found.
CREATE TABLE KQ_WaiterGpLpLog (
  OpLsh {IDENTITY},
  WaiterCode {TEXT},
  WaiterName {TEXT},
  StartDate {TEXT},
  StartTime {TEXT},
  PosName {TEXT},
  EndDate {TEXT},
  EndTime {TEXT},
  Status {TEXT} DEFAULT 'n',
  Operator {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  Memo {TEXT}
);
CREATE INDEX KQ_WaiterGpLpLog_Waiter ON KQ_WaiterGpLpLog (WaiterCode, Status);

-- version: 6

-- The service-start notices the call announcer has not yet announced.
CREATE INDEX SN_WaiterShiftControl_Call ON SN_WaiterShiftControl (ShowOrder) WHERE (isZFAudio = 'n' OR isZFInform = 'n') AND Status = '1';

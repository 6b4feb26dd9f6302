-- Checkout: the settled-bill header (CY_CheckOut, one row per bill, keyed
-- by the settlement number CKSN), its payment rows (CY_CheckOutDetail),
-- the tickets and coupons of a bill (CY_CheckOutTpTq) and the log of
-- bills settled again (CY_ReCheckOutLog).

-- version: 1

CREATE TABLE CY_CheckOut (
  CKSN {TEXT} PRIMARY KEY,
  KTSN {TEXT},
  CheckLsh {TEXT},
  HotelID {TEXT},
  MokuanID {TEXT},
  OpenDeskTime {TEXT},
  OpenRoomer {TEXT},
  PersonNumber {DECIMAL} DEFAULT 0,
  DiningRoomSN {TEXT},
  RoomDetailSN {TEXT},
  RoomDetailName {TEXT},
  DishCardSn {TEXT},
  XFDateTime {TEXT},
  CheckoutDate {TEXT},
  CheckoutTime {TEXT},
  RiceMarketName {TEXT},
  Operator {TEXT},
  CurPosName {TEXT},
  isCheckOut {TEXT} DEFAULT 'n',
  CheckOutTimes {DECIMAL} DEFAULT 0,
  isAudit {TEXT} DEFAULT 'n',
  isSnack {TEXT} DEFAULT 'n',
  isToGO {TEXT} DEFAULT 'n',
  isHideBill {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n',
  Auditor {TEXT},
  AuditDate {TEXT},
  Credence {TEXT},
  Memo {TEXT},
  TicketPageID {TEXT},
  TicketPageNumber {DECIMAL} DEFAULT 0,
  YDPrintTimes {DECIMAL} DEFAULT 0,
  AgioVipType {TEXT},
  AgioVipID {TEXT},
  AgioKaTypeID {TEXT},
  AgioAuditor {TEXT},
  BillJiFen {DECIMAL} DEFAULT 0,
  CheckTypeName {TEXT},
  VipValueStr {TEXT},
  ItemMoney {MONEY} DEFAULT 0,
  WaterMoney {MONEY} DEFAULT 0,
  ItemAgioMoney {MONEY} DEFAULT 0,
  ItemGiveMoney {MONEY} DEFAULT 0,
  ItemServerMoney {MONEY} DEFAULT 0,
  ItemGiftsMoney {MONEY} DEFAULT 0,
  ItemJionAgioMoney {MONEY} DEFAULT 0,
  SumChengben {MONEY} DEFAULT 0,
  ProfitMoney {MONEY} DEFAULT 0,
  WaiterFeeMoney {MONEY} DEFAULT 0,
  AppendMoney {MONEY} DEFAULT 0,
  ServerMoney {MONEY} DEFAULT 0,
  SleepMoney {MONEY} DEFAULT 0,
  RoomMoney {MONEY} DEFAULT 0,
  RealMoreMoney {MONEY} DEFAULT 0,
  LowerMoney {MONEY} DEFAULT 0,
  BillLowerMoney {MONEY} DEFAULT 0,
  FillLowerMoney {MONEY} DEFAULT 0,
  SumMoney {MONEY} DEFAULT 0,
  JionAgioMoney {MONEY} DEFAULT 0,
  AgioRate {DECIMAL} DEFAULT 0,
  AgioMoney {MONEY} DEFAULT 0,
  CashAgioMoney {MONEY} DEFAULT 0,
  LtGiveMoney {MONEY} DEFAULT 0,
  AgioZsSumMoney {MONEY} DEFAULT 0,
  DepositaMoney {MONEY} DEFAULT 0,
  RealMoney {MONEY} DEFAULT 0,
  FrmKFMoney {MONEY} DEFAULT 0,
  ReturnMoney {MONEY} DEFAULT 0,
  InGiftsMoney {MONEY} DEFAULT 0,
  InGiftsMoreMoney {MONEY} DEFAULT 0,
  OutGiftsMoney {MONEY} DEFAULT 0,
  GiftsPageNumber {DECIMAL} DEFAULT 0,
  FeeMoney {MONEY} DEFAULT 0,
  InvoiceMoney {MONEY} DEFAULT 0,
  QianDanMoney {MONEY} DEFAULT 0,
  PaoDanMoney {MONEY} DEFAULT 0,
  JinLiCanMoney {MONEY} DEFAULT 0,
  GiveCardMoney {MONEY} DEFAULT 0
);
CREATE INDEX CY_CheckOut_KTSN ON CY_CheckOut (KTSN);
CREATE INDEX CY_CheckOut_Date ON CY_CheckOut (CheckoutDate);

CREATE TABLE CY_CheckOutDetail (
  DetailID {IDENTITY},
  HotelID {TEXT},
  MokuanID {TEXT},
  CKSN {TEXT},
  CheckTypeID {TEXT},
  CheckTypeName {TEXT},
  RealMoney {MONEY} DEFAULT 0,
  KeyOperator {TEXT},
  VipType {TEXT},
  VipID {TEXT},
  VipPriorValue {DECIMAL} DEFAULT 0,
  VipNextValue {DECIMAL} DEFAULT 0,
  CheckDate {TEXT},
  CheckoutTime {TEXT},
  RiceMarketName {TEXT},
  BillJiFen {DECIMAL} DEFAULT 0,
  AttachVipID {TEXT},
  isHideBill {TEXT} DEFAULT 'n',
  isGzCheck {TEXT},
  GzCheckMoney {MONEY} DEFAULT 0,
  GzCheckDate {TEXT},
  GzCheckOperator {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX CY_CheckOutDetail_CKSN ON CY_CheckOutDetail (CKSN);

-- version: 2

-- One header per bill: the bill number finds it, the settlement number
-- keys it.
DROP INDEX CY_CheckOut_KTSN;
CREATE UNIQUE INDEX CY_CheckOut_KTSN ON CY_CheckOut (KTSN);
CREATE INDEX CY_CheckOutDetail_CheckDate ON CY_CheckOutDetail (CheckDate);

-- Tickets and coupons applied to a bill: one row per coupon type (made
-- when the checkout window opens) and one per ticket entered. The five
-- settlement columns are stamped on ticket rows only, by the settlement.
CREATE TABLE CY_CheckOutTpTq (
  TpTqID {IDENTITY},
  KTSN {TEXT},
  CheckTypeID {TEXT},
  CheckTypeName {TEXT},
  IsSystem {TEXT},
  VipID {TEXT} DEFAULT '',
  VipPage {DECIMAL} DEFAULT 0,
  CheckValue {MONEY} DEFAULT 0,
  AgioValue {MONEY} DEFAULT 0,
  SumCheckValue {MONEY} DEFAULT 0,
  SumAgioValue {MONEY} DEFAULT 0,
  BindItemID {TEXT} DEFAULT '',
  BindItemName {TEXT} DEFAULT '',
  BindItemTypeFlag {TEXT} DEFAULT '',
  CKSN {TEXT} DEFAULT '',
  CheckoutDate {TEXT} DEFAULT '',
  BanCiName {TEXT} DEFAULT '',
  Operator {TEXT} DEFAULT '',
  CreateDateTime {TEXT} DEFAULT ''
);
CREATE INDEX CY_CheckOutTpTq_KTSN ON CY_CheckOutTpTq (KTSN);
CREATE INDEX CY_CheckOutTpTq_Date ON CY_CheckOutTpTq (CheckoutDate);

-- One row each time a settled bill is settled again.
CREATE TABLE CY_ReCheckOutLog (
  OpLsh {TEXT} PRIMARY KEY,
  CKSN {TEXT},
  Operator {TEXT},
  OpLog {TEXT},
  CreateDateTime {TEXT},
  BanCiName {TEXT},
  CurPosName {TEXT},
  HotelID {TEXT},
  MokuanID {TEXT} DEFAULT 'SN',
  isBackup {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n'
);
CREATE INDEX CY_ReCheckOutLog_CKSN ON CY_ReCheckOutLog (CKSN);

-- version: 3

-- The consumption a settlement added to the bill's points card, which a
-- re-settlement takes back exactly.
ALTER TABLE CY_CheckOut ADD COLUMN JiFenCardXFMoney {MONEY} DEFAULT 0;

-- version: 4

-- The takings read settled bills by business date and shift.
CREATE INDEX CY_CheckOut_Takings ON CY_CheckOut (CheckoutDate, isCheckOut, RiceMarketName);

-- version: 5

-- The takings sum payments per shift and type, and guests per shift, over a
-- range of business dates: both read from their index alone.
CREATE INDEX CY_CheckOutDetail_Takings ON CY_CheckOutDetail (CheckDate, RiceMarketName, CheckTypeID, RealMoney);
CREATE INDEX CY_OpenDisk_Takings ON CY_OpenDisk (CheckoutDate, isCancel, isCheckout, RiceMarketName, PersonNum);

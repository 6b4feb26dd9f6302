-- Front desk catalogue set-up: special prices, set items, the pricing rows
-- of timed items and the lockers.

-- version: 1

-- Special prices (特价): an item's price on the ticked weekdays (Xq1
-- Sunday ... Xq7 Saturday) from StartTime (included) to EndTime (excluded),
-- both 'HH:mm'; a window whose start is later than its end runs past
-- midnight. JzPrice is the price of an added clock. ItemTypeFlg is the
-- kind of the item: 'NOR' service item, 'WAT' bar good, 'SET' set item.
CREATE TABLE CY_PushItem (
  TePriceLsh {TEXT},
  MokuanID {TEXT} DEFAULT 'SN',
  ItemCode {TEXT},
  ItemName {TEXT},
  ItemTypeFlg {TEXT},
  UnitID {TEXT},
  Price {MONEY} DEFAULT 0,
  JzPrice {MONEY} DEFAULT 0,
  isUse {TEXT} DEFAULT 'y',
  Xq1 {TEXT} DEFAULT 'n',
  Xq2 {TEXT} DEFAULT 'n',
  Xq3 {TEXT} DEFAULT 'n',
  Xq4 {TEXT} DEFAULT 'n',
  Xq5 {TEXT} DEFAULT 'n',
  Xq6 {TEXT} DEFAULT 'y',
  Xq7 {TEXT} DEFAULT 'y',
  StartTime {TEXT} DEFAULT '00:00',
  EndTime {TEXT} DEFAULT '23:59',
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE UNIQUE INDEX CY_PushItem_Key ON CY_PushItem (TePriceLsh);
CREATE INDEX CY_PushItem_Item ON CY_PushItem (ItemCode, ItemTypeFlg);

-- version: 2

-- Set items (套餐): sold as one line at one price; their parts are in
-- CY_TaoCaiDetail. The code is the DishSN of the set's order line.
CREATE TABLE CY_TaoCai (
  TaoCaiID {TEXT} PRIMARY KEY,
  TaoCaiName {TEXT},
  Price {MONEY} DEFAULT 0,
  UnitID {TEXT},
  isGive {TEXT} DEFAULT 'n',
  IsMarketPrice {TEXT} DEFAULT 'n',
  isServerMoney {TEXT} DEFAULT 'y',
  isGifts {TEXT} DEFAULT 'y',
  isStop {TEXT} DEFAULT 'n',
  ReportTypeID {TEXT},
  ReportTypeName {TEXT},
  isJiFen {TEXT} DEFAULT 'y',
  isSaleTc {TEXT} DEFAULT 'n',
  SaleTcMoney {MONEY} DEFAULT 0,
  isChoiceSaler {TEXT} DEFAULT 'n',
  AgioRate {DECIMAL} DEFAULT 1,
  IsAgio {TEXT} DEFAULT 'y',
  LowerAgioRate {DECIMAL} DEFAULT 0,
  Chengben {MONEY} DEFAULT 0,
  isWithOut {TEXT} DEFAULT '2',
  WithOutNumber {DECIMAL} DEFAULT 0,
  isShowImg {TEXT} DEFAULT 'n',
  isZdControl {TEXT} DEFAULT 'n',
  isChoicePlace {TEXT} DEFAULT 'n',
  isPhone {TEXT} DEFAULT 'n',
  isPriceByUnit {TEXT} DEFAULT 'n',
  isJoinLowerXF {TEXT} DEFAULT 'y',
  isShowOnCMP {TEXT} DEFAULT 'y',
  Memo {TEXT},
  Pinyinma {TEXT},
  HotKey {TEXT},
  QxkAgioCode {TEXT},
  QxkAgioName {TEXT},
  MokuanID {TEXT} DEFAULT 'CY',
  HotelID {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

-- Duration rules of a timed item (one row per item): minimum and maximum
-- charged hours, free minutes at the start, and how the part of an hour
-- left over is charged (isCalMinuteMode '0' exact, '1' free, '2' a whole
-- hour, '3' by the three thresholds).
CREATE TABLE Qp_ItemLastTime (
  DishSN {TEXT} PRIMARY KEY,
  isLowerHourByTime {TEXT} DEFAULT 'n',
  LowerHourByTime {INT} DEFAULT 0,
  isHighHourByTime {TEXT} DEFAULT 'n',
  HighHourByTime {INT} DEFAULT 0,
  GiveMinuteFlg {TEXT} DEFAULT 'n',
  GiveMinute {INT} DEFAULT 0,
  isCalMinuteMode {TEXT} DEFAULT '0',
  CalMinuteFlg_1 {TEXT} DEFAULT 'n',
  CalMinute_10 {INT} DEFAULT 0,
  CalMinuteFlg_2 {TEXT} DEFAULT 'n',
  CalMinute_20 {INT} DEFAULT 0,
  CalMinute_21 {INT} DEFAULT 0,
  CalMinuteFlg_3 {TEXT} DEFAULT 'n',
  CalMinute_30 {INT} DEFAULT 0
);

-- Hour bands of a timed item: the hourly price from StartHour to EndHour
-- of the stay.
CREATE TABLE Qp_ItemPriceOfHour (
  ItemTimeID {TEXT} PRIMARY KEY,
  DishSN {TEXT},
  StartHour {INT} DEFAULT 0,
  EndHour {INT} DEFAULT 0,
  Price {MONEY} DEFAULT 0
);
CREATE INDEX Qp_ItemPriceOfHour_Item ON Qp_ItemPriceOfHour (DishSN, StartHour);

-- Clock-time bands of a timed item: the hourly price from StartTime to
-- EndTime ('HH:mm'); a band whose start is later than its end runs past
-- midnight.
CREATE TABLE Qp_ItemPriceOfTime (
  ItemTimeID {TEXT} PRIMARY KEY,
  DishSN {TEXT},
  StartTime {TEXT},
  EndTime {TEXT},
  Price {MONEY} DEFAULT 0
);
CREATE INDEX Qp_ItemPriceOfTime_Item ON Qp_ItemPriceOfTime (DishSN, StartTime);

-- Storage lockers and their types. Customer service hires them out and
-- keeps their status ('KX' free) and hire; the front desk sets them up.
-- Made here with the columns both use, kept if they already stand.
CREATE TABLE IF NOT EXISTS CY_CabinetType (
  CabinetTypeID {TEXT} PRIMARY KEY,
  CabinetTypeName {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

CREATE TABLE IF NOT EXISTS CY_CabinetDetail (
  CabinetCode {TEXT} PRIMARY KEY,
  CabinetTypeID {TEXT},
  CabinetTypeName {TEXT},
  CardCode {TEXT},
  StartDate {TEXT},
  EndDate {TEXT},
  Status {TEXT} DEFAULT 'KX',
  Memo {TEXT},
  isStop {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX IF NOT EXISTS CY_CabinetDetail_Type ON CY_CabinetDetail (CabinetTypeID, CabinetCode);

-- version: 3

-- The note on a locker's current use, emptied when it is freed.
ALTER TABLE CY_CabinetDetail ADD COLUMN CurrMemo {TEXT};

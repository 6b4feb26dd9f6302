-- Front desk: the hands of a visit (CY_OpenDisk) and its order lines
-- (CY_BuyDish). Flags are 'y'/'n', dates 'yyyy-MM-dd', times 'HH:mm'.

-- version: 1

CREATE TABLE CY_OpenDisk (
  YKSN {TEXT} PRIMARY KEY,
  KTSN {TEXT},
  Status {TEXT},
  DishCardSn {TEXT},
  RoomDetailSN {TEXT},
  RoomDetailName {TEXT},
  DiningRoomSN {TEXT},
  HandCardCode {TEXT},
  OpenDate {TEXT},
  OpenTime {TEXT},
  OrderTime {TEXT},
  OrderDay {TEXT},
  RealDate {TEXT},
  CheckoutDate {TEXT},
  RiceMarketName {TEXT},
  Operator {TEXT},
  OpenRoomer {TEXT},
  Deliver {TEXT},
  DeliverTime {TEXT},
  Linkman {TEXT},
  Phone {TEXT},
  Memo {TEXT},
  PersonNum {DECIMAL} DEFAULT 0,
  DepositaMoney {MONEY} DEFAULT 0,
  RoomMoney {MONEY} DEFAULT 0,
  LowerMoney {MONEY} DEFAULT 0,
  ServerAgioRate {DECIMAL} DEFAULT 0,
  KeyAuditOperator {TEXT},
  KeyAuditMemo {TEXT},
  isLock {TEXT} DEFAULT 'n',
  isShengxiao {TEXT} DEFAULT 'n',
  isMulKTSN {TEXT} DEFAULT 'n',
  isAddDisk {TEXT} DEFAULT 'n',
  isSnack {TEXT} DEFAULT 'n',
  isToGo {TEXT} DEFAULT 'n',
  isInphase {TEXT} DEFAULT 'n',
  isLeaveHand {TEXT} DEFAULT 'n',
  isHideBill {TEXT},
  LeaveDateTime {TEXT},
  HandSex {TEXT},
  isBindItem {TEXT} DEFAULT 'n',
  BindItemID {TEXT},
  BindItemName {TEXT},
  BindItemTypeFlag {TEXT},
  CurPosName {TEXT},
  isCancel {TEXT} DEFAULT 'n',
  isCheckout {TEXT} DEFAULT 'n',
  MemberCode {TEXT},
  CardFaceID {TEXT},
  CardGroupID {TEXT},
  CardCreateDate {TEXT},
  CardLimitDate {TEXT},
  CardValue {MONEY} DEFAULT 0,
  CardJiFen {DECIMAL} DEFAULT 0,
  PrvRealDate {TEXT},
  CardTypeID {TEXT},
  CardTypeName {TEXT},
  HotelID {TEXT},
  MokuanID {TEXT},
  isBackup {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n'
);
CREATE INDEX CY_OpenDisk_KTSN ON CY_OpenDisk (KTSN);
CREATE INDEX CY_OpenDisk_Date ON CY_OpenDisk (OpenDate);

CREATE TABLE CY_BuyDish (
  BuyItemLsh {TEXT} PRIMARY KEY,
  KTSN {TEXT},
  YKSN {TEXT},
  DiningRoomSN {TEXT},
  RoomDetailSN {TEXT},
  RoomDetailName {TEXT},
  RoomID {TEXT},
  DishCardSn {TEXT},
  CurPosName {TEXT},
  HotelID {TEXT},
  MokuanID {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n',
  ParentBuyItemSN {TEXT},
  isItemOfSet {TEXT} DEFAULT 'n',
  ShowOrder {SERIAL},
  DishTypeFlag {TEXT},
  Status {TEXT},
  DishSN {TEXT},
  DishName {TEXT},
  DishTypeSN {TEXT},
  DishTypeName {TEXT},
  ReportTypeID {TEXT},
  UnitID {TEXT},
  Number {DECIMAL} DEFAULT 0,
  Price {MONEY} DEFAULT 0,
  OldPrice {MONEY} DEFAULT 0,
  ChengBen {MONEY} DEFAULT 0,
  isTePrice {TEXT} DEFAULT 'n',
  isMulPrice {TEXT},
  DishMemo {TEXT},
  IsMarketPrice {TEXT} DEFAULT 'n',
  isMulDemo {TEXT} DEFAULT 'n',
  isCpPrint {TEXT} DEFAULT 'n',
  isDlPrint {TEXT} DEFAULT 'n',
  ProducePartID {TEXT},
  DlProducePartID {TEXT},
  isCpOutBill {TEXT} DEFAULT 'n',
  isDlOutBill {TEXT} DEFAULT 'n',
  isCpPrintEd {TEXT} DEFAULT 'n',
  isDlPrintEd {TEXT} DEFAULT 'n',
  CpPrintNumber {DECIMAL} DEFAULT 0,
  DlPrintNumber {DECIMAL} DEFAULT 0,
  DlGiveNumber {DECIMAL} DEFAULT 0,
  isAgio {TEXT} DEFAULT 'n',
  AgioRate {DECIMAL} DEFAULT 0,
  LowerAgioRate {DECIMAL} DEFAULT 0,
  isJoinLowerXF {TEXT} DEFAULT 'n',
  QxkAgioCode {TEXT},
  AgioMoney {MONEY} DEFAULT 0,
  isJiFen {TEXT} DEFAULT 'n',
  isGifts {TEXT} DEFAULT 'n',
  isServerMoney {TEXT} DEFAULT 'n',
  FeeMoney {MONEY} DEFAULT 0,
  VipType {TEXT},
  JiCiNumber {DECIMAL} DEFAULT 0,
  isCanGive {TEXT} DEFAULT 'n',
  isGive {TEXT} DEFAULT 'n',
  GiveNumber {DECIMAL} DEFAULT 0,
  Memo {TEXT},
  KeyAuditOperator {TEXT},
  KeyAuditMemo {TEXT},
  isCancel {TEXT} DEFAULT 'n',
  isCheckOut {TEXT} DEFAULT 'n',
  isReBuyItem {TEXT},
  isWithOut {TEXT},
  isHideBill {TEXT} DEFAULT 'n',
  isInphase {TEXT} DEFAULT 'n',
  isCpbAudit {TEXT} DEFAULT 'n',
  isShowOnCMP {TEXT} DEFAULT 'n',
  isToGo {TEXT} DEFAULT 'n',
  isEpiboly {TEXT} DEFAULT 'n',
  isAddMemo {TEXT} DEFAULT 'n',
  IsSnack {TEXT} DEFAULT 'n',
  isTeaItem {TEXT} DEFAULT 'n',
  isBindItem {TEXT} DEFAULT 'n',
  isCanCleft {TEXT} DEFAULT 'n',
  WarehouseID {TEXT},
  BuyDishDate {TEXT},
  BuyDishTime {TEXT},
  BusinessDate {TEXT},
  CheckoutDate {TEXT},
  RiceMarketName {TEXT},
  Operator {TEXT},
  SalerCode {TEXT},
  SalerName {TEXT},
  isSaleTc {TEXT} DEFAULT 'n',
  SaleTcMoney {MONEY} DEFAULT 0,
  isNeedWaiter {TEXT} DEFAULT 'n',
  isShiftRule {TEXT} DEFAULT 'n',
  WaiterGroupID {TEXT},
  NowShift {TEXT},
  OldShift {TEXT},
  WaiterCode {TEXT},
  WaiterName {TEXT},
  WaiterBanCiID {TEXT},
  AdminCode {TEXT},
  AdminName {TEXT},
  isWaiterPay {TEXT},
  WaiterPayMoney {MONEY} DEFAULT 0,
  ShiftClockNumber {DECIMAL} DEFAULT 0,
  isPopAlertFlg {TEXT} DEFAULT 'n',
  isNeedRoom {TEXT} DEFAULT 'n',
  isZFAudio {TEXT},
  isZFInform {TEXT},
  isZFPrint {TEXT},
  isTime {TEXT} DEFAULT 'n',
  TimeMuch {INT} DEFAULT 0,
  WaiterPzTime {TEXT},
  SvrStartTime {TEXT},
  SvrEndTime {TEXT},
  WaiterQiZhongFlag {TEXT} DEFAULT 'n',
  RealTimeMuch {DECIMAL} DEFAULT 0,
  DelayTimeMuch {DECIMAL} DEFAULT 0
);
--sqlite: CREATE TRIGGER CY_BuyDish_ShowOrder AFTER INSERT ON CY_BuyDish WHEN NEW.ShowOrder IS NULL BEGIN UPDATE CY_BuyDish SET ShowOrder = NEW.rowid WHERE rowid = NEW.rowid; END;
CREATE INDEX CY_BuyDish_KTSN ON CY_BuyDish (KTSN, ShowOrder);
CREATE INDEX CY_BuyDish_YKSN ON CY_BuyDish (YKSN);

-- version: 2

-- Reasons offered when an item is given free or a line, plate or bill is
-- cancelled; kept by the catalogue base-data screen.
CREATE TABLE Sys_GiveReason (
  GiveReasonID {TEXT} PRIMARY KEY,
  GiveReasonName {TEXT},
  MokuanID {TEXT} DEFAULT 'SN',
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

CREATE TABLE Sys_CanReason (
  ReasonID {TEXT} PRIMARY KEY,
  cancelReason {TEXT},
  MokuanID {TEXT} DEFAULT 'SN',
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

-- version: 3

-- Service items of the catalogue, keyed by the item code.
CREATE TABLE CY_DishDetail (
  DishSN {TEXT} PRIMARY KEY,
  DishName {TEXT},
  DishTypeSN {TEXT},
  DishTypeName {TEXT},
  UnitID {TEXT},
  Price {MONEY} DEFAULT 0,
  ChengBen {MONEY} DEFAULT 0,
  JzPrice {MONEY} DEFAULT 0,
  isTime {TEXT} DEFAULT 'n',
  TimeMuch {INT} DEFAULT 0,
  ShiftNumber {DECIMAL} DEFAULT 0,
  AddClockMinute {INT} DEFAULT 0,
  isShiftRule {TEXT} DEFAULT 'n',
  WaiterGroupID {TEXT},
  isPercent {TEXT} DEFAULT 'n',
  isNeedWaiter {TEXT} DEFAULT 'y',
  Percentage {MONEY} DEFAULT 0,
  CwLpPercentage {MONEY} DEFAULT 0,
  DzPercentage {MONEY} DEFAULT 0,
  KzPercentage {MONEY} DEFAULT 0,
  JzPercentage {MONEY} DEFAULT 0,
  CwLpJzPercentage {MONEY} DEFAULT 0,
  DzJzPercentage {MONEY} DEFAULT 0,
  KzJzPercentage {MONEY} DEFAULT 0,
  CnLpPercentage {MONEY} DEFAULT 0,
  CnLpJzPercentage {MONEY} DEFAULT 0,
  IsGive {TEXT} DEFAULT 'n',
  IsAgio {TEXT} DEFAULT 'n',
  AgioRate {DECIMAL} DEFAULT 1,
  LowerAgioRate {DECIMAL} DEFAULT 0,
  isSaleTc {TEXT} DEFAULT 'n',
  SaleTcMoney {MONEY} DEFAULT 0,
  isChoiceSaler {TEXT} DEFAULT 'n',
  isCanCleft {TEXT} DEFAULT 'n',
  IsMarketPrice {TEXT},
  isServerMoney {TEXT} DEFAULT 'n',
  isGifts {TEXT} DEFAULT 'n',
  isStop {TEXT} DEFAULT 'n',
  isJiFen {TEXT} DEFAULT 'y',
  isSelfTeacher {TEXT} DEFAULT 'n',
  ReportTypeID {TEXT},
  ReportTypeName {TEXT},
  isBindItem {TEXT} DEFAULT 'n',
  isPriceByUnit {TEXT} DEFAULT 's',
  pinyinma {TEXT},
  HotelID {TEXT},
  MokuanID {TEXT} DEFAULT 'SN',
  isCpPrint {TEXT} DEFAULT 'n',
  isDlPrint {TEXT} DEFAULT 'n',
  ProducePartID {TEXT},
  DlProducePartID {TEXT},
  isWithOut {TEXT} DEFAULT 'n',
  IsNeedRoom {TEXT} DEFAULT 'n',
  isPhone {TEXT} DEFAULT 'n',
  isZdControl {TEXT} DEFAULT 'n',
  isChoiceWaiter {TEXT} DEFAULT 'n',
  isChoiceRoomBed {TEXT} DEFAULT 'n',
  isChoicePlace {TEXT} DEFAULT 'n',
  isShowOnCMP {TEXT} DEFAULT 'y',
  memo {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX CY_DishDetail_Type ON CY_DishDetail (DishTypeSN, DishSN);

-- The material components (ingredients) of a service item or bar good.
CREATE TABLE CY_DishDatum (
  OpLsh {TEXT} PRIMARY KEY,
  MokuanID {TEXT} DEFAULT 'CY',
  ItemID {TEXT},
  ItemTypeFlag {TEXT} DEFAULT 'NOR',
  DishTypeFlag {TEXT},
  GoodsID {TEXT},
  GoodsName {TEXT},
  UnitID {TEXT},
  KeyID {TEXT},
  KeyUnitName {TEXT},
  MatchNum {DECIMAL} DEFAULT 1,
  ChengBen {MONEY} DEFAULT 0,
  HotelID {TEXT},
  isAutoDelKc {TEXT} DEFAULT 'n',
  PeiLiaoTypeID {TEXT} DEFAULT 'JH',
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX CY_DishDatum_Item ON CY_DishDatum (ItemID, ItemTypeFlag);

-- The front-desk sale settings of a stock good sold as a bar good.
CREATE TABLE CK_WaterPrice (
  RowID {IDENTITY},
  GoodsID {TEXT},
  mokuanID {TEXT} DEFAULT 'SN',
  HotelID {TEXT},
  Price {MONEY} DEFAULT 0,
  IsAgio {TEXT} DEFAULT 'n',
  AgioRate {DECIMAL} DEFAULT 1,
  LowerAgioRate {DECIMAL} DEFAULT 1,
  isGive {TEXT} DEFAULT 'n',
  IsMarketPrice {TEXT} DEFAULT 'n',
  isJiFen {TEXT} DEFAULT 'y',
  isPercent {TEXT} DEFAULT 'n',
  Percentage {MONEY} DEFAULT 0,
  PercentRate {DECIMAL} DEFAULT 0,
  isSaleTc {TEXT} DEFAULT 'n',
  SaleTcMoney {MONEY} DEFAULT 0,
  SaleTcRate {DECIMAL} DEFAULT 0,
  isChoiceSaler {TEXT} DEFAULT 'n',
  isServerMoney {TEXT} DEFAULT 'n',
  isGifts {TEXT} DEFAULT 'n',
  isStop {TEXT} DEFAULT 'n',
  ReportTypeID {TEXT},
  ReportTypeName {TEXT},
  isBindItem {TEXT} DEFAULT 'n',
  IsServer {TEXT} DEFAULT '0',
  ServerRate {DECIMAL} DEFAULT 0,
  ServerMoney {MONEY} DEFAULT 0,
  isCpPrint {TEXT} DEFAULT 'n',
  isDlPrint {TEXT} DEFAULT 'n',
  ProducePartID {TEXT},
  DlProducePartID {TEXT},
  isPhone {TEXT} DEFAULT 'n',
  isPriceByUnit {TEXT} DEFAULT 'n',
  isTeaItem {TEXT} DEFAULT 'n',
  isEpiboly {TEXT} DEFAULT 'n',
  isChoicePlace {TEXT} DEFAULT 'n',
  isShowOnCMP {TEXT} DEFAULT 'y',
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX CK_WaterPrice_Goods ON CK_WaterPrice (GoodsID);

-- version: 4

-- ShowOrder grows with every insertion. Numbering from the largest number
-- in use (rather than from the row id, which a copy of the database file
-- may renumber) keeps a new line behind every line already there.
--sqlite: DROP TRIGGER CY_BuyDish_ShowOrder;
--sqlite: CREATE TRIGGER CY_BuyDish_ShowOrder AFTER INSERT ON CY_BuyDish WHEN NEW.ShowOrder IS NULL BEGIN UPDATE CY_BuyDish SET ShowOrder = (SELECT COALESCE(MAX(ShowOrder), 0) + 1 FROM CY_BuyDish) WHERE rowid = NEW.rowid; END;
CREATE INDEX CY_BuyDish_ShowOrder ON CY_BuyDish (ShowOrder);
-- The queue engine finds the running lines of a technician and the links
-- of an add-clock chain.
CREATE INDEX CY_BuyDish_Waiter ON CY_BuyDish (WaiterCode, Status);
CREATE INDEX CY_BuyDish_Parent ON CY_BuyDish (ParentBuyItemSN);
CREATE INDEX CY_BuyDish_Business ON CY_BuyDish (BusinessDate);

-- version: 5

-- Categories of the service items; items copy the category's name.
CREATE TABLE CY_DishType (
  DishTypeSN {TEXT} PRIMARY KEY,
  DishTypeName {TEXT},
  ShowOrder {INT} DEFAULT 1,
  isStop {TEXT} DEFAULT 'n',
  IsSystem {TEXT} DEFAULT 'n',
  MokuanID {TEXT} DEFAULT 'SN',
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

-- Goods types of the stock catalogue, a tree of 4-character code segments.
-- The family '0000' holds the types of the goods sold at the bar
-- (TypeFlag 'YJL'), kept by the catalogue base data.
CREATE TABLE CK_GoodsType (
  GoodsTypeID {TEXT} PRIMARY KEY,
  GoodsTypeName {TEXT},
  HpHlpCode {TEXT},
  TypeFlag {TEXT} DEFAULT 'CK',
  ShowOrder {INT} DEFAULT 1,
  isStop {TEXT} DEFAULT 'n',
  isSystem {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
INSERT INTO CK_GoodsType (GoodsTypeID, GoodsTypeName, TypeFlag, ShowOrder, isStop, isSystem)
  VALUES ('0000', '前台库存类项目', 'YJL', 0, 'n', 'y');

-- Units of measure; items and goods store the unit's name.
CREATE TABLE Sys_Unit (
  UnitID {TEXT} PRIMARY KEY,
  UnitName {TEXT},
  MokuanID {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

-- Place types. MokuanID is the category the console draws its icons by:
-- MR beauty and spa, MF hair, CD fields, SP hand tags, MZ foot bath.
CREATE TABLE CY_DiningRoom (
  DiningRoomSN {TEXT} PRIMARY KEY,
  DiningRoomName {TEXT},
  MokuanID {TEXT} DEFAULT 'MR',
  ShowOrder {INT} DEFAULT 1,
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

-- The places: rooms and beds, booths, fields and hand tags. BedNumber is
-- how many guests the place holds, UseBedNumber how many it holds now.
-- CardSN is the chip number of the place's card or tag; empty (or 'n' in
-- older rows) means the place has none.
CREATE TABLE SN_RoomDetail (
  RoomDetailSN {TEXT} PRIMARY KEY,
  RoomDetailName {TEXT},
  DiningRoomSN {TEXT},
  DiningRoomName {TEXT},
  BedNumber {INT} DEFAULT 1,
  UseBedNumber {INT} DEFAULT 0,
  Status {TEXT} DEFAULT '0',
  isStop {TEXT} DEFAULT 'n',
  isSNRoomBed {TEXT} DEFAULT 'y',
  isBindItem {TEXT} DEFAULT 'n',
  BindItemID {TEXT},
  BindItemName {TEXT},
  BindItemTypeFlag {TEXT} DEFAULT 'NOR',
  isPhone {TEXT} DEFAULT 'n',
  Phone {TEXT},
  isDkxControl {TEXT} DEFAULT 'n',
  DkxLightNo {INT} DEFAULT 0,
  CardSN {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX SN_RoomDetail_Type ON SN_RoomDetail (DiningRoomSN, RoomDetailSN);
CREATE INDEX SN_RoomDetail_Card ON SN_RoomDetail (CardSN);

-- Items bound to a service item (ItemTypeFlag 'NOR') or a bar good
-- ('WAT'): given, reduced or sold with it when it is ordered, in the order
-- they were added. An owner binds an item once.
CREATE TABLE CY_ItemBindDetail (
  RowID {IDENTITY},
  ItemCode {TEXT},
  ItemTypeFlag {TEXT},
  BindItemID {TEXT},
  BindItemName {TEXT},
  BindItemTypeFlag {TEXT},
  UnitID {TEXT},
  BindNumber {DECIMAL} DEFAULT 1,
  BindPrice {MONEY} DEFAULT 0,
  BindOpFlag {TEXT} DEFAULT 'Give',
  MokuanID {TEXT} DEFAULT 'SN',
  HotelID {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE UNIQUE INDEX CY_ItemBindDetail_Bind ON CY_ItemBindDetail (ItemCode, ItemTypeFlag, BindItemID, BindItemTypeFlag);
CREATE INDEX CY_ItemBindDetail_Item ON CY_ItemBindDetail (BindItemID);

-- Items and queue rows are found by their queue when a queue is renamed or deleted.
CREATE INDEX CY_DishDetail_Queue ON CY_DishDetail (WaiterGroupID);

-- version: 6

-- The parts of set items (CY_TaoCai.TaoCaiID), one row per part: the
-- part's item and kind (ItemTypeFlg 'NOR' for a service part), its quantity
-- in one set, and for a part served by a technician his commission per kind
-- of service (轮钟/跳牌, 点钟, Call钟, 场内留牌, 场外留牌).
CREATE TABLE CY_TaoCaiDetail (
  RowID {IDENTITY},
  TaoCaiID {TEXT},
  TaoCaiTypeID {TEXT},
  ItemID {TEXT},
  ItemName {TEXT},
  ItemTypeFlg {TEXT},
  UnitID {TEXT},
  Number {DECIMAL} DEFAULT 1,
  isPercent {TEXT} DEFAULT 'n',
  XsePercent {MONEY} DEFAULT 0,
  Percentage {MONEY} DEFAULT 0,
  DzPercentage {MONEY} DEFAULT 0,
  KzPercentage {MONEY} DEFAULT 0,
  CnLpPercentage {MONEY} DEFAULT 0,
  CwLpPercentage {MONEY} DEFAULT 0,
  isBackup {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n'
);
CREATE INDEX CY_TaoCaiDetail_Set ON CY_TaoCaiDetail (TaoCaiID);
CREATE INDEX CY_TaoCaiDetail_Item ON CY_TaoCaiDetail (ItemID, ItemTypeFlg);

-- version: 7

-- The running lines (Status '1') are read on every refresh of the clock
-- room and by the automatic end of services, while the table keeps every
-- line the store ever sold: they are found by their status.
CREATE INDEX CY_BuyDish_Status ON CY_BuyDish (Status);

-- version: 8

-- The hand table keeps every hand a store ever opened. The open ones are
-- read on every refresh of the console's map and by each place and hand
-- choice, by their place; a card number is checked against the hands
-- that used it at every opening.
CREATE INDEX CY_OpenDisk_Open ON CY_OpenDisk (isCheckout, RoomDetailSN);
CREATE INDEX CY_OpenDisk_Card ON CY_OpenDisk (DishCardSn);

-- version: 9

-- The call announcer polls every few seconds for the technician calls not
-- yet announced: only those lines are in this index, so a poll with
-- nothing to say reads none of the day's lines nor the history.
CREATE INDEX CY_BuyDish_Call ON CY_BuyDish (ShowOrder) WHERE isNeedWaiter = 'y' AND (isZFAudio = 'n' OR isZFInform = 'n') AND Status = '1' AND isCancel = 'n';

-- version: 10

-- A member's entrance is a hand of its own: it carries the member's hired
-- locker and coach. Hand tags handed out at the entrance (set up by the
-- house) are freed again when the member leaves. The entrance and exit
-- find a card's open entrance bills by its code.
ALTER TABLE CY_OpenDisk ADD COLUMN CabinetCode {TEXT};
ALTER TABLE CY_OpenDisk ADD COLUMN CabinetLimitDate {TEXT};
ALTER TABLE CY_OpenDisk ADD COLUMN AdviserName {TEXT};
CREATE INDEX CY_OpenDisk_Member ON CY_OpenDisk (MemberCode);
CREATE TABLE CY_HandDetail (
  HandCardCode {TEXT} PRIMARY KEY,
  Status {TEXT} DEFAULT 'KX',
  CurrMemo {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

-- version: 11

-- The takings read settled hands and lines by the business date the
-- settlement stamped.
CREATE INDEX CY_OpenDisk_Checkout ON CY_OpenDisk (CheckoutDate);
CREATE INDEX CY_BuyDish_Checkout ON CY_BuyDish (CheckoutDate);

-- version: 12

-- The catalogue row's own bases of gift vouchers and service fee for timed
-- lines, at first the undiscounted amount like the front-desk row's.
ALTER TABLE CY_config ADD COLUMN isCalGiftsMoney {TEXT} DEFAULT 'y';
ALTER TABLE CY_config ADD COLUMN isCalServiceMoney {TEXT} DEFAULT 'y';

-- version: 13

-- The production departments (bar, kitchen, ...) whose codes the order
-- lines carry in ProducePartID; the stock bill search offers them.
CREATE TABLE CY_ProducePart (
  ProducePartID {TEXT} PRIMARY KEY,
  ProducePartName {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

-- version: 14

-- The recipe consumption claims the settled lines not consumed yet by their
-- settlement date. An index holding only those lines keeps that search as
-- short as the lines still waiting, however long the order history grows.
CREATE INDEX CY_BuyDish_Unconsumed ON CY_BuyDish (CheckoutDate) WHERE isCpbAudit = 'n' AND isCanCleft = 'y' AND isCancel = 'n' AND isCheckOut = 'y';

-- Stock bills: one header per bill in CK_GoodsChange, its lines in
-- CK_GoodsChangeDetail, both keyed by the bill number BillID; the stock of
-- each goods item per warehouse in CK_GoodsStockByWarehouse.

-- version: 1

CREATE TABLE CK_GoodsChange (
  BillID {TEXT} PRIMARY KEY,
  BillType {TEXT},
  BillMemo {TEXT},
  HotelID {TEXT},
  HotelName {TEXT},
  CreateDate {TEXT},
  CreateTime {TEXT},
  Operator {TEXT},
  Auditor {TEXT},
  AuditDate {TEXT},
  isAudit {TEXT} DEFAULT 'n',
  WarehouseID {TEXT},
  WarehouseName {TEXT},
  InWarehouseID {TEXT},
  InWarehouseName {TEXT},
  ProviderID {TEXT},
  ProviderName {TEXT},
  DepartmentSN {TEXT},
  DepartmentName {TEXT},
  isProduce {TEXT},
  LinkOperator {TEXT},
  BzOperator {TEXT},
  BzDate {TEXT},
  BzAddress {TEXT},
  BzPhone {TEXT},
  YsBillID {TEXT},
  GoodsMoney {MONEY} DEFAULT 0,
  AgioMoney {MONEY} DEFAULT 0,
  TaxMoney {MONEY} DEFAULT 0,
  CashMoney {MONEY} DEFAULT 0,
  SumMoney {MONEY} DEFAULT 0,
  SumMoneyStr {TEXT},
  CheckOutMoney {MONEY} DEFAULT 0,
  CheckOutTypeName {TEXT},
  CwAccount {TEXT},
  CwAccountName {TEXT},
  CwBillID {TEXT},
  CwTuiKuanMode {TEXT},
  InvoiceType {TEXT},
  LimitDate {TEXT},
  CheckOutDate {TEXT},
  isCheckOut {TEXT} DEFAULT 'n',
  isReturn {TEXT} DEFAULT 'n',
  ISDbID {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n',
  memo {TEXT}
);

CREATE TABLE CK_GoodsChangeDetail (
  OpLsh {TEXT} PRIMARY KEY,
  BillID {TEXT} NOT NULL,
  ShowOrder {SERIAL},
  GoodsID {TEXT},
  GoodsName {TEXT},
  GoodsTypeID {TEXT},
  BillMemo {TEXT},
  CreateDate {TEXT},
  isGoodsCleft {TEXT} DEFAULT 'n',
  UnitID {TEXT},
  RealNumber {DECIMAL} DEFAULT 0,
  Price {MONEY} DEFAULT 0,
  InUnitID {TEXT},
  InToKcBL {DECIMAL} DEFAULT 1,
  InRealNumber {DECIMAL} DEFAULT 0,
  InPrice {MONEY} DEFAULT 0,
  AgioRate {DECIMAL} DEFAULT 1,
  TaxRate {DECIMAL} DEFAULT 0,
  SumMoney {MONEY} DEFAULT 0,
  LinkBillID {TEXT},
  LinkNumber {DECIMAL} DEFAULT 0,
  OldReturnNumber {DECIMAL} DEFAULT 0,
  HotelID {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n',
  memo {TEXT}
);
--sqlite: CREATE TRIGGER CK_GoodsChangeDetail_ShowOrder AFTER INSERT ON CK_GoodsChangeDetail WHEN NEW.ShowOrder IS NULL BEGIN UPDATE CK_GoodsChangeDetail SET ShowOrder = NEW.rowid WHERE rowid = NEW.rowid; END;
CREATE INDEX CK_GoodsChangeDetail_Bill ON CK_GoodsChangeDetail (BillID, ShowOrder);

CREATE TABLE CK_GoodsStockByWarehouse (
  GoodsID {TEXT} NOT NULL,
  WarehouseID {TEXT} NOT NULL,
  RealNumber {DECIMAL} DEFAULT 0,
  PRIMARY KEY (GoodsID, WarehouseID)
);

-- version: 2

-- Goods master: one row per goods item. The master columns belong to the
-- goods editor; RealNumber (stock over all warehouses), the costs and the
-- stock value are kept by the stock postings.
CREATE TABLE CK_Goods (
  GoodsID {TEXT} PRIMARY KEY,
  GoodsName {TEXT},
  GoodsTypeID {TEXT},
  GoodsTypeName {TEXT},
  InUnitID {TEXT},
  UnitID {TEXT},
  InToKcBL {DECIMAL} DEFAULT 1,
  Pinyinma {TEXT},
  Price {MONEY} DEFAULT 0,
  ChengBen {MONEY} DEFAULT 0,
  NowSalePrice {MONEY} DEFAULT 0,
  NowBuyPrice {MONEY} DEFAULT 0,
  NowAvgPrice {MONEY} DEFAULT 0,
  LowerPrice {MONEY} DEFAULT 0,
  HighPrice {MONEY} DEFAULT 0,
  LowerNumber {DECIMAL} DEFAULT 0,
  HighNumber {DECIMAL} DEFAULT 0,
  UsefulLife {DECIMAL} DEFAULT 0,
  WasteRate {DECIMAL} DEFAULT 0,
  RealNumber {DECIMAL} DEFAULT 0,
  SumMoney {MONEY} DEFAULT 0,
  SaleSumMoney {MONEY} DEFAULT 0,
  isStop {TEXT} DEFAULT 'n',
  isZdControl {TEXT} DEFAULT 'y',
  isChainShop {TEXT} DEFAULT 'y',
  isWater {TEXT} DEFAULT 'n',
  isHalfGoods {TEXT} DEFAULT 'n',
  isGoodsCleft {TEXT} DEFAULT 'n',
  isCanCleft {TEXT} DEFAULT 'n',
  GoodsImg {BLOB},
  Memo {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX CK_Goods_Type ON CK_Goods (GoodsTypeID);

-- Daily movement summary: one row per goods, warehouse, bill kind, day
-- and inside-the-store flag (the key is kept by the writers).
CREATE TABLE CK_GoodsChangeLog (
  GoodsID {TEXT} NOT NULL,
  WarehouseID {TEXT},
  BillType {TEXT},
  CreateDate {TEXT},
  InNumber {DECIMAL} DEFAULT 0,
  InMoney {MONEY} DEFAULT 0,
  OutNumber {DECIMAL} DEFAULT 0,
  OutMoney {MONEY} DEFAULT 0,
  RealNumber {DECIMAL} DEFAULT 0,
  RealMoney {MONEY} DEFAULT 0,
  isDbOrNlDbOrPd {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX CK_GoodsChangeLog_Key ON CK_GoodsChangeLog (GoodsID, WarehouseID, BillType, CreateDate, isDbOrNlDbOrPd);
CREATE INDEX CK_GoodsChangeLog_Date ON CK_GoodsChangeLog (CreateDate);

-- Unit conversions: how many small units one large unit holds.
CREATE TABLE Sys_UnitTransform (
  KeyID {TEXT} PRIMARY KEY,
  LargeUnitName {TEXT},
  TransformNumber {DECIMAL} DEFAULT 1,
  SmallUnitName {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

-- version: 3

-- Supplier price lists: the agreed purchase prices of a supplier, valid
-- from StartDate to EndDate; lines in ShowOrder.
CREATE TABLE CK_ProviderPrice (
  BillID {TEXT} PRIMARY KEY,
  ProviderID {TEXT},
  ProviderName {TEXT},
  StartDate {TEXT},
  EndDate {TEXT},
  BzOperator {TEXT},
  YsBillID {TEXT},
  HotelID {TEXT},
  HotelName {TEXT},
  CreateDate {TEXT},
  CreateTime {TEXT},
  Operator {TEXT},
  isStop {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n',
  memo {TEXT}
);

CREATE TABLE CK_ProviderPriceDetail (
  OpLsh {TEXT} PRIMARY KEY,
  BillID {TEXT} NOT NULL,
  GoodsID {TEXT},
  GoodsName {TEXT},
  GoodsTypeID {TEXT},
  InUnitID {TEXT},
  InPrice {MONEY} DEFAULT 0,
  LowInNumber {DECIMAL} DEFAULT 0,
  LowInMoney {MONEY} DEFAULT 0,
  PreInPrice {MONEY} DEFAULT 0,
  PreLowInNumber {DECIMAL} DEFAULT 0,
  PreLowInMoney {MONEY} DEFAULT 0,
  ShowOrder {SERIAL}
);
--sqlite: CREATE TRIGGER CK_ProviderPriceDetail_ShowOrder AFTER INSERT ON CK_ProviderPriceDetail WHEN NEW.ShowOrder IS NULL BEGIN UPDATE CK_ProviderPriceDetail SET ShowOrder = NEW.rowid WHERE rowid = NEW.rowid; END;
CREATE INDEX CK_ProviderPriceDetail_Bill ON CK_ProviderPriceDetail (BillID, ShowOrder);

-- version: 4

-- Warehouses of the store and its branches. Codes grow by three digits a
-- level under a branch; "MRCK" is the cost warehouse that the recipe
-- consumption books into.
CREATE TABLE CK_Warehouse (
  WarehouseID {TEXT} PRIMARY KEY,
  WarehouseName {TEXT},
  Place {TEXT},
  CkHlpCode {TEXT},
  HotelID {TEXT},
  isStop {TEXT} DEFAULT 'n',
  isSystem {TEXT} DEFAULT 'n',
  isProducePartCK {TEXT} DEFAULT 'n',
  isPosWater {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n'
);

-- The daily movement summary gets its key enforced: one row per goods,
-- warehouse, kind, day and inside-the-store flag, the key columns never
-- null (empty text instead), so that two workstations adding the first
-- movement of a day end in one row. Rows that already repeat a key are
-- merged into one, their amounts added.
CREATE TABLE CK_GoodsChangeLog_v4 (
  GoodsID {TEXT} NOT NULL,
  WarehouseID {TEXT} NOT NULL DEFAULT '',
  BillType {TEXT} NOT NULL DEFAULT '',
  CreateDate {TEXT} NOT NULL DEFAULT '',
  InNumber {DECIMAL} DEFAULT 0,
  InMoney {MONEY} DEFAULT 0,
  OutNumber {DECIMAL} DEFAULT 0,
  OutMoney {MONEY} DEFAULT 0,
  RealNumber {DECIMAL} DEFAULT 0,
  RealMoney {MONEY} DEFAULT 0,
  isDbOrNlDbOrPd {TEXT} NOT NULL DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
UPDATE CK_GoodsChangeLog SET WarehouseID = '' WHERE WarehouseID IS NULL;
UPDATE CK_GoodsChangeLog SET BillType = '' WHERE BillType IS NULL;
UPDATE CK_GoodsChangeLog SET CreateDate = '' WHERE CreateDate IS NULL;
UPDATE CK_GoodsChangeLog SET isDbOrNlDbOrPd = 'n' WHERE isDbOrNlDbOrPd IS NULL;
INSERT INTO CK_GoodsChangeLog_v4 (GoodsID, WarehouseID, BillType, CreateDate, InNumber, InMoney, OutNumber, OutMoney,
  RealNumber, RealMoney, isDbOrNlDbOrPd, isTransfer, isBackup)
  SELECT MIN(GoodsID), MIN(WarehouseID), MIN(BillType), MIN(CreateDate),
    ROUND(SUM(COALESCE(InNumber, 0)), 4), ROUND(SUM(COALESCE(InMoney, 0)), 4),
    ROUND(SUM(COALESCE(OutNumber, 0)), 4), ROUND(SUM(COALESCE(OutMoney, 0)), 4),
    ROUND(SUM(COALESCE(RealNumber, 0)), 4), ROUND(SUM(COALESCE(RealMoney, 0)), 4),
    MIN(isDbOrNlDbOrPd), MIN(COALESCE(isTransfer, 'n')), MIN(COALESCE(isBackup, 'n'))
  FROM CK_GoodsChangeLog
  GROUP BY GoodsID, WarehouseID, BillType, CreateDate, isDbOrNlDbOrPd;
DROP TABLE CK_GoodsChangeLog;
ALTER TABLE CK_GoodsChangeLog_v4 RENAME TO CK_GoodsChangeLog;
CREATE UNIQUE INDEX CK_GoodsChangeLog_Key ON CK_GoodsChangeLog (GoodsID, WarehouseID, BillType, CreateDate, isDbOrNlDbOrPd);
CREATE INDEX CK_GoodsChangeLog_Date ON CK_GoodsChangeLog (CreateDate);

-- version: 5

-- Suppliers. NowMoney is what the store owes the supplier (the opening
-- balance entered by hand, then moved by purchases and payments),
-- YfkTxkMoney what the store has paid in advance.
CREATE TABLE CK_Provider (
  ProviderID {TEXT} PRIMARY KEY,
  ProviderName {TEXT},
  ProviderTypeName {TEXT},
  linkMan {TEXT},
  Handset {TEXT},
  Fax {TEXT},
  Email {TEXT},
  http {TEXT},
  Address {TEXT},
  PostCode {TEXT},
  bankName {TEXT},
  OpenUserName {TEXT},
  bankAccount {TEXT},
  createDate {TEXT},
  memo {TEXT},
  NowMoney {MONEY} DEFAULT 0,
  BuyMoney {MONEY} DEFAULT 0,
  CreditMoney {MONEY} DEFAULT 0,
  BuyTimes {INT} DEFAULT 0,
  YfkTxkMoney {MONEY} DEFAULT 0,
  HotelID {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

CREATE TABLE CK_ProviderType (
  ProviderTypeID {TEXT} PRIMARY KEY,
  ProviderTypeName {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

-- Customers: what a customer owes the store, and the advances received.
CREATE TABLE CK_Client (
  ClientID {TEXT} PRIMARY KEY,
  ClientName {TEXT},
  Phone {TEXT},
  Address {TEXT},
  NowMoney {MONEY} DEFAULT 0,
  YskTxkMoney {MONEY} DEFAULT 0,
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

-- A conversion keeps the codes of its two units beside their names.
ALTER TABLE Sys_UnitTransform ADD COLUMN LargeUnitID {TEXT};
ALTER TABLE Sys_UnitTransform ADD COLUMN SmallUnitID {TEXT};
CREATE INDEX CK_Warehouse_Hotel ON CK_Warehouse (HotelID);
-- The goods rename marks the recipe rows of a goods item it moves.
ALTER TABLE CY_DishDatum ADD COLUMN isWater {TEXT} DEFAULT 'n';

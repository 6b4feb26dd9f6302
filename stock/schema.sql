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

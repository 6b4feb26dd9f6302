-- The store's small cash book: accounts with a running balance, the cash
-- journal (one row per movement of a balance) and the payment types.

-- version: 1

-- Cash and bank accounts. YeMoney is the running balance, moved only by
-- the posting of a movement (one atomic increment).
CREATE TABLE CW_Account (
  AccountID {TEXT} PRIMARY KEY,
  AccountName {TEXT},
  AccountType {TEXT} DEFAULT '现金帐户',
  ShuiMing {TEXT},
  BankName {TEXT} DEFAULT '',
  BankAccount {TEXT} DEFAULT '',
  BankAddress {TEXT} DEFAULT '',
  YeMoney {MONEY} DEFAULT 0,
  Status {TEXT},
  isStop {TEXT} DEFAULT 'n',
  MokuanID {TEXT},
  EndDate {TEXT},
  LimitShu {MONEY} DEFAULT 0,
  YaJinShu {MONEY} DEFAULT 0,
  XiaoFeiShu {MONEY} DEFAULT 0,
  YiFuShu {MONEY} DEFAULT 0,
  WLDWID {TEXT} DEFAULT '',
  ClientID {TEXT} DEFAULT '',
  CardCode {TEXT} DEFAULT '',
  CardFaceID {TEXT} DEFAULT '',
  ClientName {TEXT} DEFAULT '',
  LinkRen {TEXT} DEFAULT '',
  Phone {TEXT} DEFAULT '',
  Fax {TEXT} DEFAULT '',
  Email {TEXT} DEFAULT '',
  Address {TEXT} DEFAULT '',
  PostCode {TEXT} DEFAULT '',
  Memo {TEXT},
  CreateDate {TEXT},
  Operator {TEXT},
  HotelID {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

-- The cash journal: rows are only appended. Balance is the account's
-- YeMoney right after the movement.
CREATE TABLE CW_BookOfAccount (
  OpLsh {TEXT} NOT NULL,
  HotelID {TEXT},
  HotelName {TEXT},
  AccountID {TEXT},
  AccountName {TEXT},
  MoneyIn {MONEY} DEFAULT 0,
  MoneyOut {MONEY} DEFAULT 0,
  Balance {MONEY} DEFAULT 0,
  InOutTypeID {TEXT},
  InOutTypeName {TEXT},
  CreateDate {TEXT},
  CreateTime {TEXT},
  Operator {TEXT},
  OpLog {TEXT},
  LinkBillID {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX CW_BookOfAccount_Account ON CW_BookOfAccount (AccountID, CreateDate);
CREATE INDEX CW_BookOfAccount_Link ON CW_BookOfAccount (LinkBillID);

-- Payment (settlement) types. IsSystem: 'y' system types, 'n' the
-- operator's own, P1-P3 and Q1-Q3 package ticket and coupon kinds.
-- ToRmbRate turns an amount of the type's currency into yuan; it may be
-- empty (NULL), which means no conversion.
CREATE TABLE CW_CheckoutType (
  CheckTypeID {TEXT} PRIMARY KEY,
  CheckTypeName {TEXT},
  CheckTypeEnID {TEXT} DEFAULT '',
  CheckTypeEnName {TEXT} DEFAULT '',
  CheckGroupID {TEXT} DEFAULT '',
  ShowOrder {INT} DEFAULT 1,
  ToRmbRate {DECIMAL} DEFAULT 1,
  isWaiBi {TEXT} DEFAULT 'n',
  isBankCard {TEXT} DEFAULT 'n',
  isDeposit {TEXT} DEFAULT 'n',
  SaleValue {MONEY} DEFAULT 0,
  CheckValue {MONEY} DEFAULT 0,
  MokuanID {TEXT} DEFAULT '',
  isStop {TEXT} DEFAULT 'n',
  IsSystem {TEXT} DEFAULT 'n',
  Memo {TEXT} DEFAULT '',
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
INSERT INTO CW_CheckoutType (CheckTypeID, CheckTypeName, ShowOrder, ToRmbRate, isBankCard, IsSystem) VALUES ('XianJin', '现金', 1, 1, 'n', 'y');
INSERT INTO CW_CheckoutType (CheckTypeID, CheckTypeName, ShowOrder, ToRmbRate, isBankCard, IsSystem) VALUES ('IdCard', '充值卡', 2, 1, 'n', 'y');
INSERT INTO CW_CheckoutType (CheckTypeID, CheckTypeName, ShowOrder, ToRmbRate, isBankCard, IsSystem) VALUES ('GiveCard', '赠送卡', 3, 1, 'n', 'y');
INSERT INTO CW_CheckoutType (CheckTypeID, CheckTypeName, ShowOrder, ToRmbRate, isBankCard, IsSystem) VALUES ('GuaZhang', '挂帐', 4, 1, 'n', 'y');
INSERT INTO CW_CheckoutType (CheckTypeID, CheckTypeName, ShowOrder, ToRmbRate, isBankCard, IsSystem) VALUES ('JiFenCard', '积分卡', 5, 1, 'n', 'y');
INSERT INTO CW_CheckoutType (CheckTypeID, CheckTypeName, ShowOrder, ToRmbRate, isBankCard, IsSystem) VALUES ('JiCiCard', '计次卡', 6, 1, 'n', 'y');
INSERT INTO CW_CheckoutType (CheckTypeID, CheckTypeName, ShowOrder, ToRmbRate, isBankCard, IsSystem) VALUES ('ShiDuanCard', '时段卡', 7, 1, 'n', 'y');
INSERT INTO CW_CheckoutType (CheckTypeID, CheckTypeName, ShowOrder, ToRmbRate, isBankCard, IsSystem) VALUES ('YhkCard', '优惠卡', 8, 1, 'n', 'y');
INSERT INTO CW_CheckoutType (CheckTypeID, CheckTypeName, ShowOrder, ToRmbRate, isBankCard, IsSystem) VALUES ('QianDan', '签单', 9, 1, 'n', 'y');
INSERT INTO CW_CheckoutType (CheckTypeID, CheckTypeName, ShowOrder, ToRmbRate, isBankCard, IsSystem) VALUES ('PaoDan', '跑单', 10, 1, 'n', 'y');
INSERT INTO CW_CheckoutType (CheckTypeID, CheckTypeName, ShowOrder, ToRmbRate, isBankCard, IsSystem) VALUES ('JinLiCan', '经理餐', 11, 1, 'n', 'y');
INSERT INTO CW_CheckoutType (CheckTypeID, CheckTypeName, ShowOrder, ToRmbRate, isBankCard, IsSystem) VALUES ('KFCheck', '客房挂帐', 12, 1, 'n', 'y');
INSERT INTO CW_CheckoutType (CheckTypeID, CheckTypeName, ShowOrder, ToRmbRate, isBankCard, IsSystem) VALUES ('WaiBiShuaKa', '外币刷卡', 13, 1, 'y', 'y');
INSERT INTO CW_CheckoutType (CheckTypeID, CheckTypeName, ShowOrder, ToRmbRate, isBankCard, IsSystem) VALUES ('ShuaKa', '刷卡', 14, 1, 'y', 'y');

-- version: 2

-- Income and expense records: drafts (Status 'n') until audited ('y').
-- Package ticket and coupon sales are written audited, with the number of
-- tickets in ClientLinkValue and the shift's name in Memo.
CREATE TABLE CW_InOutRec (
  BillID {TEXT} PRIMARY KEY,
  HotelID {TEXT},
  HotelName {TEXT},
  CreateDate {TEXT},
  YSDH {TEXT} DEFAULT '',
  AccountID {TEXT},
  AccountName {TEXT},
  InOutTypeID {TEXT},
  InOutTypeName {TEXT},
  CheckTypeID {TEXT},
  CheckTypeName {TEXT},
  KeMuID {TEXT},
  KeMuName {TEXT},
  ZhaiYaoID {TEXT},
  ZhaiYaoName {TEXT},
  ClientID {TEXT},
  ClientName {TEXT},
  ClientLinkValue {DECIMAL} DEFAULT 0,
  SumMoney {MONEY} DEFAULT 0,
  BkSumMoney {MONEY} DEFAULT 0,
  InOutMode {TEXT},
  Status {TEXT} DEFAULT 'n',
  MokuanID {TEXT},
  Operator {TEXT},
  Auditor {TEXT},
  Assessor {TEXT},
  AuditDate {TEXT},
  Memo {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX CW_InOutRec_Type ON CW_InOutRec (InOutTypeID, AuditDate);

-- Accounting subjects: a tree of at most four levels, four characters a
-- level in KeMuTreeID. YeFxFlag 'in' for a credit (income) subject, 'out'
-- for a debit (expense) subject.
CREATE TABLE CW_CwKm (
  KeMuTreeID {TEXT} PRIMARY KEY,
  KeMuID {TEXT},
  KeMuName {TEXT},
  YeFxFlag {TEXT} DEFAULT 'in',
  isLastNode {TEXT} DEFAULT 'n',
  isStop {TEXT} DEFAULT 'n',
  IsSystem {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

-- version: 3

-- Income and expense types. System types (isSystem 'y') are written by
-- their own writers and can neither be deleted nor renamed; types the
-- operator adds get "A" and the time of day (HHmmsszzz).
CREATE TABLE CW_InOutType (
  InOutTypeID {TEXT} PRIMARY KEY,
  InOutTypeName {TEXT},
  isSystem {TEXT} DEFAULT 'n',
  isStop {TEXT} DEFAULT 'n',
  ShowOrder {INT} DEFAULT 1,
  Memo {TEXT} DEFAULT '',
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
INSERT INTO CW_InOutType (InOutTypeID, InOutTypeName, isSystem, ShowOrder) VALUES ('TaoPiao', '套票销售', 'y', 1);
INSERT INTO CW_InOutType (InOutTypeID, InOutTypeName, isSystem, ShowOrder) VALUES ('TaoQuan', '套券销售', 'y', 2);

-- version: 4

-- Standard summaries: a tree like the subjects', the code is the key.
CREATE TABLE CW_zhaiYaoBiao (
  ZhaiYaoID {TEXT} PRIMARY KEY,
  ZhaiYaoName {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

-- The system types of the income and expense records and of every
-- writer of the cash book; a store that already holds a code keeps it.
INSERT INTO CW_InOutType (InOutTypeID, InOutTypeName, isSystem, isStop, ShowOrder, Memo) VALUES ('CGYFK', '采购预付款', 'y', 'n', 1, '') ON CONFLICT (InOutTypeID) DO NOTHING;
INSERT INTO CW_InOutType (InOutTypeID, InOutTypeName, isSystem, isStop, ShowOrder, Memo) VALUES ('CKYSK', '销售预收款', 'y', 'n', 2, '') ON CONFLICT (InOutTypeID) DO NOTHING;
INSERT INTO CW_InOutType (InOutTypeID, InOutTypeName, isSystem, isStop, ShowOrder, Memo) VALUES ('GZYSK', '挂帐预收款', 'y', 'n', 3, '') ON CONFLICT (InOutTypeID) DO NOTHING;
INSERT INTO CW_InOutType (InOutTypeID, InOutTypeName, isSystem, isStop, ShowOrder, Memo) VALUES ('CGFK', '采购付款', 'y', 'n', 4, '') ON CONFLICT (InOutTypeID) DO NOTHING;
INSERT INTO CW_InOutType (InOutTypeID, InOutTypeName, isSystem, isStop, ShowOrder, Memo) VALUES ('CGTXK', '采购退货退现款', 'y', 'n', 5, '') ON CONFLICT (InOutTypeID) DO NOTHING;
INSERT INTO CW_InOutType (InOutTypeID, InOutTypeName, isSystem, isStop, ShowOrder, Memo) VALUES ('GZSK', '挂帐收款', 'y', 'n', 6, '') ON CONFLICT (InOutTypeID) DO NOTHING;
INSERT INTO CW_InOutType (InOutTypeID, InOutTypeName, isSystem, isStop, ShowOrder, Memo) VALUES ('IdCard', '充值卡', 'y', 'n', 7, '') ON CONFLICT (InOutTypeID) DO NOTHING;
INSERT INTO CW_InOutType (InOutTypeID, InOutTypeName, isSystem, isStop, ShowOrder, Memo) VALUES ('JiCiCard', '计次卡充值', 'y', 'n', 8, '') ON CONFLICT (InOutTypeID) DO NOTHING;
INSERT INTO CW_InOutType (InOutTypeID, InOutTypeName, isSystem, isStop, ShowOrder, Memo) VALUES ('ShiDuanCard', '时段卡充值', 'y', 'n', 9, '') ON CONFLICT (InOutTypeID) DO NOTHING;
INSERT INTO CW_InOutType (InOutTypeID, InOutTypeName, isSystem, isStop, ShowOrder, Memo) VALUES ('YGJK', '员工借款', 'y', 'n', 10, '') ON CONFLICT (InOutTypeID) DO NOTHING;
INSERT INTO CW_InOutType (InOutTypeID, InOutTypeName, isSystem, isStop, ShowOrder, Memo) VALUES ('YGJC', '员工奖惩', 'y', 'n', 11, '') ON CONFLICT (InOutTypeID) DO NOTHING;
INSERT INTO CW_InOutType (InOutTypeID, InOutTypeName, isSystem, isStop, ShowOrder, Memo) VALUES ('TaoPiao', '套票销售', 'y', 'n', 12, '') ON CONFLICT (InOutTypeID) DO NOTHING;
INSERT INTO CW_InOutType (InOutTypeID, InOutTypeName, isSystem, isStop, ShowOrder, Memo) VALUES ('TaoQuan', '套券销售', 'y', 'n', 13, '') ON CONFLICT (InOutTypeID) DO NOTHING;
INSERT INTO CW_InOutType (InOutTypeID, InOutTypeName, isSystem, isStop, ShowOrder, Memo) VALUES ('CKSK', '销售收款', 'y', 'n', 14, '') ON CONFLICT (InOutTypeID) DO NOTHING;
INSERT INTO CW_InOutType (InOutTypeID, InOutTypeName, isSystem, isStop, ShowOrder, Memo) VALUES ('XSTXK', '销售退现款', 'y', 'n', 15, '') ON CONFLICT (InOutTypeID) DO NOTHING;

-- The subjects the writers store without asking, under their level-1
-- parents; a store that already holds a code keeps its own row.
INSERT INTO CW_CwKm (KeMuTreeID, KeMuID, KeMuName, YeFxFlag, isLastNode, isStop, IsSystem) VALUES ('0001', '0001', '营业收入', 'in', 'n', 'n', 'y') ON CONFLICT (KeMuTreeID) DO NOTHING;
INSERT INTO CW_CwKm (KeMuTreeID, KeMuID, KeMuName, YeFxFlag, isLastNode, isStop, IsSystem) VALUES ('00010008', '00010008', '充值卡充值', 'in', 'y', 'n', 'y') ON CONFLICT (KeMuTreeID) DO NOTHING;
INSERT INTO CW_CwKm (KeMuTreeID, KeMuID, KeMuName, YeFxFlag, isLastNode, isStop, IsSystem) VALUES ('00010010', '00010010', '挂帐结算', 'in', 'y', 'n', 'y') ON CONFLICT (KeMuTreeID) DO NOTHING;
INSERT INTO CW_CwKm (KeMuTreeID, KeMuID, KeMuName, YeFxFlag, isLastNode, isStop, IsSystem) VALUES ('00010030', '00010030', '套票套券销售', 'in', 'y', 'n', 'y') ON CONFLICT (KeMuTreeID) DO NOTHING;
INSERT INTO CW_CwKm (KeMuTreeID, KeMuID, KeMuName, YeFxFlag, isLastNode, isStop, IsSystem) VALUES ('0002', '0002', '采购支出', 'out', 'n', 'n', 'y') ON CONFLICT (KeMuTreeID) DO NOTHING;
INSERT INTO CW_CwKm (KeMuTreeID, KeMuID, KeMuName, YeFxFlag, isLastNode, isStop, IsSystem) VALUES ('00020002', '00020002', '采购付款', 'out', 'y', 'n', 'y') ON CONFLICT (KeMuTreeID) DO NOTHING;
INSERT INTO CW_CwKm (KeMuTreeID, KeMuID, KeMuName, YeFxFlag, isLastNode, isStop, IsSystem) VALUES ('0003', '0003', '员工往来', 'out', 'n', 'n', 'y') ON CONFLICT (KeMuTreeID) DO NOTHING;
INSERT INTO CW_CwKm (KeMuTreeID, KeMuID, KeMuName, YeFxFlag, isLastNode, isStop, IsSystem) VALUES ('00030001', '00030001', '员工借款', 'out', 'y', 'n', 'y') ON CONFLICT (KeMuTreeID) DO NOTHING;
INSERT INTO CW_CwKm (KeMuTreeID, KeMuID, KeMuName, YeFxFlag, isLastNode, isStop, IsSystem) VALUES ('00030003', '00030003', '员工奖励', 'out', 'y', 'n', 'y') ON CONFLICT (KeMuTreeID) DO NOTHING;
INSERT INTO CW_CwKm (KeMuTreeID, KeMuID, KeMuName, YeFxFlag, isLastNode, isStop, IsSystem) VALUES ('00030004', '00030004', '员工惩罚', 'in', 'y', 'n', 'y') ON CONFLICT (KeMuTreeID) DO NOTHING;
INSERT INTO CW_CwKm (KeMuTreeID, KeMuID, KeMuName, YeFxFlag, isLastNode, isStop, IsSystem) VALUES ('0004', '0004', '会员卡收入', 'in', 'n', 'n', 'y') ON CONFLICT (KeMuTreeID) DO NOTHING;
INSERT INTO CW_CwKm (KeMuTreeID, KeMuID, KeMuName, YeFxFlag, isLastNode, isStop, IsSystem) VALUES ('00040001', '00040001', '充值卡充值', 'in', 'y', 'n', 'y') ON CONFLICT (KeMuTreeID) DO NOTHING;
INSERT INTO CW_CwKm (KeMuTreeID, KeMuID, KeMuName, YeFxFlag, isLastNode, isStop, IsSystem) VALUES ('0006', '0006', '现款购退', 'out', 'n', 'n', 'y') ON CONFLICT (KeMuTreeID) DO NOTHING;
INSERT INTO CW_CwKm (KeMuTreeID, KeMuID, KeMuName, YeFxFlag, isLastNode, isStop, IsSystem) VALUES ('00060001', '00060001', '现款采购', 'out', 'y', 'n', 'y') ON CONFLICT (KeMuTreeID) DO NOTHING;
INSERT INTO CW_CwKm (KeMuTreeID, KeMuID, KeMuName, YeFxFlag, isLastNode, isStop, IsSystem) VALUES ('00060006', '00060006', '现款退货', 'in', 'y', 'n', 'y') ON CONFLICT (KeMuTreeID) DO NOTHING;

-- The lists read records by type and month, the journal by date.
CREATE INDEX CW_InOutRec_TypeDate ON CW_InOutRec (InOutTypeID, CreateDate);
CREATE INDEX CW_BookOfAccount_Date ON CW_BookOfAccount (CreateDate);

-- version: 5

-- The kinds of document the manager's hub of waiting documents lists, in
-- their order. isMokuan 'y' marks a kind kept for another module.
CREATE TABLE Sys_BuziType (
  BusinessType {TEXT} PRIMARY KEY,
  BuziTypeName {TEXT},
  isStop {TEXT} DEFAULT 'n',
  isMokuan {TEXT} DEFAULT 'n',
  ShowOrder {INT} DEFAULT 1,
  isTransfer {TEXT} DEFAULT 'n'
);
INSERT INTO Sys_BuziType (BusinessType, BuziTypeName, ShowOrder) VALUES ('CG', '采购入库单', 1);
INSERT INTO Sys_BuziType (BusinessType, BuziTypeName, ShowOrder) VALUES ('CT', '采购退货单', 2);
INSERT INTO Sys_BuziType (BusinessType, BuziTypeName, ShowOrder) VALUES ('CGDD', '采购订单', 3);
INSERT INTO Sys_BuziType (BusinessType, BuziTypeName, ShowOrder) VALUES ('DB', '仓库调拨单', 4);
INSERT INTO Sys_BuziType (BusinessType, BuziTypeName, ShowOrder) VALUES ('PD', '库存盘点单', 5);
INSERT INTO Sys_BuziType (BusinessType, BuziTypeName, ShowOrder) VALUES ('BS', '仓库报损单', 6);
INSERT INTO Sys_BuziType (BusinessType, BuziTypeName, ShowOrder) VALUES ('NL', '领料出库单', 7);
INSERT INTO Sys_BuziType (BusinessType, BuziTypeName, ShowOrder) VALUES ('TL', '退料入库单', 8);
INSERT INTO Sys_BuziType (BusinessType, BuziTypeName, ShowOrder) VALUES ('TJ', '库存调价单', 9);
INSERT INTO Sys_BuziType (BusinessType, BuziTypeName, ShowOrder) VALUES ('EmpInOut', '员工借款', 10);
INSERT INTO Sys_BuziType (BusinessType, BuziTypeName, ShowOrder) VALUES ('CwInOut', '业务收支', 11);
INSERT INTO Sys_BuziType (BusinessType, BuziTypeName, ShowOrder) VALUES ('EmpBreak', '员工请假', 12);
INSERT INTO Sys_BuziType (BusinessType, BuziTypeName, ShowOrder) VALUES ('EmpJC', '员工奖惩', 13);

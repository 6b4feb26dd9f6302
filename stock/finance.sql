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

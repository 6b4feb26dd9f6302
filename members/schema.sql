-- Member cards, on-account clients and the card-value log. These tables
-- live on the head-office database, so that a card issued in one store is
-- valid in every store of the group. The balance columns of the card rows
-- are a cache of the card-value log and can be rebuilt from it.

-- version: 1

-- One row per member card, of every kind (CardGroupID: IdCard, FuCard,
-- JiFenCard, JiCiCard, ShiDuanCard); CardTypeID is the card type.
CREATE TABLE HY_Member (
  CardCode {TEXT} PRIMARY KEY,
  CardFaceID {TEXT},
  CardGroupID {TEXT},
  CardTypeID {TEXT},
  CardTypeName {TEXT},
  isBlankOut {TEXT} DEFAULT 'n',
  isCalJiFenAndAgio {TEXT} DEFAULT '0',
  AgioRate {DECIMAL} DEFAULT 1,
  MoneyOrTimes {DECIMAL} DEFAULT 0,
  CzSumMoney {DECIMAL} DEFAULT 0,
  CzSumTimes {DECIMAL} DEFAULT 0,
  XFMoneyOrTimes {DECIMAL} DEFAULT 0,
  NowJiFen {DECIMAL} DEFAULT 0,
  SumJiFen {DECIMAL} DEFAULT 0,
  CalTimes {DECIMAL} DEFAULT 0,
  GiveDays {DECIMAL} DEFAULT 0,
  TimesLimit {DECIMAL} DEFAULT 0,
  TimesLimitMode {TEXT},
  StartDate {TEXT},
  CreateDate {TEXT},
  EndDate {TEXT},
  PrvRealDate {TEXT},
  Password {TEXT},
  isQianZhangXiaoFei {TEXT},
  isFuCard {TEXT} DEFAULT 'n',
  SupCardCode {TEXT},
  SupCardFaceID {TEXT},
  isAttach {TEXT} DEFAULT 'n',
  HotelID {TEXT},
  HotelName {TEXT},
  Operator {TEXT},
  SalerCode {TEXT},
  SalerName {TEXT},
  AdviserCode {TEXT},
  AdviserName {TEXT},
  KeFuCode {TEXT},
  KeFuName {TEXT},
  GdCardNo {TEXT},
  ClientName {TEXT},
  Sex {TEXT},
  Birthday {TEXT},
  Phone {TEXT},
  Address {TEXT},
  PostCode {TEXT},
  EmailCode {TEXT},
  Fax {TEXT},
  Memo {TEXT},
  HomePhone {TEXT},
  QQCode {TEXT},
  MSNCode {TEXT},
  ZhiYe {TEXT},
  XingZuo {TEXT},
  ShuXiang {TEXT},
  XuXing {TEXT},
  HeightBMI {TEXT},
  SanWeiDu {TEXT},
  XuYa {TEXT},
  MaiBo {TEXT},
  PaperTypeID {TEXT},
  PaperTypeName {TEXT},
  JiGuan {TEXT},
  CarCode {TEXT},
  ChengHu {TEXT},
  XinYang {TEXT},
  JinJi {TEXT},
  LifeXiGuan {TEXT},
  XingQHH {TEXT},
  ClientTypeID {TEXT},
  ClientTypeName {TEXT},
  ZkZhiWenOne {TEXT},
  ZkZhiWenTwo {TEXT},
  ZkZhiWenThree {TEXT},
  ZkZhiWenFour {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX HY_Member_CardFaceID ON HY_Member (CardFaceID);
CREATE INDEX HY_Member_CardGroupID ON HY_Member (CardGroupID);

-- Pictures of a card holder or an on-account client, one row per card
-- code and kind (GuaZhang for on-account clients).
CREATE TABLE HY_CardImage (
  CardCode {TEXT} NOT NULL,
  CardGroupID {TEXT} NOT NULL DEFAULT '',
  PhotoImg {BLOB},
  UnderWriteImg {BLOB},
  ZhiWenOneImg {BLOB},
  ZhiWenTwoImg {BLOB},
  ZhiWenThreeImg {BLOB},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n',
  PRIMARY KEY (CardCode, CardGroupID)
);

-- On-account clients: companies or persons who consume on account and
-- settle later. GuaZhangMoney is the open amount net of prepayment.
CREATE TABLE HY_QianYueKF (
  WldwID {TEXT} PRIMARY KEY,
  UnitName {TEXT},
  CardTypeID {TEXT},
  CardTypeName {TEXT},
  GuaZhangMoney {DECIMAL} DEFAULT 0,
  YFKMoney {DECIMAL} DEFAULT 0,
  LimitMoney {DECIMAL} DEFAULT 0,
  CzSumMoney {DECIMAL},
  XFMoneyOrTimes {DECIMAL} DEFAULT 0,
  NowJiFen {DECIMAL} DEFAULT 0,
  SumJiFen {DECIMAL} DEFAULT 0,
  AgioRate {DECIMAL} DEFAULT 1,
  isCalJiFenAndAgio {TEXT} DEFAULT '0',
  CalTimes {DECIMAL} DEFAULT 1,
  isAttach {TEXT} DEFAULT 'n',
  isBlankOut {TEXT} DEFAULT 'n',
  CreateDate {TEXT},
  Birthday {TEXT},
  Linkman {TEXT},
  Phone {TEXT},
  Fax {TEXT},
  Address {TEXT},
  PostCode {TEXT},
  Email {TEXT},
  BankName {TEXT},
  BankAccount {TEXT},
  MoneyInOut {TEXT},
  Shuihao {TEXT},
  MoneyType {TEXT},
  GdCardNo {TEXT},
  Memo {TEXT},
  PrvRealDate {TEXT},
  Operator {TEXT},
  AdviserCode {TEXT},
  AdviserName {TEXT},
  HotelID {TEXT},
  ClientTypeID {TEXT},
  ClientTypeName {TEXT},
  XingZuo {TEXT},
  ShuXiang {TEXT},
  XuXing {TEXT},
  HeightBMI {TEXT},
  SanWeiDu {TEXT},
  XuYa {TEXT},
  MaiBo {TEXT},
  QQCode {TEXT},
  MSNCode {TEXT},
  ZhiYe {TEXT},
  PaperTypeID {TEXT},
  PaperTypeName {TEXT},
  HomePhone {TEXT},
  JiGuan {TEXT},
  CarCode {TEXT},
  ChengHu {TEXT},
  XinYang {TEXT},
  JinJi {TEXT},
  LifeXiGuan {TEXT},
  XingQHH {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

-- The card-value log: one row per change of a card's value, uses or
-- points. CardTypeID holds the card KIND and CardGroupID the card TYPE,
-- the reverse of HY_Member. HotelID is the store of the operation,
-- FkHotelID the store that issued the card.
CREATE TABLE HY_CardValueOpLog (
  CardOpLsh {TEXT} PRIMARY KEY,
  FkHotelID {TEXT},
  HotelID {TEXT},
  HotelName {TEXT},
  CardTypeID {TEXT},
  OpTypeFlag {TEXT},
  MokuanID {TEXT},
  CKSN {TEXT},
  AccountID {TEXT},
  AccountName {TEXT},
  CheckTypeID {TEXT},
  CheckTypeName {TEXT},
  CheckTypeEnID {TEXT},
  CheckGroupID {TEXT},
  CheckGroupName {TEXT},
  ToRmbRate {DECIMAL},
  BankCardCode {TEXT},
  KeMuID {TEXT},
  KeMuName {TEXT},
  ZhaiYaoID {TEXT},
  ZhaiYaoName {TEXT},
  CardCode {TEXT},
  CardFaceID {TEXT},
  ClientName {TEXT},
  CardGroupID {TEXT},
  CardGroupName {TEXT},
  OldJiFenValue {DECIMAL},
  OldCardValue {DECIMAL},
  JiFenValue {DECIMAL} DEFAULT 0,
  CardValue {DECIMAL} DEFAULT 0,
  NowJiFenValue {DECIMAL},
  NowCardValue {DECIMAL},
  ZsCardValue {DECIMAL} DEFAULT 0,
  Operator {TEXT},
  CreateDate {TEXT},
  CreateTime {TEXT},
  isAudit {TEXT} DEFAULT 'y',
  Auditor {TEXT},
  AuditDate {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n',
  Memo {TEXT},
  CheckoutDate {TEXT},
  BanCiName {TEXT},
  isChoiced {TEXT} DEFAULT 'y',
  isGzCheck {TEXT} DEFAULT 'n',
  GzCheckMoney {DECIMAL} DEFAULT 0,
  GzCheckDate {TEXT},
  GzCheckOperator {TEXT},
  SalerCode {TEXT},
  SalerName {TEXT},
  SaleTcMoney {DECIMAL} DEFAULT 0,
  isInvoice {TEXT} DEFAULT 'n',
  EndDate {TEXT},
  issend {TEXT}
);
CREATE INDEX HY_CardValueOpLog_Card ON HY_CardValueOpLog (CardCode, CardTypeID, OpTypeFlag);
CREATE INDEX HY_CardValueOpLog_Date ON HY_CardValueOpLog (CheckoutDate);

-- version: 2

-- Columns the customer-service and receivables windows read of a client.
ALTER TABLE HY_QianYueKF ADD COLUMN SalerCode {TEXT} DEFAULT '';
ALTER TABLE HY_QianYueKF ADD COLUMN SalerName {TEXT} DEFAULT '';
ALTER TABLE HY_QianYueKF ADD COLUMN MokuanID {TEXT} DEFAULT '';

-- The log columns that the recharges do not write get explicit defaults:
-- empty text and 0. PostgreSQL changes the defaults in place; SQLite
-- cannot, so there the table is made anew with its rows.
--postgres:ALTER TABLE HY_CardValueOpLog ALTER COLUMN MokuanID SET DEFAULT '';
--postgres:ALTER TABLE HY_CardValueOpLog ALTER COLUMN Auditor SET DEFAULT '';
--postgres:ALTER TABLE HY_CardValueOpLog ALTER COLUMN AuditDate SET DEFAULT '';
--postgres:ALTER TABLE HY_CardValueOpLog ALTER COLUMN ToRmbRate SET DEFAULT 0;
--postgres:ALTER TABLE HY_CardValueOpLog ALTER COLUMN CheckTypeEnID SET DEFAULT '';
--postgres:ALTER TABLE HY_CardValueOpLog ALTER COLUMN CheckGroupID SET DEFAULT '';
--postgres:ALTER TABLE HY_CardValueOpLog ALTER COLUMN CheckGroupName SET DEFAULT '';
--postgres:ALTER TABLE HY_CardValueOpLog ALTER COLUMN BankCardCode SET DEFAULT '';
--postgres:ALTER TABLE HY_CardValueOpLog ALTER COLUMN EndDate SET DEFAULT '';
--postgres:ALTER TABLE HY_CardValueOpLog ALTER COLUMN issend SET DEFAULT '';
--postgres:DROP INDEX HY_CardValueOpLog_Date;
--sqlite:CREATE TABLE HY_CardValueOpLog_v2 (
--sqlite:  CardOpLsh {TEXT} PRIMARY KEY,
--sqlite:  FkHotelID {TEXT},
--sqlite:  HotelID {TEXT},
--sqlite:  HotelName {TEXT},
--sqlite:  CardTypeID {TEXT},
--sqlite:  OpTypeFlag {TEXT},
--sqlite:  MokuanID {TEXT} DEFAULT '',
--sqlite:  CKSN {TEXT},
--sqlite:  AccountID {TEXT},
--sqlite:  AccountName {TEXT},
--sqlite:  CheckTypeID {TEXT},
--sqlite:  CheckTypeName {TEXT},
--sqlite:  CheckTypeEnID {TEXT} DEFAULT '',
--sqlite:  CheckGroupID {TEXT} DEFAULT '',
--sqlite:  CheckGroupName {TEXT} DEFAULT '',
--sqlite:  ToRmbRate {DECIMAL} DEFAULT 0,
--sqlite:  BankCardCode {TEXT} DEFAULT '',
--sqlite:  KeMuID {TEXT},
--sqlite:  KeMuName {TEXT},
--sqlite:  ZhaiYaoID {TEXT},
--sqlite:  ZhaiYaoName {TEXT},
--sqlite:  CardCode {TEXT},
--sqlite:  CardFaceID {TEXT},
--sqlite:  ClientName {TEXT},
--sqlite:  CardGroupID {TEXT},
--sqlite:  CardGroupName {TEXT},
--sqlite:  OldJiFenValue {DECIMAL},
--sqlite:  OldCardValue {DECIMAL},
--sqlite:  JiFenValue {DECIMAL} DEFAULT 0,
--sqlite:  CardValue {DECIMAL} DEFAULT 0,
--sqlite:  NowJiFenValue {DECIMAL},
--sqlite:  NowCardValue {DECIMAL},
--sqlite:  ZsCardValue {DECIMAL} DEFAULT 0,
--sqlite:  Operator {TEXT},
--sqlite:  CreateDate {TEXT},
--sqlite:  CreateTime {TEXT},
--sqlite:  isAudit {TEXT} DEFAULT 'y',
--sqlite:  Auditor {TEXT} DEFAULT '',
--sqlite:  AuditDate {TEXT} DEFAULT '',
--sqlite:  isTransfer {TEXT} DEFAULT 'n',
--sqlite:  isBackup {TEXT} DEFAULT 'n',
--sqlite:  Memo {TEXT},
--sqlite:  CheckoutDate {TEXT},
--sqlite:  BanCiName {TEXT},
--sqlite:  isChoiced {TEXT} DEFAULT 'y',
--sqlite:  isGzCheck {TEXT} DEFAULT 'n',
--sqlite:  GzCheckMoney {DECIMAL} DEFAULT 0,
--sqlite:  GzCheckDate {TEXT},
--sqlite:  GzCheckOperator {TEXT},
--sqlite:  SalerCode {TEXT},
--sqlite:  SalerName {TEXT},
--sqlite:  SaleTcMoney {DECIMAL} DEFAULT 0,
--sqlite:  isInvoice {TEXT} DEFAULT 'n',
--sqlite:  EndDate {TEXT} DEFAULT '',
--sqlite:  issend {TEXT} DEFAULT ''
--sqlite:);
--sqlite:INSERT INTO HY_CardValueOpLog_v2 SELECT CardOpLsh, FkHotelID, HotelID, HotelName, CardTypeID, OpTypeFlag,
--sqlite:  MokuanID, CKSN, AccountID, AccountName, CheckTypeID, CheckTypeName, CheckTypeEnID, CheckGroupID,
--sqlite:  CheckGroupName, ToRmbRate, BankCardCode, KeMuID, KeMuName, ZhaiYaoID, ZhaiYaoName, CardCode, CardFaceID,
--sqlite:  ClientName, CardGroupID, CardGroupName, OldJiFenValue, OldCardValue, JiFenValue, CardValue, NowJiFenValue,
--sqlite:  NowCardValue, ZsCardValue, Operator, CreateDate, CreateTime, isAudit, Auditor, AuditDate, isTransfer,
--sqlite:  isBackup, Memo, CheckoutDate, BanCiName, isChoiced, isGzCheck, GzCheckMoney, GzCheckDate, GzCheckOperator,
--sqlite:  SalerCode, SalerName, SaleTcMoney, isInvoice, EndDate, issend FROM HY_CardValueOpLog;
--sqlite:DROP TABLE HY_CardValueOpLog;
--sqlite:ALTER TABLE HY_CardValueOpLog_v2 RENAME TO HY_CardValueOpLog;
--sqlite:CREATE INDEX HY_CardValueOpLog_Card ON HY_CardValueOpLog (CardCode, CardTypeID, OpTypeFlag);
-- The log by business date and operation (the analyses and summaries).
CREATE INDEX HY_CardValueOpLog_DateOp ON HY_CardValueOpLog (CheckoutDate, OpTypeFlag);

-- version: 3

-- The counters of the keys of head-office rows (card types, non-member
-- clients, business cards and their types), so that two stores of a group
-- never give two rows the same key. With one database for store and head
-- office this is the store's own counter table.
CREATE TABLE IF NOT EXISTS Sys_Maxlsh (
  LshID {TEXT} PRIMARY KEY,
  LshCode {TEXT} NOT NULL,
  CurYear {TEXT} NOT NULL DEFAULT '',
  CurMonth {TEXT} NOT NULL DEFAULT '',
  CurDay {TEXT} NOT NULL DEFAULT '',
  CurLsh {TEXT} NOT NULL DEFAULT '0',
  UNIQUE (LshCode, CurYear, CurMonth, CurDay)
);

-- Code lists; InfoTypeID FHY are the types of non-member clients.
CREATE TABLE HY_InitInfo (
  InfoCode {TEXT} PRIMARY KEY,
  InfoName {TEXT},
  InfoTypeID {TEXT},
  HotelID {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX HY_InitInfo_Type ON HY_InitInfo (InfoTypeID);

-- Non-member clients, grouped by an FHY type (ClientTypeID = InfoCode).
CREATE TABLE HY_ClientService (
  ClientServiceID {TEXT} PRIMARY KEY,
  ClientName {TEXT},
  Sex {TEXT},
  ClientTypeID {TEXT},
  ClientLevel {TEXT},
  ClientServiceType {TEXT},
  CardNumber {TEXT},
  ZhiWei {TEXT},
  Mobile {TEXT},
  Phone {TEXT},
  Fax {TEXT},
  Email {TEXT},
  Address {TEXT},
  PostCode {TEXT},
  Birthday {TEXT},
  CreateDateTime {TEXT},
  Memo {TEXT},
  AreaName {TEXT} DEFAULT '',
  SalesMan {TEXT} DEFAULT '',
  JiangKangZk {TEXT} DEFAULT '',
  ShengHeXG {TEXT} DEFAULT '',
  GongZuoHJ {TEXT} DEFAULT '',
  ClientAiHao {TEXT} DEFAULT '',
  HotelID {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX HY_ClientService_Type ON HY_ClientService (ClientTypeID);

-- Business-card types.
CREATE TABLE HY_CallingCardType (
  CallingCardTypeID {TEXT} PRIMARY KEY,
  CallingCardTypeName {TEXT},
  HotelID {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

-- Business cards, with the picture of the card (JPEG).
CREATE TABLE HY_CallingCard (
  CardCode {TEXT} PRIMARY KEY,
  Name {TEXT},
  Sex {TEXT},
  CallingCardTypeID {TEXT},
  CorpName {TEXT},
  Duty {TEXT},
  Mobile {TEXT},
  Phone {TEXT},
  Fax {TEXT},
  Email {TEXT},
  Http {TEXT},
  Address {TEXT},
  Postcode {TEXT},
  Birthday {TEXT},
  Memo {TEXT},
  mpImage {BLOB},
  CreateDate {TEXT},
  HotelID {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX HY_CallingCard_Type ON HY_CallingCard (CallingCardTypeID);

-- version: 4

-- Balances, totals and points written by increments before those were
-- rounded in the statement: SQLite kept sums such as 0.7 - 0.4 as binary
-- doubles a fraction off the four-decimal amount. (PostgreSQL stores
-- NUMERIC exactly.)
--sqlite:UPDATE HY_Member SET MoneyOrTimes = ROUND(MoneyOrTimes, 4), CzSumMoney = ROUND(CzSumMoney, 4), CzSumTimes = ROUND(CzSumTimes, 4), XFMoneyOrTimes = ROUND(XFMoneyOrTimes, 4), NowJiFen = ROUND(NowJiFen, 4), SumJiFen = ROUND(SumJiFen, 4), CalTimes = ROUND(CalTimes, 4);
--sqlite:UPDATE HY_QianYueKF SET GuaZhangMoney = ROUND(GuaZhangMoney, 4), YFKMoney = ROUND(YFKMoney, 4), CzSumMoney = ROUND(CzSumMoney, 4), XFMoneyOrTimes = ROUND(XFMoneyOrTimes, 4), NowJiFen = ROUND(NowJiFen, 4), SumJiFen = ROUND(SumJiFen, 4);
--sqlite:UPDATE HY_CardValueOpLog SET OldCardValue = ROUND(OldCardValue, 4), NowCardValue = ROUND(NowCardValue, 4), OldJiFenValue = ROUND(OldJiFenValue, 4), NowJiFenValue = ROUND(NowJiFenValue, 4);

-- version: 5

-- The star signs of the holders in the texts of the card forms' list
-- (earlier versions wrote shorter texts with other date ranges).
UPDATE HY_Member SET XingZuo = '白羊座(ARIES) 3.21-4.20' WHERE XingZuo = '白羊座(3.21-4.19)';
UPDATE HY_Member SET XingZuo = '金牛座(TAURUS)4.21-5.20' WHERE XingZuo = '金牛座(4.20-5.20)';
UPDATE HY_Member SET XingZuo = '双子座(GEMINI)5.21-6.20' WHERE XingZuo = '双子座(5.21-6.21)';
UPDATE HY_Member SET XingZuo = '巨蟹座(CANER)6.21-7.20' WHERE XingZuo = '巨蟹座(6.22-7.22)';
UPDATE HY_Member SET XingZuo = '狮子座(LEO)7.21-8.20' WHERE XingZuo = '狮子座(7.23-8.22)';
UPDATE HY_Member SET XingZuo = '处女座(VIRGO)8.21-9.20' WHERE XingZuo = '处女座(8.23-9.22)';
UPDATE HY_Member SET XingZuo = '天秤座(LIBRA)9.21-10.20' WHERE XingZuo = '天秤座(9.23-10.23)';
UPDATE HY_Member SET XingZuo = '天蝎座(SCORPIO)10.21-11.20' WHERE XingZuo = '天蝎座(10.24-11.22)';
UPDATE HY_Member SET XingZuo = '射手座(SAGITTARIUS)11.21-12.20' WHERE XingZuo = '射手座(11.23-12.21)';
UPDATE HY_Member SET XingZuo = '摩羯座(CAPRICORN)12.21-1.20' WHERE XingZuo = '摩羯座(12.22-1.19)';
UPDATE HY_Member SET XingZuo = '水瓶座(AQUAOIUS)1.21-2.20' WHERE XingZuo = '水瓶座(1.20-2.18)';
UPDATE HY_Member SET XingZuo = '双鱼座(PISCES)2.21-3.20' WHERE XingZuo = '双鱼座(2.19-3.20)';
UPDATE HY_QianYueKF SET XingZuo = '白羊座(ARIES) 3.21-4.20' WHERE XingZuo = '白羊座(3.21-4.19)';
UPDATE HY_QianYueKF SET XingZuo = '金牛座(TAURUS)4.21-5.20' WHERE XingZuo = '金牛座(4.20-5.20)';
UPDATE HY_QianYueKF SET XingZuo = '双子座(GEMINI)5.21-6.20' WHERE XingZuo = '双子座(5.21-6.21)';
UPDATE HY_QianYueKF SET XingZuo = '巨蟹座(CANER)6.21-7.20' WHERE XingZuo = '巨蟹座(6.22-7.22)';
UPDATE HY_QianYueKF SET XingZuo = '狮子座(LEO)7.21-8.20' WHERE XingZuo = '狮子座(7.23-8.22)';
UPDATE HY_QianYueKF SET XingZuo = '处女座(VIRGO)8.21-9.20' WHERE XingZuo = '处女座(8.23-9.22)';
UPDATE HY_QianYueKF SET XingZuo = '天秤座(LIBRA)9.21-10.20' WHERE XingZuo = '天秤座(9.23-10.23)';
UPDATE HY_QianYueKF SET XingZuo = '天蝎座(SCORPIO)10.21-11.20' WHERE XingZuo = '天蝎座(10.24-11.22)';
UPDATE HY_QianYueKF SET XingZuo = '射手座(SAGITTARIUS)11.21-12.20' WHERE XingZuo = '射手座(11.23-12.21)';
UPDATE HY_QianYueKF SET XingZuo = '摩羯座(CAPRICORN)12.21-1.20' WHERE XingZuo = '摩羯座(12.22-1.19)';
UPDATE HY_QianYueKF SET XingZuo = '水瓶座(AQUAOIUS)1.21-2.20' WHERE XingZuo = '水瓶座(1.20-2.18)';
UPDATE HY_QianYueKF SET XingZuo = '双鱼座(PISCES)2.21-3.20' WHERE XingZuo = '双鱼座(2.19-3.20)';

-- version: 6

-- The card balance rebuild sums the whole log by card code (case-blind)
-- and kind: an index in that order that holds every column the sums need
-- lets it read the index alone, in order, without sorting or hashing the
-- log. On SQLite it takes the place of the card index, whose columns it
-- begins with; on PostgreSQL its keys are the lowered codes.
--sqlite:DROP INDEX IF EXISTS HY_CardValueOpLog_Card;
--sqlite:CREATE INDEX HY_CardValueOpLog_Card ON HY_CardValueOpLog (CardCode, CardTypeID, OpTypeFlag, HotelID, CardValue, JiFenValue, ZsCardValue, GzCheckMoney);
--postgres:CREATE INDEX IF NOT EXISTS HY_CardValueOpLog_CardSums ON HY_CardValueOpLog (lower(CAST(CardCode AS TEXT)), lower(CAST(CardTypeID AS TEXT))) INCLUDE (CardCode, CardTypeID, OpTypeFlag, HotelID, CardValue, JiFenValue, ZsCardValue, GzCheckMoney);

-- version: 7

-- PostgreSQL: the rebuild sums the log per card, kind, operation and store
-- first, as the index orders it, and tells the operations and stores apart
-- in those few rows per card afterwards: the index orders all four.
--postgres:DROP INDEX IF EXISTS HY_CardValueOpLog_CardSums;
--postgres:CREATE INDEX IF NOT EXISTS HY_CardValueOpLog_CardSums ON HY_CardValueOpLog (lower(CAST(CardCode AS TEXT)), lower(CAST(CardTypeID AS TEXT)), CAST(OpTypeFlag AS TEXT), CAST(HotelID AS TEXT)) INCLUDE (CardCode, CardTypeID, OpTypeFlag, HotelID, CardValue, JiFenValue, ZsCardValue, GzCheckMoney);
-- PostgreSQL: card pages filled to half, so that the rebuild, rewriting
-- the cached balances and totals of every card, can put each new row
-- beside the old one: then none of the card table's indexes, none of which
-- holds those columns, has to change.
--postgres:ALTER TABLE HY_Member SET (fillfactor = 50);

-- Customer service: the package tickets (one row per numbered ticket) and
-- the items that goods tickets and coupons pay for. Ticket and coupon
-- types are rows of CW_CheckoutType whose IsSystem is P1 to P3 or Q1 to Q3.
-- Dates are 'yyyy-MM-dd' texts; a ticket's Status is '0' for sale, '1'
-- sold, '2' used, '3' void.

-- version: 1

CREATE TABLE TP_TaoPiao (
  TaoPiaoID {TEXT} PRIMARY KEY,
  CheckTypeID {TEXT},
  CreateDateTime {TEXT},
  StartDateTime {TEXT},
  EndDateTime {TEXT},
  Status {TEXT} DEFAULT '0',
  CKSN {TEXT},
  CheckDateTime {TEXT},
  CheckOperator {TEXT},
  Operator {TEXT},
  HotelID {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  Memo {TEXT}
);
CREATE INDEX TP_TaoPiao_Type ON TP_TaoPiao (CheckTypeID, Status);

-- IsSystem names the list a row belongs to (P2, P3, Q2, Q3); one item
-- once per list of a type.
CREATE TABLE TPQ_BindItem (
  CheckTypeID {TEXT} NOT NULL,
  IsSystem {TEXT} NOT NULL DEFAULT '',
  BindItemID {TEXT} NOT NULL,
  BindItemName {TEXT},
  BindItemTypeFlag {TEXT} NOT NULL DEFAULT '',
  PRIMARY KEY (CheckTypeID, IsSystem, BindItemID)
);
CREATE INDEX TPQ_BindItem_Item ON TPQ_BindItem (BindItemID, BindItemTypeFlag);

-- version: 2

-- Coupons: unnumbered pieces kept as a counted stock, one row per
-- movement. OpMode 'DJ' registered and 'JZ' taken back add Number, 'XS'
-- sold and 'BF' scrapped subtract it. Dates are 'yyyy-MM-dd' texts.
CREATE TABLE Tq_TaoQuan (
  TaoQuanID {TEXT} PRIMARY KEY,
  CheckTypeID {TEXT},
  StartDateTime {TEXT},
  EndDateTime {TEXT},
  Number {DECIMAL} DEFAULT 0,
  OpMode {TEXT},
  Status {TEXT} DEFAULT '0',
  Operator {TEXT},
  CreateDateTime {TEXT},
  HotelID {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT},
  Memo {TEXT}
);
CREATE INDEX Tq_TaoQuan_Type ON Tq_TaoQuan (CheckTypeID, OpMode);

-- version: 3

-- Fitness training items, keyed by the time of day of their creation
-- ("HHmmsszzz").
CREATE TABLE Cs_JianShenItem (
  JsItemCode {TEXT} PRIMARY KEY,
  JsItemName {TEXT},
  isStop {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n'
);

-- Locker hires: one row a contract, keyed by the store, the date
-- ("yyyyMMdd") and the time ("HHmmsszzz") of its creation. HireStatus 'c'
-- draft, 'y' in force, 'n' ended; dates are 'yyyy-MM-dd' texts. The front
-- desk's console made the table with a numbered key and the columns it
-- reads; where that one stands it is rebuilt here with its rows kept.
CREATE TABLE IF NOT EXISTS Cs_CabinetHireLog (
  OpLsh {IDENTITY},
  CardCode {TEXT},
  HireStatus {TEXT} DEFAULT 'c',
  CabinetCode {TEXT},
  HireMoney {MONEY} DEFAULT 0,
  YaJinMoney {MONEY} DEFAULT 0,
  StartDate {TEXT},
  EndDate {TEXT},
  DutyCode {TEXT},
  CreateDate {TEXT},
  Operator {TEXT},
  Memo {TEXT},
  isBackup {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n'
);
CREATE TABLE Cs_CabinetHireLogFull (
  OpLsh {TEXT} PRIMARY KEY,
  CabinetCode {TEXT},
  CardCode {TEXT},
  CardFaceID {TEXT},
  CardGroupID {TEXT},
  ClientName {TEXT},
  HireMoney {MONEY} DEFAULT 0,
  YaJinMoney {MONEY} DEFAULT 0,
  HireStatus {TEXT} DEFAULT 'c',
  StartDate {TEXT},
  EndDate {TEXT},
  CreateDate {TEXT},
  DutyCode {TEXT},
  Operator {TEXT},
  isAudit {TEXT} DEFAULT 'n',
  AuditDate {TEXT},
  Auditor {TEXT},
  EndOperator {TEXT},
  Memo {TEXT},
  isBackup {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n'
);
INSERT INTO Cs_CabinetHireLogFull (OpLsh, CabinetCode, CardCode, CardFaceID, CardGroupID, ClientName, HireMoney,
  YaJinMoney, HireStatus, StartDate, EndDate, CreateDate, DutyCode, Operator, isAudit, AuditDate, Auditor,
  EndOperator, Memo, isBackup, isTransfer)
SELECT CAST(OpLsh AS TEXT), CabinetCode, CardCode, CardCode, 'MemberCard', '', COALESCE(HireMoney, 0),
  COALESCE(YaJinMoney, 0), COALESCE(HireStatus, 'c'), StartDate, EndDate, CreateDate, DutyCode, Operator,
  CASE WHEN HireStatus = 'c' THEN 'n' ELSE 'y' END, CreateDate, '', '', Memo, COALESCE(isBackup, 'n'),
  COALESCE(isTransfer, 'n')
FROM Cs_CabinetHireLog;
DROP TABLE Cs_CabinetHireLog;
ALTER TABLE Cs_CabinetHireLogFull RENAME TO Cs_CabinetHireLog;
CREATE INDEX Cs_CabinetHireLog_Card ON Cs_CabinetHireLog (CardCode, HireStatus);
CREATE INDEX Cs_CabinetHireLog_Locker ON Cs_CabinetHireLog (CabinetCode, HireStatus, StartDate);
CREATE INDEX Cs_CabinetHireLog_InForce ON Cs_CabinetHireLog (HireStatus, StartDate, EndDate);

-- The money of locker hires taken and paid back in the shift (DepositMoney:
-- rent and deposit in, a deposit paid back out), added up by the shift
-- handover by OpenDate, BanCiName and Operator.
CREATE TABLE CY_OpenXFK (
  KTSN {TEXT},
  HandCode {TEXT},
  HotelID {TEXT},
  MokuanID {TEXT},
  HandTypeID {TEXT},
  DepositMoney {MONEY} DEFAULT 0,
  CheckTypeID {TEXT},
  CheckTypeName {TEXT},
  ToRmbRate {DECIMAL} DEFAULT 1,
  Operator {TEXT},
  CreateDate {TEXT},
  CreateTime {TEXT},
  OpenDate {TEXT},
  CheckoutDate {TEXT},
  BanCiName {TEXT},
  isCheckout {TEXT} DEFAULT 'n',
  CheckOperator {TEXT},
  BankCardNo {TEXT},
  CurPosName {TEXT},
  Memo {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX CY_OpenXFK_Shift ON CY_OpenXFK (OpenDate, BanCiName, Operator);
CREATE INDEX CY_OpenXFK_Bill ON CY_OpenXFK (KTSN);

-- version: 4

-- Member leave: one row a leave, keyed by the store, "yyMMdd" and
-- "HHmmsszzz" of its creation. DayNumber is the days from StartDate to
-- EndDate that the card's end date was moved by when the leave was saved.
-- isAudit 'n' entered, 'y' in force (the swipe-in refuses the card), 'c'
-- closed once ended. Dates are 'yyyy-MM-dd' texts.
CREATE TABLE Cs_MemberBreak (
  OpLsh {TEXT} PRIMARY KEY,
  CardCode {TEXT},
  CardFaceID {TEXT},
  CardGroupID {TEXT},
  ClientName {TEXT},
  Phone {TEXT},
  StartDate {TEXT},
  EndDate {TEXT},
  DayNumber {INT} DEFAULT 0,
  Title {TEXT},
  isAudit {TEXT} DEFAULT 'n',
  Auditor {TEXT},
  AuditDate {TEXT},
  Operator {TEXT},
  CreateDate {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX Cs_MemberBreak_Created ON Cs_MemberBreak (CreateDate);
CREATE INDEX Cs_MemberBreak_Card ON Cs_MemberBreak (CardCode, isAudit, EndDate);
CREATE INDEX Cs_MemberBreak_Audit ON Cs_MemberBreak (isAudit, EndDate);

-- Body checks: the member's measurements as typed (texts, no units), a
-- remark and the doctor's opinion (rich text), keyed like the leave.
CREATE TABLE Cs_MemberTiJian (
  TjOpLsh {TEXT} PRIMARY KEY,
  CardCode {TEXT},
  CardFaceID {TEXT},
  CardGroupID {TEXT},
  ClientName {TEXT},
  ShengGao {TEXT},
  TiZhong {TEXT},
  XueYa {TEXT},
  XinLv {TEXT},
  JinWei {TEXT},
  YaoWei {TEXT},
  ZuoTunWei {TEXT},
  TunWei {TEXT},
  YouTunWei {TEXT},
  ZuoDaTuiWei {TEXT},
  ZuoXiaoTuiWei {TEXT},
  YouDaTuiWei {TEXT},
  YouXiaoTuiWei {TEXT},
  LongEerTouJi {TEXT},
  LongSanTouJi {TEXT},
  ZhiFangHanLiang {TEXT},
  WoLi {TEXT},
  WoTui {TEXT},
  YangWoFen {TEXT},
  FuWoChengFen {TEXT},
  TiQianQuFen {TEXT},
  Memo {TEXT},
  OperateLog {TEXT},
  CreateDate {TEXT},
  Operator {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX Cs_MemberTiJian_Created ON Cs_MemberTiJian (CreateDate);
CREATE INDEX Cs_MemberTiJian_Card ON Cs_MemberTiJian (CardCode);

-- Fitness plans: one training item with its figures as typed, and the
-- training log (rich text), keyed like the leave.
CREATE TABLE Cs_JianShenPlan (
  JsOpLsh {TEXT} PRIMARY KEY,
  CardCode {TEXT},
  CardFaceID {TEXT},
  CardGroupID {TEXT},
  ClientName {TEXT},
  JsItemCode {TEXT},
  JsItemName {TEXT},
  StartDate {TEXT},
  EndDate {TEXT},
  NanDu {TEXT},
  SuDu {TEXT},
  JuLi {TEXT},
  ZhongLiang {TEXT},
  CiShu {TEXT},
  ZhuShu {TEXT},
  HaoMa {TEXT},
  Memo {TEXT},
  OperateLog {TEXT},
  CreateDate {TEXT},
  Operator {TEXT},
  isBackup {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n'
);
CREATE INDEX Cs_JianShenPlan_Created ON Cs_JianShenPlan (CreateDate);
CREATE INDEX Cs_JianShenPlan_Card ON Cs_JianShenPlan (CardCode);

-- version: 5

-- Text messages sent to customers and received from them. Their rows come
-- from the message gateway outside the programs, which only read them.
-- CardCode is the customer's key and CardGroupID its kind (IdCard,
-- JiFenCard, JiCiCard, ShiDuanCard, GuaZhang, CallCard, NorClient);
-- SendDateTime is "yyyy-MM-dd HH:mm".
CREATE TABLE IF NOT EXISTS Sms_SendLog (
  SendLsh {IDENTITY},
  CardCode {TEXT},
  CardGroupID {TEXT},
  SendDateTime {TEXT},
  ShortMsg {TEXT},
  SendOperator {TEXT}
);
CREATE INDEX IF NOT EXISTS Sms_SendLog_Card ON Sms_SendLog (CardCode, SendDateTime);

CREATE TABLE IF NOT EXISTS Sms_ReceiveLog (
  ReceiveLsh {IDENTITY},
  CardCode {TEXT},
  CardGroupID {TEXT},
  SendDateTime {TEXT},
  ShortMsg {TEXT},
  CreateDateTime {TEXT},
  Operator {TEXT}
);
CREATE INDEX IF NOT EXISTS Sms_ReceiveLog_Card ON Sms_ReceiveLog (CardCode, SendDateTime);

-- A customer's history read by its key and dates: payment rows by the
-- customer they were paid for, whole bills by the customer of their
-- discount.
CREATE INDEX IF NOT EXISTS CY_CheckOutDetail_Vip ON CY_CheckOutDetail (VipID, CheckDate);
CREATE INDEX IF NOT EXISTS CY_CheckOut_AgioVip ON CY_CheckOut (AgioVipID, CheckoutDate);

-- version: 6

-- Today's reminders list the locker hires ending by a day.
CREATE INDEX IF NOT EXISTS Cs_CabinetHireLog_End ON Cs_CabinetHireLog (EndDate);

-- version: 7

-- Private coaching sales: lessons (or hours) of one coaching item with one
-- coach, keyed by the store, the date ("yyMMdd") and the time
-- ("HHmmsszzz") of their creation. isAudit 'n' draft, 'y' sold (final);
-- a sale is open while EndDate is today or later and Number > UseNumber.
-- The shift takings count the sold ones by OpenDate, BanCiName, Auditor.
CREATE TABLE JS_XsSelfTeacherLog (
  OpLsh {TEXT} PRIMARY KEY,
  CardCode {TEXT},
  CardFaceID {TEXT},
  CardGroupID {TEXT},
  ClientName {TEXT},
  ItemCode {TEXT},
  ItemName {TEXT},
  ItemTypeFlg {TEXT},
  TeacherCode {TEXT},
  TeacherName {TEXT},
  Number {MONEY} DEFAULT 0,
  Price {MONEY} DEFAULT 0,
  SumMoney {MONEY} DEFAULT 0,
  UseNumber {MONEY} DEFAULT 0,
  isGive {TEXT} DEFAULT 'n',
  CreateDate {TEXT},
  Operator {TEXT},
  EndDate {TEXT},
  Memo {TEXT},
  isAudit {TEXT} DEFAULT 'n',
  OpenDate {TEXT},
  BanCiName {TEXT},
  Auditor {TEXT},
  DutyCode {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX JS_XsSelfTeacherLog_End ON JS_XsSelfTeacherLog (EndDate);
CREATE INDEX JS_XsSelfTeacherLog_Card ON JS_XsSelfTeacherLog (CardCode, EndDate);
CREATE INDEX JS_XsSelfTeacherLog_Face ON JS_XsSelfTeacherLog (CardFaceID, EndDate);
CREATE INDEX JS_XsSelfTeacherLog_Shift ON JS_XsSelfTeacherLog (OpenDate, BanCiName);

-- Private coaching uses: the lessons taken of one sale (ParentOpLsh),
-- keyed as the sales are; isAudit 'y' once saved (final).
CREATE TABLE JS_XfSelfTeacherLog (
  OpLsh {TEXT} PRIMARY KEY,
  ParentOpLsh {TEXT},
  CardCode {TEXT},
  CardFaceID {TEXT},
  CardGroupID {TEXT},
  ClientName {TEXT},
  ItemCode {TEXT},
  ItemName {TEXT},
  ItemTypeFlg {TEXT},
  TeacherCode {TEXT},
  TeacherName {TEXT},
  Number {MONEY} DEFAULT 0,
  CreateDate {TEXT},
  Operator {TEXT},
  Memo {TEXT},
  isAudit {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX JS_XfSelfTeacherLog_Audit ON JS_XfSelfTeacherLog (isAudit);
CREATE INDEX JS_XfSelfTeacherLog_Date ON JS_XfSelfTeacherLog (CreateDate);
CREATE INDEX JS_XfSelfTeacherLog_Sale ON JS_XfSelfTeacherLog (ParentOpLsh);

-- version: 8

-- Incoming calls: one row a call that reached the store, written by the
-- telephone's caller recognition outside the programs; the call log reads
-- them and writes only the remark (Memo). ClientTypeID is the kind of a
-- recognised caller (IdCard, JiFenCard, JiCiCard, ShiDuanCard, GuaZhang,
-- NorClient, CallCard), ClientID its key in that register. CreateDate is
-- "yyyy-MM-dd HH:mm", compared as text. OpLsh numbers the calls so that a
-- remark goes to its own call.
CREATE TABLE IF NOT EXISTS Cs_ComePhoneLog (
  OpLsh {IDENTITY},
  Phone {TEXT},
  ClientTypeID {TEXT},
  ClientID {TEXT},
  ClientName {TEXT},
  Operator {TEXT},
  CreateDate {TEXT},
  Memo {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX IF NOT EXISTS Cs_ComePhoneLog_Created ON Cs_ComePhoneLog (CreateDate);

-- Tables of the core services. Text columns compare without regard to case;
-- flags are 'y'/'n' texts, dates 'yyyy-MM-dd' and times 'HH:mm' texts.

-- version: 1

-- Global settings: one row per module; 'SN' is the front-desk row, the
-- other row is the catalogue copy that the settings editors keep in step.
CREATE TABLE sys_system (
  MokuanID {TEXT} PRIMARY KEY,
  HotelID {TEXT},
  HotelName {TEXT},
  FootnoteOne {TEXT},
  FootnoteTwo {TEXT},
  FootnoteThree {TEXT},
  FootnoteFour {TEXT},
  isPrintByGroup {TEXT} DEFAULT 'n',
  isPrintZSC {TEXT} DEFAULT 'n',
  isBindCancelToGive {TEXT} DEFAULT 'n',
  IsAvgPriceWriteToChengBen {TEXT} DEFAULT 'n',
  CkDbTaxRate {FLOAT} DEFAULT 0,
  IsAutoCheckGoodsCleft {TEXT} DEFAULT 'n',
  isLsMemberInFd {TEXT} DEFAULT 'n',
  IcCardType {TEXT} DEFAULT '0',
  IcCardMachine {TEXT},
  IcCardCom {TEXT},
  DayStartTime {TEXT} DEFAULT '06:00',
  DayEndTime {TEXT} DEFAULT '05:59',
  GCancelItemMinute {INT} DEFAULT 0,
  GNumberMinute {INT} DEFAULT 0,
  PinyinmaMode {TEXT} DEFAULT '1',
  isPrintImg {TEXT} DEFAULT 'n',
  NextTime {INT} DEFAULT 5,
  stepTime {INT} DEFAULT 10,
  delayTime {INT} DEFAULT 10,
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

-- Catalogue and appearance settings, with the copies of front-desk settings
-- that the catalogue module reads.
CREATE TABLE CY_config (
  RowID {IDENTITY},
  SoftLogoImg {BLOB},
  SoftCoverImg {BLOB},
  isVisualCard {TEXT} DEFAULT 'n',
  VisualCardCom {TEXT} DEFAULT 'com1',
  CardFoot1 {TEXT}, CardFoot2 {TEXT}, CardFoot3 {TEXT}, CardFoot4 {TEXT}, CardFoot5 {TEXT},
  CardFoot6 {TEXT}, CardFoot7 {TEXT}, CardFoot8 {TEXT}, CardFoot9 {TEXT}, CardFoot10 {TEXT},
  isCardUseLimit {TEXT} DEFAULT 'n',
  isCardUseLimitTimes {INT} DEFAULT 0,
  isBillFormat {TEXT} DEFAULT 'n',
  isPrintToCF {TEXT} DEFAULT 'n',
  isOnBill {TEXT} DEFAULT 'n',
  isPrintItemSet {TEXT} DEFAULT 'n',
  isPrintByCancel {TEXT} DEFAULT 'n',
  isPrintToDL {TEXT} DEFAULT 'n',
  isPrintWithDl {TEXT} DEFAULT 'n',
  PdaPrintTime {INT} DEFAULT 0,
  isCpPrintPrice {TEXT} DEFAULT 'n',
  isDlPrintPrice {TEXT} DEFAULT 'n',
  isAgioAudit {TEXT} DEFAULT 'n',
  isItemCancel {TEXT} DEFAULT 'n',
  isAllCancel {TEXT} DEFAULT 'n',
  isGuazhangAudit {TEXT} DEFAULT 'n',
  isGiveAudit {TEXT} DEFAULT 'n',
  isQianDanAudit {TEXT} DEFAULT 'n',
  isPaoDanAudit {TEXT} DEFAULT 'n',
  isJingLiCanAudit {TEXT} DEFAULT 'n',
  isCardMoneyLimitHint {TEXT} DEFAULT 'n',
  CardMoneyLimitHintCash {MONEY} DEFAULT 0,
  isCardLastHint {TEXT} DEFAULT 'n',
  CardLastDays {INT} DEFAULT 0,
  isCardEndDateHint {TEXT} DEFAULT 'n',
  CardEndDateDays {INT} DEFAULT 0,
  isCardJiFenHint {TEXT} DEFAULT 'n',
  CardJiFenNumber {INT} DEFAULT 0,
  isSwitchGiveGifts {TEXT} DEFAULT 'n',
  isGifts {TEXT} DEFAULT 'n',
  isMemberClient {TEXT} DEFAULT 'n',
  isJiCiCardClient {TEXT} DEFAULT 'n',
  isJiFenCardClient {TEXT} DEFAULT 'n',
  isYHKClient {TEXT} DEFAULT 'n',
  isGuaZhangClient {TEXT} DEFAULT 'n',
  isNorClient {TEXT} DEFAULT 'n',
  isGiveGifts {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

-- Front-desk, checkout and queue-rule settings.
CREATE TABLE SN_config (
  RowID {IDENTITY},
  TeJiaFlag {TEXT} DEFAULT 'n',
  isOpenHandXd {TEXT} DEFAULT 'n',
  isJzCanAgio {TEXT} DEFAULT 'y',
  isInputCardHao {TEXT} DEFAULT 'n',
  isQdPDJlcInCw {TEXT} DEFAULT 'YW',
  isWatierFeeInCw {TEXT} DEFAULT 'NW',
  isItemCancelAudit {TEXT} DEFAULT 'n',
  isAllCancelAudit {TEXT} DEFAULT 'n',
  isGiveReason {TEXT} DEFAULT 'n',
  IsDefaultLtAgio {TEXT} DEFAULT '0',
  isAppendMoneyAgio {TEXT} DEFAULT 'n',
  isServerMoneyAgio {TEXT} DEFAULT 'n',
  isCalGiftsMoney {TEXT} DEFAULT 'y',
  isCalServiceMoney {TEXT} DEFAULT 'y',
  isItemCancel {TEXT} DEFAULT 'n',
  isAllCancel {TEXT} DEFAULT 'n',
  isGuazhangAudit {TEXT} DEFAULT 'n',
  isGiveAudit {TEXT} DEFAULT 'n',
  isQianDanAudit {TEXT} DEFAULT 'n',
  isPaoDanAudit {TEXT} DEFAULT 'n',
  isJingLiCanAudit {TEXT} DEFAULT 'n',
  isAgioAudit {TEXT} DEFAULT 'n',
  isJsYjZsXs {TEXT} DEFAULT '0',
  isJsTcZJEAgio {TEXT} DEFAULT '0',
  WaiterTcRate {FLOAT} DEFAULT 1,
  isSwitchGiveGifts {TEXT} DEFAULT 'n',
  isGifts {TEXT} DEFAULT 'n',
  isMemberClient {TEXT} DEFAULT 'n',
  isJiFenCardClient {TEXT} DEFAULT 'n',
  isGuaZhangClient {TEXT} DEFAULT 'n',
  isJiCiCardClient {TEXT} DEFAULT 'n',
  isYHKClient {TEXT} DEFAULT 'n',
  isNorClient {TEXT} DEFAULT 'n',
  isGiveGifts {TEXT} DEFAULT 'n',
  isCardMoneyLimitHint {TEXT} DEFAULT 'n',
  CardMoneyLimitHintCash {MONEY} DEFAULT 0,
  isCardLastHint {TEXT} DEFAULT 'n',
  CardLastDays {INT} DEFAULT 0,
  isCardEndDateHint {TEXT} DEFAULT 'n',
  CardEndDateDays {INT} DEFAULT 0,
  isCardJiFenHint {TEXT} DEFAULT 'n',
  CardJiFenNumber {INT} DEFAULT 0,
  isCardUseLimit {TEXT} DEFAULT 'n',
  isCardUseLimitTimes {INT} DEFAULT 0,
  isKouJiCiardOnEnter {TEXT} DEFAULT 'n',
  isBillFormat {TEXT} DEFAULT 'n',
  isPrintToCF {TEXT} DEFAULT 'n',
  isOnBill {TEXT} DEFAULT 'n',
  isPrintItemSet {TEXT} DEFAULT 'n',
  isPrintByCancel {TEXT} DEFAULT 'n',
  isPrintToDL {TEXT} DEFAULT 'n',
  isPrintWithDl {TEXT} DEFAULT 'n',
  PdaPrintTime {INT} DEFAULT 0,
  isCpPrintPrice {TEXT} DEFAULT 'n',
  isDlPrintPrice {TEXT} DEFAULT 'n',
  isAutoWriteShiftTime {TEXT} DEFAULT 'y',
  isToFirstOrLast {TEXT} DEFAULT 'y',
  isNoShiftComeback {TEXT} DEFAULT 'y',
  isWaiterEndTimeOrder {TEXT} DEFAULT 'n',
  LiuPaiShift {TEXT} DEFAULT 'WeiPai',
  CwLiuPaiShift {TEXT} DEFAULT 'WeiPai',
  DianZhongShift {TEXT} DEFAULT 'YuanPai',
  CallZhongShift {TEXT} DEFAULT 'YuanPai',
  isChangeWaiterTime {TEXT} DEFAULT 'n',
  isChoiceWaiterRule {TEXT} DEFAULT 'DL',
  OtherWaiterGroupOrder {TEXT} DEFAULT 'YP',
  isBbOfDianZhong {TEXT} DEFAULT 'n',
  isBbOfCallZhong {TEXT} DEFAULT 'n',
  isBbOfCwlp {TEXT} DEFAULT 'n',
  isBbOfCnlp {TEXT} DEFAULT 'n',
  isShangZhongAudit {TEXT} DEFAULT 'n',
  isAutoModJsByQjXj {TEXT} DEFAULT 'n',
  isItemCancelShift {TEXT} DEFAULT 'n',
  isItemCancelNoShift {TEXT} DEFAULT 'n',
  isAuotChangJsStatus {TEXT} DEFAULT 'y',
  isCheckWaiterEndTime {TEXT} DEFAULT 'n',
  WaiterShuKaSzXzMinute {INT} DEFAULT 0,
  WaiterOrderTime {INT} DEFAULT 30,
  DelayTimeMuch {INT} DEFAULT 10,
  TouZhongTimeMuch {INT} DEFAULT 5,
  PaoZhongTimeMuch {INT} DEFAULT 10,
  isWaiterSkGlp {TEXT} DEFAULT 'n',
  isGuaPaiOrder {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

-- This computer's settings row, keyed by the upper-cased computer name.
CREATE TABLE SN_LocalConfig (
  CurPosName {TEXT} PRIMARY KEY,
  WarehouseID {TEXT},
  WarehouseName {TEXT},
  BuyItemWinStyle {TEXT},
  CheckOutWinStyle {TEXT},
  isCashbox {TEXT},
  CashboxProgram {TEXT},
  isAuditMode {TEXT},
  KeyOperatorAuditMode {TEXT},
  isAutoWriteGetMoney {TEXT},
  ReportFormat {TEXT},
  isEnterNumberInput {TEXT},
  isAutoClear {TEXT},
  isClientShow {TEXT},
  isExitAfterCheck {TEXT},
  isYinDanVisible {TEXT},
  ZfPrintName {TEXT},
  isTimeAlert {TEXT},
  CheckPrintName {TEXT},
  ClientShowType {TEXT},
  ClientShowCom {TEXT},
  ServiceEndVoiveFile {TEXT},
  LedType {TEXT},
  KdBillPrintName {TEXT},
  isInfoOnComputer {TEXT},
  isRefurbishInfoOnLedTime {TEXT},
  isNullWaiterInfoOnLed {TEXT},
  NullWaiterInfoOnLedTime {INT},
  NullWaiterRoomSxPl {INT},
  WorkWaiterRoomSxPl {INT},
  isAduioCard {TEXT},
  iSpeechType {TEXT},
  iVoiceRate {INT},
  iVoiceVolume {INT},
  iVoivePunctuation {INT},
  iVoiveTimes {INT},
  isPrintToZF {TEXT},
  isShowAllEmp {TEXT},
  isLeaveHandBrand {TEXT},
  RefurbishFrequency {INT},
  RefurbishInfoFrequency {INT},
  AlertNumber {INT},
  RefurbishWaitorFrequency {INT},
  isClientServiceHint {TEXT},
  isCheckItemOrder {TEXT},
  isCalItemMoney {TEXT},
  isServiceEndHint {TEXT},
  isServiceEndVoiceHint {TEXT},
  isLocalVoice {TEXT},
  isInfoOnLed {TEXT},
  RefurbishInfoOnLedTime {INT},
  InfoOnLedTime {INT},
  isPhoneHint {TEXT},
  RefurbishPhoneFrequency {INT},
  PhoneAlertNumber {INT},
  isWaiterOnDutyWav {TEXT},
  WaiterOnDutyWavFile {TEXT},
  WaiterOnDutyWavFormat {TEXT},
  WaiterStatusShuaXinRate {INT},
  QzfRoomSxPl {INT},
  OpenHandSxPl {INT},
  isHideWaiterNoTimeRecord {TEXT},
  isNullHandCanXD {TEXT},
  isCheckOfYingDan {TEXT},
  isAutoWriteSaler {TEXT},
  isLocalCpPrint {TEXT},
  isPrintHandZhuanZhang {TEXT},
  isPrintWaiterPFD {TEXT},
  isPrintCGDAfterXd {TEXT},
  isPrtCGDAfterChangeWaiter {TEXT},
  isAutoConfimWaiter {TEXT},
  isShuaKaPrintXP {TEXT},
  isSkFaileVoice {TEXT},
  isSkSuccessVoice {TEXT},
  isComePhone {TEXT},
  CheckPrintZs {INT},
  ShuaKaPrintName {TEXT},
  WaiterPFDPrintName {TEXT},
  WaiterRoomID {TEXT},
  PrnName {TEXT}
);

-- Stores of the group (owned by HR; the first run creates this store's row).
CREATE TABLE HR_Corp (
  HotelID {TEXT} PRIMARY KEY,
  HotelName {TEXT},
  HotelHpCode {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

-- Operator accounts. Password holds a salted PBKDF2 hash, never the password.
CREATE TABLE Sys_Account (
  OpLsh {TEXT} PRIMARY KEY,
  EmployeSN {TEXT} NOT NULL UNIQUE,
  EmployeName {TEXT},
  AuditKaHao {TEXT},
  Password {TEXT},
  isStop {TEXT} DEFAULT 'n',
  HotelID {TEXT},
  ShuRuFa {TEXT},
  PopWinStyle {TEXT},
  QryWinStyle {TEXT},
  SubToAgio {TEXT},
  AgioRate {FLOAT} DEFAULT 1,
  QxkDayXfTimes {FLOAT} DEFAULT 0,
  isNorAudit {TEXT} DEFAULT 'n',
  isKeyAudit {TEXT} DEFAULT 'n',
  XdhChangeItemNumber {TEXT} DEFAULT 'n',
  isChangeTime {TEXT} DEFAULT 'n',
  isZhongFang {TEXT} DEFAULT 'n',
  isGiveItemAudit {TEXT} DEFAULT 'n',
  isChangBanCiAudit {TEXT} DEFAULT 'n',
  ReCheckout {TEXT} DEFAULT 'n',
  isCardTimesAuit {TEXT} DEFAULT 'n',
  isAgioAudit {TEXT} DEFAULT 'n',
  isInputCaseMoney {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX Sys_Account_AuditKaHao ON Sys_Account (AuditKaHao);

-- Rights granted to operators, one row per module number.
CREATE TABLE Sys_popedom (
  popedomSN {TEXT} PRIMARY KEY,
  OpLsh {TEXT} NOT NULL,
  ModuleID {INT} NOT NULL,
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX Sys_popedom_OpLsh ON Sys_popedom (OpLsh, ModuleID);

-- Log of sensitive operations; rows are only appended.
CREATE TABLE Sys_OperateLog (
  LogID {IDENTITY},
  OpTypeID {TEXT},
  OpMemo {TEXT},
  OpReason {TEXT},
  CreateDate {TEXT},
  Operator {TEXT},
  CurPosName {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX Sys_OperateLog_Date ON Sys_OperateLog (CreateDate);

-- Counters of the bill numbers: one row per code and day, or per code.
CREATE TABLE Sys_Maxlsh (
  LshID {TEXT} PRIMARY KEY,
  LshCode {TEXT} NOT NULL,
  CurYear {TEXT} NOT NULL DEFAULT '',
  CurMonth {TEXT} NOT NULL DEFAULT '',
  CurDay {TEXT} NOT NULL DEFAULT '',
  CurLsh {TEXT} NOT NULL DEFAULT '0',
  UNIQUE (LshCode, CurYear, CurMonth, CurDay)
);

-- Cashier shifts ('SN') and the shifts of other modules.
CREATE TABLE Sys_BanCi (
  BanCiID {TEXT} PRIMARY KEY,
  BanCiName {TEXT},
  StartTime {TEXT},
  EndTime {TEXT},
  MokuanID {TEXT},
  HotelID {TEXT},
  ShowOrder {INT} DEFAULT 0,
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

-- version: 2

-- Decisions of commits that span the store and a separate head-office
-- database: a row means "commit", written after both sides were prepared
-- (or with the store's own commit) and removed once both have committed.
-- A prepared transaction found without its row is rolled back.
CREATE TABLE Sys_CommitDecision (
  CommitID {TEXT} PRIMARY KEY,
  DecidedAt {TEXT}
);

-- version: 3

-- The module code that ticket and coupon sales write on their finance
-- records; the cashier's handover sheet lists the records carrying it.
ALTER TABLE CY_config ADD COLUMN MokuanID {TEXT} DEFAULT 'CY';

-- version: 4

-- The days ahead within which today's reminders list the locker hires
-- that end (no settings window sets it; 0 lists those ending by today).
ALTER TABLE CY_config ADD COLUMN CabinetEndDateDays {INT} DEFAULT 0;

-- version: 5

-- Many stores share one head office. A commit's decision is the first row
-- written under its id: "c" (commit) by the workstation that prepared it,
-- "r" (roll back) by a recovery that found it undecided; the one who comes
-- second follows the row that stands.
ALTER TABLE Sys_CommitDecision ADD COLUMN Outcome {TEXT} DEFAULT 'c';

-- This store database's identity, made the first time a commit spans it
-- and a separate head office: the ids of its prepared transactions carry
-- it, so that its recovery finishes its own and no other store's.
CREATE TABLE Sys_StoreIdentity (
  IdentityKey {INT} PRIMARY KEY,
  StoreUid {TEXT} NOT NULL
);

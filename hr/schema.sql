-- HR: departments, employees (technicians included), the HR code lists and
-- the HR bills (leave, award or penalty, department move, dismissal), plus
-- the technicians' holiday and overtime records. Codes and texts are text
-- columns, flags 'y'/'n', dates 'yyyy-MM-dd', times 'HH:mm'. The company
-- rows (HR_Corp) live with the core tables because the login needs them.

-- version: 1

CREATE TABLE HR_Department (
  DepartmentSN {TEXT} PRIMARY KEY,
  DepartmentName {TEXT},
  BmHlpCode {TEXT},
  HotelID {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX HR_Department_Hotel ON HR_Department (HotelID);

CREATE TABLE HR_Employe (
  EmployeSN {TEXT} PRIMARY KEY,
  EmployeName {TEXT},
  Sex {TEXT} DEFAULT '女',
  Nation {TEXT} DEFAULT '汉',
  CardCode {TEXT},
  Birthday {TEXT},
  WorkDate {TEXT},
  KulturLevel {TEXT} DEFAULT '初中',
  Zzmm {TEXT} DEFAULT '团员',
  Marriage {TEXT} DEFAULT '未婚',
  JiGuan {TEXT},
  Phone {TEXT},
  TelPhone {TEXT},
  HandSet {TEXT},
  Address {TEXT},
  Postcode {TEXT},
  Email {TEXT},
  School {TEXT},
  ZhuanYe {TEXT},
  JianLi {TEXT},
  Memo {TEXT},
  HotelID {TEXT},
  DepartmentSN {TEXT},
  DepartmentName {TEXT},
  EmployeTypeID {TEXT},
  EmployeTypeName {TEXT},
  ZhiWei {TEXT},
  BankAccount {TEXT},
  introducer {TEXT},
  isFrock {TEXT} DEFAULT 'n',
  DepositaMoney {MONEY} DEFAULT 0,
  isSaler {TEXT} DEFAULT 'n',
  isOnline {TEXT} DEFAULT 'y',
  ShowOrder {INT} DEFAULT 0,
  isWaiter {TEXT} DEFAULT 'n',
  WaiterLevelID {TEXT},
  WaiterGzRuleID {TEXT},
  ShiftCardCode {TEXT},
  ShiftCardPwd {TEXT},
  WaiterRoomID {TEXT} DEFAULT '0001',
  AviFile {TEXT},
  CardImage {BLOB},
  LifePicture {BLOB},
  ShiftCardMoney {MONEY} DEFAULT 0,
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX HR_Employe_Hotel ON HR_Employe (HotelID, DepartmentSN);
CREATE INDEX HR_Employe_ShiftCard ON HR_Employe (ShiftCardCode);

CREATE TABLE HR_EmployeType (
  EmployeTypeID {TEXT} PRIMARY KEY,
  EmployeTypeName {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

CREATE TABLE HR_LeaveType (
  LeaveTypeID {TEXT} PRIMARY KEY,
  LeaveTypeName {TEXT},
  isXiu {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

-- Code lists: 'LZLX' dismissal types, 'ZWLX' positions, 'BJX' surnames,
-- 'KRCH' salutations.
CREATE TABLE HR_InitData (
  ItemCode {TEXT} PRIMARY KEY,
  ItemTypeID {TEXT} NOT NULL,
  ItemName {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX HR_InitData_Type ON HR_InitData (ItemTypeID);

CREATE TABLE HR_LeaveDetail (
  KqID {TEXT} PRIMARY KEY,
  EmployeSN {TEXT},
  EmployeName {TEXT},
  HotelID {TEXT},
  DepartmentSN {TEXT},
  DepartmentName {TEXT},
  isWaiter {TEXT} DEFAULT 'n',
  LeaveTypeID {TEXT},
  LeaveState {TEXT} DEFAULT '0',
  KqType {TEXT},
  CreateDate {TEXT},
  StartDate {TEXT},
  StartTime {TEXT},
  EndDate {TEXT},
  EndTime {TEXT},
  Reason {TEXT},
  Memo {TEXT},
  Operator {TEXT},
  isAudit {TEXT} DEFAULT 'n',
  Auditor {TEXT},
  AuditDate {TEXT},
  isComeBack {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n'
);
CREATE INDEX HR_LeaveDetail_Employe ON HR_LeaveDetail (EmployeSN, isComeBack);
CREATE INDEX HR_LeaveDetail_Created ON HR_LeaveDetail (CreateDate);

CREATE TABLE HR_AwardPunish (
  JcLsh {TEXT} PRIMARY KEY,
  EmployeSN {TEXT},
  EmployeName {TEXT},
  HotelID {TEXT},
  DepartmentSN {TEXT},
  DepartmentName {TEXT},
  jcType {TEXT} DEFAULT '奖励',
  JcMoney {MONEY} DEFAULT 0,
  jcTitle {TEXT},
  memo {TEXT},
  jcDate {TEXT},
  Assessor {TEXT},
  JcMode {TEXT} DEFAULT '立即发放',
  AccountID {TEXT},
  AccountName {TEXT},
  KeMuID {TEXT},
  KeMuName {TEXT},
  ZhaiYaoID {TEXT},
  ZhaiYaoName {TEXT},
  CheckTypeID {TEXT} DEFAULT 'XianJin',
  CheckTypeName {TEXT} DEFAULT '现金',
  Operator {TEXT},
  CreateDate {TEXT},
  isAudit {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX HR_AwardPunish_Date ON HR_AwardPunish (jcDate);

CREATE TABLE HR_DepartmentMove (
  MoveSN {TEXT} PRIMARY KEY,
  EmployeSN {TEXT},
  EmployeName {TEXT},
  HotelID {TEXT},
  DepartmentSN {TEXT},
  DepartmentName {TEXT},
  EmployeTypeID {TEXT},
  EmployeTypeName {TEXT},
  NewHotelID {TEXT},
  NewDepartmentSN {TEXT},
  NewDepartmentName {TEXT},
  NewEmployeTypeID {TEXT},
  NewEmployeTypeName {TEXT},
  Memo {TEXT},
  CreateDate {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

CREATE TABLE HR_Dimission (
  dimissionSN {TEXT} PRIMARY KEY,
  EmployeSN {TEXT},
  EmployeName {TEXT},
  HotelID {TEXT},
  DepartmentSN {TEXT},
  DepartmentName {TEXT},
  dimissionType {TEXT} DEFAULT '合同期满',
  Memo {TEXT},
  CreateDate {TEXT},
  LeaveDate {TEXT},
  isAudit {TEXT} DEFAULT 'n',
  AuditDate {TEXT},
  Assessor {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

-- Technicians' holidays ('Leave') and overtime ('OverTime'); OpLsh is given
-- by the database, the highest is the newest row.
CREATE TABLE HR_BreakDetail (
  OpLsh {IDENTITY},
  EmployeSN {TEXT},
  EmployeName {TEXT},
  DepartmentSN {TEXT},
  DepartmentName {TEXT},
  EmployeTypeID {TEXT},
  EmployeTypeName {TEXT},
  BreakType {TEXT},
  CreateDate {TEXT},
  StartDate {TEXT},
  StartTime {TEXT},
  EndDate {TEXT},
  EndTime {TEXT},
  Operator {TEXT},
  Memo {TEXT},
  YxBanCiID {TEXT},
  JbBanCiID {TEXT},
  isComeBack {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX HR_BreakDetail_Employe ON HR_BreakDetail (EmployeSN, isComeBack);

-- version: 2

-- Punches of the time clocks, one row per punch; collection never stores
-- the same machine, employee and time twice.
CREATE TABLE KQ_HistoryLog (
  MachineNo {TEXT},
  EmployeSN {TEXT},
  SKDateTime {TEXT},
  HotelID {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX KQ_HistoryLog_Punch ON KQ_HistoryLog (EmployeSN, SKDateTime);
CREATE INDEX KQ_HistoryLog_Time ON KQ_HistoryLog (SKDateTime);

-- Monthly payroll, one row per employee and month. Each wage item and
-- formula item adds a column of its own (named by its FieldCode) at run time.
CREATE TABLE GZ_PutoutByMonth (
  PutoutID {TEXT} PRIMARY KEY,
  ByYear {TEXT},
  ByMonth {TEXT},
  CreateDate {TEXT},
  Operator {TEXT},
  EmployeSN {TEXT},
  EmployeName {TEXT},
  DepartmentSN {TEXT},
  DepartmentName {TEXT},
  EmployeTypeID {TEXT},
  EmployeTypeName {TEXT},
  BankAccount {TEXT},
  isWaiter {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n'
);
CREATE INDEX GZ_PutoutByMonth_Month ON GZ_PutoutByMonth (ByYear, ByMonth);
CREATE INDEX GZ_PutoutByMonth_Created ON GZ_PutoutByMonth (CreateDate);

-- version: 3

-- The technical title the employee query filters on.
ALTER TABLE HR_Employe ADD JiShuZhiCheng {TEXT};

-- Wage items. Each item is a money column, named by its FieldCode, of the
-- base wage standard and of the monthly payroll; items are added and
-- removed at run time. Formula items are payroll columns only.
CREATE TABLE GZ_Item (
  FieldCode {TEXT} PRIMARY KEY,
  FieldName {TEXT},
  OpFlag {TEXT} DEFAULT '加项',
  IsUse {TEXT} DEFAULT 'y',
  ShowOrder {INT} DEFAULT 0,
  isSystem {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

CREATE TABLE GZ_Expression (
  FieldCode {TEXT} PRIMARY KEY,
  FieldName {TEXT},
  isSystem {TEXT} DEFAULT 'y',
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

-- The base wage standard, one row per employee, kept in step by the
-- employee editor.
CREATE TABLE GZ_BaseStandard (
  EmployeSN {TEXT} PRIMARY KEY,
  EmployeName {TEXT},
  DepartmentSN {TEXT},
  DepartmentName {TEXT},
  EmployeTypeID {TEXT},
  EmployeTypeName {TEXT},
  BankAccount {TEXT},
  isWaiter {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n',
  Field0804210001 NUMERIC(18,2),
  Field0804210002 NUMERIC(18,2),
  Field0804210003 NUMERIC(18,2),
  Field0804210004 NUMERIC(18,2),
  Field0804210005 NUMERIC(18,2),
  Field0804210006 NUMERIC(18,2)
);
CREATE INDEX GZ_BaseStandard_Department ON GZ_BaseStandard (DepartmentSN);

-- The items the system fills itself: commissions, tips and results.
INSERT INTO GZ_Item (FieldCode, FieldName, OpFlag, IsUse, ShowOrder, isSystem) VALUES ('Field0804210001', '推销提成', '加项', 'y', 1, 'y');
INSERT INTO GZ_Item (FieldCode, FieldName, OpFlag, IsUse, ShowOrder, isSystem) VALUES ('Field0804210002', '服务提成', '加项', 'y', 2, 'y');
INSERT INTO GZ_Item (FieldCode, FieldName, OpFlag, IsUse, ShowOrder, isSystem) VALUES ('Field0804210003', '业绩提成', '加项', 'y', 3, 'y');
INSERT INTO GZ_Item (FieldCode, FieldName, OpFlag, IsUse, ShowOrder, isSystem) VALUES ('Field0804210004', '服务小费', '加项', 'y', 4, 'y');
INSERT INTO GZ_Item (FieldCode, FieldName, OpFlag, IsUse, ShowOrder, isSystem) VALUES ('Field0804210005', '业绩奖惩', '加项', 'y', 5, 'y');
INSERT INTO GZ_Item (FieldCode, FieldName, OpFlag, IsUse, ShowOrder, isSystem) VALUES ('Field0804210006', '业绩工资', '加项', 'y', 6, 'y');
INSERT INTO GZ_Expression (FieldCode, FieldName, isSystem) VALUES ('FieldExp01', '应发工资', 'y');
INSERT INTO GZ_Expression (FieldCode, FieldName, isSystem) VALUES ('FieldExp02', '应扣工资', 'y');
INSERT INTO GZ_Expression (FieldCode, FieldName, isSystem) VALUES ('FieldExp03', '实发工资', 'y');

ALTER TABLE GZ_PutoutByMonth ADD Field0804210001 NUMERIC(18,2);
ALTER TABLE GZ_PutoutByMonth ADD Field0804210002 NUMERIC(18,2);
ALTER TABLE GZ_PutoutByMonth ADD Field0804210003 NUMERIC(18,2);
ALTER TABLE GZ_PutoutByMonth ADD Field0804210004 NUMERIC(18,2);
ALTER TABLE GZ_PutoutByMonth ADD Field0804210005 NUMERIC(18,2);
ALTER TABLE GZ_PutoutByMonth ADD Field0804210006 NUMERIC(18,2);
ALTER TABLE GZ_PutoutByMonth ADD FieldExp01 NUMERIC(18,2) DEFAULT 0;
ALTER TABLE GZ_PutoutByMonth ADD FieldExp02 NUMERIC(18,2) DEFAULT 0;
ALTER TABLE GZ_PutoutByMonth ADD FieldExp03 NUMERIC(18,2) DEFAULT 0;

-- version: 4

-- An employee number is one employee's, whatever the case it is typed in
-- (the technician number is matched case-blind everywhere): two
-- workstations saving one new number cannot both succeed.
CREATE UNIQUE INDEX HR_Employe_Number ON HR_Employe (UPPER(EmployeSN));

-- version: 5

-- Operators and employees are one set of numbers: an operator account
-- without an employee record gets one, with its number, name and store.
INSERT INTO HR_Employe (EmployeSN, EmployeName, HotelID)
SELECT MIN(TRIM(a.EmployeSN)), MIN(TRIM(a.EmployeName)), MIN(TRIM(a.HotelID))
FROM Sys_Account a
WHERE TRIM(COALESCE(a.EmployeSN, '')) <> ''
  AND NOT EXISTS (SELECT 1 FROM HR_Employe e WHERE UPPER(e.EmployeSN) = UPPER(TRIM(a.EmployeSN)))
GROUP BY UPPER(TRIM(a.EmployeSN));

-- version: 6

-- The day from which a dismissed employee is no longer counted by the daily
-- attendance ('yyyy-MM-dd', empty while he works here): the leaving date of
-- his dismissal. The employee editor leaves it as it is.
ALTER TABLE HR_Employe ADD ServerEndDate {TEXT};

-- version: 7

-- Attendance shifts: up to three working periods, each with its on-duty and
-- off-duty time ('HH:mm' or empty) and whether a punch is required there.
CREATE TABLE KQ_BanCi (
  Bc_no {TEXT} PRIMARY KEY,
  Bc_nm {TEXT},
  Bc_times {INT} DEFAULT 480,
  itime1 {TEXT},
  otime1 {TEXT},
  itime2 {TEXT},
  otime2 {TEXT},
  itime3 {TEXT},
  otime3 {TEXT},
  lit1 {TEXT} DEFAULT 'n',
  lot1 {TEXT} DEFAULT 'n',
  lit2 {TEXT} DEFAULT 'n',
  lot2 {TEXT} DEFAULT 'n',
  lit3 {TEXT} DEFAULT 'n',
  lot3 {TEXT} DEFAULT 'n',
  ispass {TEXT} DEFAULT 'n',
  HotelID {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

-- Monthly rosters: one row per employee and month ('yyyy-MM'), the shift
-- code of each day in dbc_no1 .. dbc_no31. One row per employee and month:
-- two workstations rostering the same employee cannot both succeed.
CREATE TABLE KQ_EmployeBC (
  yymm {TEXT} NOT NULL,
  EmployeSN {TEXT} NOT NULL,
  EmployeName {TEXT},
  DepartmentSN {TEXT},
  DepartmentName {TEXT},
  HotelId {TEXT},
  dbc_no1 {TEXT},
  dbc_no2 {TEXT},
  dbc_no3 {TEXT},
  dbc_no4 {TEXT},
  dbc_no5 {TEXT},
  dbc_no6 {TEXT},
  dbc_no7 {TEXT},
  dbc_no8 {TEXT},
  dbc_no9 {TEXT},
  dbc_no10 {TEXT},
  dbc_no11 {TEXT},
  dbc_no12 {TEXT},
  dbc_no13 {TEXT},
  dbc_no14 {TEXT},
  dbc_no15 {TEXT},
  dbc_no16 {TEXT},
  dbc_no17 {TEXT},
  dbc_no18 {TEXT},
  dbc_no19 {TEXT},
  dbc_no20 {TEXT},
  dbc_no21 {TEXT},
  dbc_no22 {TEXT},
  dbc_no23 {TEXT},
  dbc_no24 {TEXT},
  dbc_no25 {TEXT},
  dbc_no26 {TEXT},
  dbc_no27 {TEXT},
  dbc_no28 {TEXT},
  dbc_no29 {TEXT},
  dbc_no30 {TEXT},
  dbc_no31 {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n',
  PRIMARY KEY (yymm, EmployeSN)
);
CREATE INDEX KQ_EmployeBC_Department ON KQ_EmployeBC (yymm, DepartmentSN);

-- version: 8

-- One payroll row per employee and month: two workstations generating a
-- month at once, or the payroll and the technician sheet, can never leave
-- an employee paid twice. A month that such a race already doubled keeps
-- one row of each employee (its rows are regenerated from the base wages).
DELETE FROM GZ_PutoutByMonth
WHERE EXISTS (SELECT 1 FROM GZ_PutoutByMonth o
              WHERE o.ByYear = GZ_PutoutByMonth.ByYear AND o.ByMonth = GZ_PutoutByMonth.ByMonth
                AND o.EmployeSN = GZ_PutoutByMonth.EmployeSN AND o.PutoutID > GZ_PutoutByMonth.PutoutID);
DROP INDEX GZ_PutoutByMonth_Month;
CREATE UNIQUE INDEX GZ_PutoutByMonth_Month ON GZ_PutoutByMonth (ByYear, ByMonth, EmployeSN);

-- version: 9

-- Hand-written punches: a punch an employee missed on the time clock,
-- counted by the daily attendance once approved. QkDate 'yyyy-MM-dd',
-- QkTime 'HH:mm'.
CREATE TABLE KQ_HandWrite (
  OpLsh {TEXT} PRIMARY KEY,
  EmployeSN {TEXT},
  EmployeName {TEXT},
  HotelID {TEXT},
  DepartmentSN {TEXT},
  DepartmentName {TEXT},
  QkTypeID {TEXT} DEFAULT '模拟打卡',
  QkDate {TEXT},
  QkTime {TEXT},
  memo {TEXT},
  CreateDate {TEXT},
  Operator {TEXT},
  isAudit {TEXT} DEFAULT 'n',
  Auditor {TEXT},
  AuditDate {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX KQ_HandWrite_Date ON KQ_HandWrite (QkDate);
CREATE INDEX KQ_HandWrite_Employe ON KQ_HandWrite (EmployeSN, QkDate);

-- Overtime bills: an employee's extra time on a date, from start to end
-- ('HH:mm', never across midnight), of one of three kinds.
CREATE TABLE KQ_OverTime (
  OpLsh {TEXT} PRIMARY KEY,
  EmployeSN {TEXT},
  EmployeName {TEXT},
  HotelID {TEXT},
  DepartmentSN {TEXT},
  DepartmentName {TEXT},
  JbTypeID {TEXT} DEFAULT '普通加班',
  JbDate {TEXT},
  JbStartTime {TEXT},
  JbEndTime {TEXT},
  memo {TEXT},
  TaoPiaoNumber {INT} DEFAULT 0,
  CreateDate {TEXT},
  Operator {TEXT},
  isAudit {TEXT} DEFAULT 'n',
  Auditor {TEXT},
  AuditDate {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX KQ_OverTime_Date ON KQ_OverTime (JbDate);
CREATE INDEX KQ_OverTime_Employe ON KQ_OverTime (EmployeSN, JbDate);

-- The attendance rules and the collection settings: one row. The six
-- tolerances are whole minutes; the timed collection's interval and times
-- are stored only.
CREATE TABLE KQ_ioConfig (
  I_F_MAX {INT} DEFAULT 15,
  I_B_MIN {INT} DEFAULT 5,
  I_B_MAX {INT} DEFAULT 5,
  O_F_MIN {INT} DEFAULT 5,
  O_B_MAX {INT} DEFAULT 15,
  O_F_MAX {INT} DEFAULT 5,
  IsAutoCaiJ {TEXT} DEFAULT 'n',
  Jg_Times {TEXT} DEFAULT '0',
  time1 {TEXT},
  time2 {TEXT},
  time3 {TEXT},
  time4 {TEXT},
  time5 {TEXT},
  errChul {TEXT} DEFAULT '1',
  BackFileMeans {TEXT} DEFAULT '0',
  BackFilePath {TEXT},
  IsDataBack {TEXT} DEFAULT 'y',
  IsClear {TEXT} DEFAULT 'y',
  BackFileFormat {TEXT} DEFAULT '0',
  IsEmployeKaoQin {TEXT} DEFAULT 'y',
  isEmployeDingCan {TEXT} DEFAULT 'y',
  isJiSGuaPai {TEXT} DEFAULT 'y',
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

-- The time-clock terminals. MachineID is the terminal's machine number (an
-- integer as text); ComNumber the TCP port or "COM1".."COM4"; LinkRate the
-- serial baud rate. RowID keys the row for the register's edits.
CREATE TABLE KQ_Machine (
  RowID {IDENTITY},
  MachineID {TEXT},
  MachineName {TEXT},
  MachineTypeID {TEXT} DEFAULT 'ZWJ',
  CaiJiTypeID {TEXT} DEFAULT '1',
  LinkMode {TEXT} DEFAULT 'TCP/IP',
  IPAddress {TEXT},
  ComNumber {TEXT},
  LinkRate {TEXT},
  Administrator {TEXT},
  HotelID {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

-- A punch is stored once: a database from before keeps the first of its
-- repeated punches, then the store holds the machine, employee and time
-- unique, so that two workstations collecting at once cannot both add one.
--sqlite: DELETE FROM KQ_HistoryLog WHERE rowid NOT IN (SELECT MIN(rowid) FROM KQ_HistoryLog GROUP BY MachineNo, EmployeSN, SKDateTime);
--postgres: DELETE FROM KQ_HistoryLog a USING KQ_HistoryLog b WHERE a.ctid > b.ctid AND a.MachineNo = b.MachineNo AND a.EmployeSN = b.EmployeSN AND a.SKDateTime = b.SKDateTime;
DROP INDEX KQ_HistoryLog_Punch;
CREATE UNIQUE INDEX KQ_HistoryLog_Punch ON KQ_HistoryLog (MachineNo, EmployeSN, SKDateTime);
CREATE INDEX KQ_HistoryLog_Employe ON KQ_HistoryLog (EmployeSN, SKDateTime);

-- version: 10

-- The daily attendance: one row per employee and day ('yyyy-MM-dd'),
-- computed from his shift, punches, leave and overtime. Minutes and counts
-- are whole numbers; the parts of a day have four decimals. DepartmentSN,
-- bc_no and HotelID are those of the row's first computation.
CREATE TABLE KQ_DayReportLog (
  KqDate {TEXT} NOT NULL,
  EmployeSN {TEXT} NOT NULL,
  DepartmentSN {TEXT},
  bc_no {TEXT},
  WorkDay {DECIMAL} DEFAULT 0,
  WorkTime {DECIMAL} DEFAULT 0,
  Jbtime1 {INT} DEFAULT 0,
  Jbtime2 {INT} DEFAULT 0,
  Jbtime3 {INT} DEFAULT 0,
  KuanGongday {DECIMAL} DEFAULT 0,
  QinJiaday {DECIMAL} DEFAULT 0,
  QinJiaTime {INT} DEFAULT 0,
  XiuJiaday {DECIMAL} DEFAULT 0,
  XiuJiaTime {INT} DEFAULT 0,
  ChiDaoMinute {INT} DEFAULT 0,
  ChiDaoTimes {INT} DEFAULT 0,
  ZhaoTuiMinute {INT} DEFAULT 0,
  ZhaoTuiTimes {INT} DEFAULT 0,
  StartTime1 {TEXT},
  EndTime1 {TEXT},
  StartTime2 {TEXT},
  EndTime2 {TEXT},
  StartTime3 {TEXT},
  EndTime3 {TEXT},
  HotelID {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n',
  PRIMARY KEY (EmployeSN, KqDate)
);
CREATE INDEX KQ_DayReportLog_Date ON KQ_DayReportLog (KqDate, DepartmentSN);

-- version: 11

-- The service end of employees dismissed before it was kept: the leaving
-- date of their latest dismissal bill, so that the daily attendance stops
-- counting them from that day. An employee on the job again has none.
UPDATE HR_Employe SET ServerEndDate = (
  SELECT MAX(TRIM(d.LeaveDate)) FROM HR_Dimission d
  WHERE UPPER(TRIM(d.EmployeSN)) = UPPER(TRIM(HR_Employe.EmployeSN)) AND TRIM(COALESCE(d.LeaveDate, '')) <> '')
WHERE COALESCE(isOnline, 'n') <> 'y' AND TRIM(COALESCE(ServerEndDate, '')) = ''
  AND EXISTS (SELECT 1 FROM HR_Dimission d
              WHERE UPPER(TRIM(d.EmployeSN)) = UPPER(TRIM(HR_Employe.EmployeSN)) AND TRIM(COALESCE(d.LeaveDate, '')) <> '');
UPDATE HR_Employe SET ServerEndDate = NULL WHERE COALESCE(isOnline, 'n') = 'y' AND ServerEndDate IS NOT NULL;

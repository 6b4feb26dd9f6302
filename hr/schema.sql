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

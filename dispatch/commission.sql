-- Sales commission rules: one row per rule, its bands, and the position
-- wage rows kept with a rule. A technician is given a rule through
-- HR_Employe.WaiterGzRuleID. A band covers StartGrade <= X < EndGrade and
-- pays TcRate as a plain factor of the amount.

-- version: 1

CREATE TABLE Mz_WaiterGzRule (
  TcRuleID {TEXT} PRIMARY KEY,
  TcRuleName {TEXT},
  YeJiTiChengMode {TEXT} DEFAULT 'QD',
  YeJiTiChengBaoDi {MONEY} DEFAULT 0,
  LifeMoney {MONEY} DEFAULT 0,
  QuanQinMoney {MONEY} DEFAULT 0,
  GongLinMoney {MONEY} DEFAULT 0,
  ShuiDianMoney {MONEY} DEFAULT 0,
  ZhiWeiBaoDi {MONEY} DEFAULT 0,
  ZhiWeiGzMode {TEXT} DEFAULT 'QD',
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);

CREATE TABLE Mz_WaiterTcGz (
  TcRuleID {TEXT} NOT NULL,
  ShowOrder {INT} DEFAULT 0,
  StartGrade {MONEY} DEFAULT 0,
  EndGrade {MONEY} DEFAULT 0,
  TcRate {DECIMAL} DEFAULT 0,
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX Mz_WaiterTcGz_Rule ON Mz_WaiterTcGz (TcRuleID, StartGrade);

CREATE TABLE Mz_WaiterZwGz (
  TcRuleID {TEXT} NOT NULL,
  ZhiWeiID {TEXT},
  ZhiWeiName {TEXT},
  GzMoney {MONEY} DEFAULT 0,
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX Mz_WaiterZwGz_Rule ON Mz_WaiterZwGz (TcRuleID);

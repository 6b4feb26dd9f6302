-- The technician change log: one row per change of technician on a service
-- line, written by the technician choice and never changed afterwards; the
-- technician reports read it by CreateDate (the line's order date).

-- version: 1

CREATE TABLE SN_ChangeWaiterLog (
  LogID {IDENTITY},
  KTSN {TEXT},
  OldShift {TEXT},
  NowShift {TEXT},
  WaiterCode {TEXT},
  WaiterName {TEXT},
  NowWaiterCode {TEXT},
  NowWaiterName {TEXT},
  AdminCode {TEXT},
  AdminName {TEXT},
  ItemID {TEXT},
  ItemName {TEXT},
  CreateDate {TEXT},
  StartTime {TEXT},
  ChangeTime {TEXT},
  HandBrandName {TEXT},
  DishCardSn {TEXT},
  ReasonStr {TEXT},
  Operator {TEXT},
  ChangeOperator {TEXT}
);
CREATE INDEX SN_ChangeWaiterLog_Date ON SN_ChangeWaiterLog (CreateDate);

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

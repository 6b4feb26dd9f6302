-- The card rules and the count-card items, on the store database.

-- version: 1

-- Items a count or time-period card may pay for, one row per card and
-- item; CalTimes is the uses one unit of the item takes from the card.
CREATE TABLE HY_JiCiCardItem (
  CardCode {TEXT} NOT NULL,
  ItemCode {TEXT} NOT NULL,
  ItemName {TEXT},
  ItemTypeFlg {TEXT},
  HotelID {TEXT},
  CalTimes {DECIMAL} DEFAULT 1,
  UNIQUE (CardCode, ItemCode)
);

-- Recharge bonus bands of a card type: the band with the largest EndMoney
-- not above the amount gives ZsMoney plus ZsRate times the amount.
CREATE TABLE HY_ZsCardValeRate (
  OpLsh {TEXT} PRIMARY KEY,
  CardTypeID {TEXT},
  EndMoney {DECIMAL} DEFAULT 0,
  ZsRate {DECIMAL} DEFAULT 0,
  ZsMoney {DECIMAL} DEFAULT 0,
  isTransfer {TEXT} DEFAULT 'n'
);
CREATE INDEX HY_ZsCardValeRate_Type ON HY_ZsCardValeRate (CardTypeID, EndMoney);

-- Seller commission bands on recharges, one set for every card type.
CREATE TABLE HY_CardSaleTcRate (
  OpLsh {TEXT} PRIMARY KEY,
  StartMoney {DECIMAL} DEFAULT 0,
  EndMoney {DECIMAL} DEFAULT 0,
  TcRate {DECIMAL} DEFAULT 0,
  TcMoney {DECIMAL} DEFAULT 0,
  HotelID {TEXT},
  isTransfer {TEXT} DEFAULT 'n'
);

-- "y": a card earns its seller one commission only.
ALTER TABLE CY_config ADD COLUMN isEmpTxTcOne {TEXT} DEFAULT 'n';

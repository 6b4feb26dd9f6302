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

-- version: 2

-- The card rules that card sales, recharges and checkouts apply. Rates
-- and limits are kept as typed: the base-data window checks neither
-- overlaps, nor gaps, nor the order of the limits.

-- Discount cards without number or holder: the cashier grants agioRate
-- on sight of the card.
CREATE TABLE HY_YHK (
  YHKID {TEXT} PRIMARY KEY,
  HotelID {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  yhkName {TEXT},
  agioRate {DECIMAL} DEFAULT 1
);

-- Points bands: an amount x with XfDownLimit <= x < XfUpLimit earns JiFen
-- points (the band's value, not a rate).
CREATE TABLE Hy_JiFen (
  JiFenID {TEXT} PRIMARY KEY,
  HotelID {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  XfDownLimit {DECIMAL} DEFAULT 0,
  XfUpLimit {DECIMAL} DEFAULT 0,
  JiFen {DECIMAL} DEFAULT 0
);

-- Points-to-discount bands: a card holding p points with JFDownLimit <= p
-- < JFUpLimit gets AgioRate.
CREATE TABLE HY_JiFenAgioRate (
  JFAgioID {TEXT} PRIMARY KEY,
  HotelID {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  JFDownLimit {DECIMAL} DEFAULT 0,
  JFUpLimit {DECIMAL} DEFAULT 0,
  AgioRate {DECIMAL} DEFAULT 1
);

-- Cash gift voucher bands: an amount x with XfDownLimit <= x < XfUpLimit
-- earns a voucher of GiftsMoney.
CREATE TABLE HY_CheckOutGifts (
  GiftsID {TEXT} PRIMARY KEY,
  HotelID {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  XfDownLimit {DECIMAL} DEFAULT 0,
  XfUpLimit {DECIMAL} DEFAULT 0,
  GiftsMoney {DECIMAL} DEFAULT 0
);

-- Items a card type buys at a member price (OpFlag TJ, ItemPrice) or gets
-- free (ZS). ItemTypeFlg is the order-line kind: NOR, WAT, SET or TIM.
CREATE TABLE HY_CardTypeItem (
  CardTypeID {TEXT} NOT NULL,
  ItemCode {TEXT} NOT NULL,
  ItemName {TEXT},
  UnitID {TEXT},
  ItemTypeFlg {TEXT} NOT NULL DEFAULT '',
  OpFlag {TEXT} DEFAULT 'ZS',
  ItemPrice {DECIMAL} DEFAULT 0,
  ItemNumber {DECIMAL} DEFAULT 1,
  PRIMARY KEY (CardTypeID, ItemCode, ItemTypeFlg)
);

-- A card type's discount rate per item category: a service category
-- (ItemTypeFalg NOR, CY_DishType), a goods category (WAT, CK_GoodsType)
-- or the one row of the timed items (TIM).
CREATE TABLE HY_CardTypeAgio (
  CardTypeID {TEXT} NOT NULL,
  ItemTypeID {TEXT} NOT NULL,
  ItemTypeName {TEXT},
  ItemTypeFalg {TEXT} NOT NULL,
  ItemAgio {DECIMAL} DEFAULT 1,
  HotelID {TEXT},
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n',
  PRIMARY KEY (CardTypeID, ItemTypeID, ItemTypeFalg)
);
CREATE INDEX HY_CardTypeAgio_Item ON HY_CardTypeAgio (ItemTypeID, ItemTypeFalg);

-- The points and gift-voucher rules of the settings row: isJiFenNorm "0"
-- one point per yuan, "1" the points bands, "2" JiFenPercent of the
-- amount; isGiftsNorm "0" and "1" GiftsNormPercent of the amount (to the
-- yuan, to tens), "2" the gift bands.
ALTER TABLE CY_config ADD COLUMN isJiFenNorm {TEXT} DEFAULT '0';
ALTER TABLE CY_config ADD COLUMN JiFenPercent {DECIMAL} DEFAULT 1;
ALTER TABLE CY_config ADD COLUMN isGiftsNorm {TEXT} DEFAULT '0';
ALTER TABLE CY_config ADD COLUMN GiftsNormPercent {DECIMAL} DEFAULT 0;
ALTER TABLE CY_config ADD COLUMN isGdJiFenNorm {TEXT} DEFAULT '0';
ALTER TABLE CY_config ADD COLUMN GdJiFenPercent {DECIMAL} DEFAULT 0;

-- version: 3

-- Whether a member's exit frees the member's locker: exactly 'n' frees it.
-- Edited by no window; the house sets it on the computer's row.
ALTER TABLE SN_LocalConfig ADD COLUMN isAutoCabinetClear {TEXT};

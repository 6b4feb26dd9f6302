-- The card services log on the head-office database: one row per loss,
-- reactivation, re-issue, disable, enable, end-date change or conversion
-- of a card, with the voucher text printed for the customer to sign.

-- version: 1

CREATE TABLE HY_CardAssistant (
  OpLsh {IDENTITY},
  HotelID {TEXT},
  OpFlag {TEXT},
  CardCode {TEXT},
  OldCardCode {TEXT} DEFAULT '',
  CardName {TEXT},
  CardTypeID {TEXT},
  CardGroupID {TEXT} DEFAULT '',
  CardGroupName {TEXT} DEFAULT '',
  CreateDate {TEXT},
  Operator {TEXT},
  Memo {TEXT} DEFAULT '',
  PrintLog {TEXT} DEFAULT '',
  isTransfer {TEXT} DEFAULT 'n',
  isBackup {TEXT} DEFAULT 'n'
);
CREATE INDEX HY_CardAssistant_Card ON HY_CardAssistant (CardCode);
CREATE INDEX HY_CardAssistant_Date ON HY_CardAssistant (CreateDate);
CREATE INDEX HY_Member_SupCard ON HY_Member (SupCardCode);

-- Card types. They are kept in the store database, and a group whose
-- cards live on a separate head-office database keeps the same types
-- there, where the card forms read them: this script makes the table on
-- both.

-- version: 1

-- ShowOrder is the validity of a card of the type, in days.
CREATE TABLE HY_CardType (
  CardTypeID {TEXT} PRIMARY KEY,
  CardTypeName {TEXT},
  ShowOrder {INT} DEFAULT 30,
  isBindGiveItem {TEXT} DEFAULT 'n',
  isBindAgioItem {TEXT} DEFAULT 'n',
  isTransfer {TEXT} DEFAULT 'n',
  HotelID {TEXT}
);

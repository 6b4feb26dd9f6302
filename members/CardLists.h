#pragma once

#include "members/CardQuery.h"
#include "members/CardRecordForms.h"
#include "members/MemberCards.h"
#include "members/OnAccountClients.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace lumba::members {

// The six lists of the members menu: the cards of one kind each, and the
// on-account clients.
enum class CardList { StoredValue, SubCard, Points, Count, TimePeriod, OnAccount };

struct CardListInfo
{
    CardList list = CardList::StoredValue;
    QString windowClass;  // the list window's registered name
    QString caption;      // the menu entry's caption
    int right = 0;
    QString cardKind;     // CardGroupID of its cards; empty for the clients
    QString recordClass;  // the record form it opens
    CardForm form = CardForm::StoredValue; // the form of the card lists
    QString filterLabel;
    QString printTitle;
    bool printBlankLine = false; // an empty line below the print title
    bool sortable = false;       // a title click sorts
    std::optional<CardQueryMode> queryMode; // none: no "查询" button
};
const CardListInfo &cardListInfo(CardList list);
QList<CardList> allCardLists();

// The rows a list opens with: its kind in CardCode order, the clients by
// account number. One statement each. Throws DbError.
QList<MemberCard> loadCardList(const HeadOfficeDb &ho, CardList list);
QList<OnAccountClientRecord> loadClientList(const HeadOfficeDb &ho);
// The rows of the query dialog's conditions (a card page, or the client
// page). Throws DbError.
QList<MemberCard> loadCardsWhere(const HeadOfficeDb &ho, const BoundQuery &query);
QList<OnAccountClientRecord> loadClientsWhere(const HeadOfficeDb &ho, const BoundQuery &query);

// Whether sub-cards point at this stored-value card. Throws DbError.
bool hasSubCards(const HeadOfficeDb &ho, const QString &cardCode);

// The filter box of a list: a row passes when one of the list's filter
// columns starts with the typed text, literally and without regard to
// case. An empty box lets every row pass that has a value in one of the
// columns.
bool prefixFilterPasses(const QStringList &values, const QString &typed);
QStringList cardFilterValues(CardList list, const MemberCard &card);
QStringList clientFilterValues(const OnAccountClientRecord &client);

} // namespace lumba::members

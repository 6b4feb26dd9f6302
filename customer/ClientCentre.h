#pragma once

#include "members/HeadOfficeDb.h"
#include "members/MemberCards.h"
#include "members/NonMemberClients.h"
#include "members/OnAccountClients.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace lumba::customer {

// The customer information centre: every register of customers on the
// head office, one page each, with a quick search over the lists and a
// query box over the card lists. Everything here reads, except the
// non-member list's edits in place. Every function throws DbError.

// The pages, left to right.
enum class CentrePage { IdCard, JiFenCard, GuaZhang, JiCiCard, NorClient, CallCard, ShiDuanCard };

struct CentrePageInfo
{
    CentrePage page;
    QString caption;        // the tab's caption
    QString printTitle;     // the title of the printed list
    QString analysisWindow; // the class of the customer's analysis window
    QString cardKind;       // the HY_Member kind of a card page; empty on the others
};
// Every page in tab order.
const QList<CentrePageInfo> &centrePages();
const CentrePageInfo &centrePage(CentrePage page);
inline bool isCardPage(CentrePage page) { return !centrePage(page).cardKind.isEmpty(); }

// The analysis window of a customer of this kind (a card kind, "GuaZhang",
// "NorClient" or "CallCard"); empty for any other code, sub-cards
// included.
QString analysisWindowOfKind(const QString &customerKind);
// Every analysis window with the caption it is offered under.
QList<QPair<QString, QString>> analysisWindows();

// The query box of the card pages. Texts are trimmed; an empty one adds no
// condition, and every text is matched exactly.
struct CentreCardQuery
{
    enum class Status { All, Disabled, InUse, Lost, NotIssued };
    QString faceOrCode; // 卡面编号: the face number or the card number
    QString clientName;
    QString adviser; // the adviser's (coach's) number or name
    QString seller;  // the seller's number or name
    QString phone;
    QString sex; // "男" or "女"; empty for all
    std::optional<QDate> issuedFrom, issuedTo;
    std::optional<QDate> startFrom, startTo;
    std::optional<QDate> endFrom, endTo;
    QString cardTypeId; // empty: any type
    Status status = Status::All;
};

class ClientCentre
{
public:
    explicit ClientCentre(const members::HeadOfficeDb &ho) : m_ho(ho) {}

    // The cards of a kind, by card number.
    QList<members::MemberCard> cards(const QString &cardKind) const;
    // The cards of a kind that meet the query box, by card number.
    QList<members::MemberCard> queryCards(const QString &cardKind, const CentreCardQuery &query) const;
    // The on-account clients by account number, the non-members by their
    // key, the business cards by card number.
    QList<members::OnAccountClientRecord> onAccountClients() const;
    QList<members::NonMemberClient> nonMembers() const;
    QList<members::CallingCard> callingCards() const;
    // The card types the query box offers, by code.
    QList<members::CardType> cardTypes() const;
    // Writes the columns of a non-member edited in the list, by its key and
    // nothing else of the row; false when the client is gone.
    bool saveNonMemberCells(const members::NonMemberClient &client, const QList<QString members::NonMemberClient::*> &changed) const;

private:
    members::HeadOfficeDb m_ho;
};

// ---- The quick search ----

// Whether one of the values starts with the text, without regard to case
// and with every character taken literally; an empty text matches every row.
bool quickSearchMatches(const QStringList &values, const QString &text);
// The columns each list is searched on.
QStringList quickSearchValues(const members::MemberCard &card);
QStringList quickSearchValues(const members::OnAccountClientRecord &client);
QStringList quickSearchValues(const members::NonMemberClient &client);
QStringList quickSearchValues(const members::CallingCard &card);

// The rows of a list that the quick search keeps, as positions in it.
template <typename Row>
QList<int> quickSearch(const QList<Row> &rows, const QString &text)
{
    QList<int> kept;
    kept.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        if (text.isEmpty() || quickSearchMatches(quickSearchValues(rows.at(i)), text))
            kept.append(i);
    return kept;
}

} // namespace lumba::customer

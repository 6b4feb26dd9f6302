#pragma once

#include <QString>
#include <QDate>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace lumba {
class Db;
}

namespace lumba::customer {

// Texts of the skin records. Rich texts (result texts, hints, care designs,
// notices) are kept as HTML, as the rich-text editor gives them; a text
// typed or set up without markup counts as plain text.

// Whether the text is an HTML document or fragment rather than plain text.
bool isRichText(const QString &text);
// The text as it reads, without markup: for blank tests and searches.
QString richPlainText(const QString &text);
// The text as an HTML fragment to be put into a page or another rich
// text: the body of an HTML document, or plain text escaped with its line
// breaks kept.
QString richFragment(const QString &text);
// One plain line as a paragraph of a rich text, its blanks kept.
QString richLine(const QString &line);
// A rich text made of fragments, in order.
QString richDocument(const QStringList &fragments);

// A text cut to the width of its column.
QString cutToWidth(const QString &text, int width);

// The conditions the skin lists search by, appended to a statement whose
// WHERE clause they extend: the records made from the start date to the
// whole end day (CreateDate is "yyyy-MM-dd HH:mm"), and, for each box
// that is filled, the customer (face number or card code), the name and
// the examiner (job number or name).
void appendSkinSearch(QString &sql, QVariantList &params, const QDate &from, const QDate &to, const QString &customer,
                      const QString &name, const QString &examiner);

// Whether a customer kind is one of the non-member kinds the picker gives
// (business card, non-member, on-account client): those keep their key in
// both number columns; every other kind is a member card.
bool isNonMemberKind(const QString &kind);

// The customer a skin record is for.
struct SkinCustomer
{
    QString CardCode;
    QString CardFaceID;
    QString CardGroupID;
    QString ClientName;
};

// The member card of that chip number as a record's customer (its code,
// face number, kind and holder, whatever the card's state); none when no
// card has the number. Throws DbError.
std::optional<SkinCustomer> skinMemberCustomer(Db &headOffice, const QString &cardCode);
// Another kind of customer the picker gave: its key in both number columns.
SkinCustomer skinOtherCustomer(const QString &kind, const QString &code, const QString &name);
// The non-member client of that key (HY_ClientService); none when there
// is none. Throws DbError.
std::optional<SkinCustomer> skinNonMemberClient(Db &headOffice, const QString &clientServiceId);

} // namespace lumba::customer

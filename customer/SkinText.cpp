/*
 * Converts skin record texts between their stored form (plain or HTML) and the forms that pages
 * and searches need, builds the skin lists' search conditions and finds a record's customer. Both
 * text conversions branch on isRichText, and richPlainText strips the markup from the fragment
 * that richFragment returns. The customer lookups read the head-office store and return no value
 * for a blank or unknown key.
 */
#include "customer/SkinText.h"

#include "core/Db.h"
#include "customer/ClientRegisters.h"
#include "members/CardStore.h"

#include <QRegularExpression>

namespace lumba::customer {

bool isRichText(const QString &text)
{
    // The tag name must be followed by a blank, ">" or "/", so "<p>" and "<br/>" count as rich,
    // while "<pre>" or a text like "a < b" stays plain.
    static const QRegularExpression markup(
        QStringLiteral("^\\s*<(!DOCTYPE|html|body|p|div|span|br|b|i|u|font|table|h[1-6])[\\s>/]"),
        QRegularExpression::CaseInsensitiveOption);
    return markup.match(text).hasMatch();
}

QString richPlainText(const QString &text)
{
    if (!isRichText(text))
        return text;
    // Line ends in the markup are not text: the breaks are its tags.
    QString body = richFragment(text).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    // Each line-ending tag becomes a newline before the other tags are dropped, so
    // "<p>a</p><p>b</p>" reads "a\nb".
    static const QRegularExpression breaks(QStringLiteral("<br\\s*/?>|</p>|</div>|</tr>|</h[1-6]>"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    body.replace(breaks, QStringLiteral("\n"));
    body.remove(tags);
    body.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    body.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    body.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    body.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    body.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    // "&amp;" is decoded last so that an escaped entity such as "&amp;lt;" ends as the text "&lt;"
    // and not as "<".
    body.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return body.trimmed();
}

QString richFragment(const QString &text)
{
    if (!isRichText(text)) {
        // Each line of plain text is escaped on its own and the lines are joined with "<br/>", so
        // "a<b\nc" becomes "a&lt;b<br/>c".
        QStringList lines;
        for (const QString &line : text.split(QLatin1Char('\n')))
            lines << line.toHtmlEscaped();
        return lines.join(QStringLiteral("<br/>"));
    }
    static const QRegularExpression bodyStart(QStringLiteral("<body[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    const auto m = bodyStart.match(text);
    // Rich text without a body tag is treated as a fragment already and is returned unchanged.
    if (!m.hasMatch())
        return text;
    const int from = m.capturedEnd();
    int to = text.lastIndexOf(QStringLiteral("</body>"), -1, Qt::CaseInsensitive);
    // A missing closing tag (index -1), or one before the body start, takes the fragment to the
    // end of the text.
    if (to < from)
        to = int(text.size());
    return text.mid(from, to - from).trimmed();
}

QString richLine(const QString &line)
{
    QString escaped = line.toHtmlEscaped();
    // Blanks become non-breaking spaces so that runs of them are not collapsed, and an empty line
    // gets one so the paragraph is not empty.
    escaped.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
    return QStringLiteral("<p style=\"margin:0\">") + (escaped.isEmpty() ? QStringLiteral("&nbsp;") : escaped)
           + QStringLiteral("</p>");
}

QString richDocument(const QStringList &fragments)
{
    return QStringLiteral("<html><body>") + fragments.join(QString()) + QStringLiteral("</body></html>");
}

QString cutToWidth(const QString &text, int width)
{
    return text.size() > width ? text.left(width) : text;
}

void appendSkinSearch(QString &sql, QVariantList &params, const QDate &from, const QDate &to, const QString &customer,
                      const QString &name, const QString &examiner)
{
    // " 24:00" takes in every time of the end day.
    sql += QStringLiteral(" CreateDate >= ? AND CreateDate <= ?");
    // The bound values follow the placeholders in order: the two dates first, then two values for
    // each filled box that tests two columns.
    params << from.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00")
           << to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 24:00");
    // Each box is trimmed before both the test and the binding, so a box holding only blanks adds
    // no condition.
    if (!customer.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND (CardFaceID = ? OR CardCode = ?)");
        params << customer.trimmed() << customer.trimmed();
    }
    if (!name.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND ClientName = ?");
        params << name.trimmed();
    }
    if (!examiner.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND (WaiterCode = ? OR WaiterName = ?)");
        params << examiner.trimmed() << examiner.trimmed();
    }
}

bool isNonMemberKind(const QString &kind)
{
    return kind == CustomerKind::CallCard || kind == CustomerKind::NorClient || kind == CustomerKind::GuaZhang;
}

std::optional<SkinCustomer> skinMemberCustomer(Db &headOffice, const QString &cardCode)
{
    if (cardCode.trimmed().isEmpty())
        return std::nullopt;
    // The card's group becomes the customer's kind.
    const auto card = members::CardStore(headOffice).card(cardCode.trimmed());
    if (!card)
        return std::nullopt;
    return SkinCustomer{card->CardCode, card->CardFaceID, card->CardGroupID, card->ClientName};
}

SkinCustomer skinOtherCustomer(const QString &kind, const QString &code, const QString &name)
{
    return {code, code, kind, name};
}

std::optional<SkinCustomer> skinNonMemberClient(Db &headOffice, const QString &clientServiceId)
{
    if (clientServiceId.trimmed().isEmpty())
        return std::nullopt;
    const auto row = headOffice.row(QStringLiteral("SELECT ClientServiceID, ClientName FROM HY_ClientService "
                                                   "WHERE ClientServiceID = ?"),
                                    {clientServiceId.trimmed()});
    if (!row)
        return std::nullopt;
    // The stored id, not the key as typed, fills both number columns, with the non-member kind.
    const QString id = row->value(0).toString();
    return SkinCustomer{id, id, CustomerKind::NorClient, row->value(1).toString()};
}

} // namespace lumba::customer

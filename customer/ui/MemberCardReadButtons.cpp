/*
 * Builds a row of three touch buttons whose clicks read a card through members::dialogReadCard
 * with the magnetic-stripe, visual-card or IC-card medium, then pass the number to take. take
 * ignores an empty number; otherwise it fills cardField, when set, and then calls lookUp, when
 * set.
 */
#include "customer/ui/MemberCardReadButtons.h"

#include "members/ui/CardDialogDevices.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace lumba::customer {

MemberCardReadButtons::MemberCardReadButtons(AppContext &ctx, Prompter &prompter, QWidget *parent, HandlerNames names)
    : QWidget(parent), m_ctx(ctx), m_prompter(prompter), m_names(names)
{
    setObjectName(QStringLiteral("MemberCardReadButtons"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // In Booking mode the visual-card button is named btnReadIcCard and the chip button
    // SpeedButton1; only the object names change, not the captions or the wiring.
    const struct
    {
        QPushButton **button;
        const char *name;
        QString caption;
    } list[] = {{&btnWriteToCard, "btnWriteToCard", QStringLiteral("读磁条卡")},
                {&btnVisualCard, names == HandlerNames::Booking ? "btnReadIcCard" : "SpeedButton1", QStringLiteral("读可视卡")},
                {&btnIcCard, names == HandlerNames::Booking ? "SpeedButton1" : "btnReadIcCard", QStringLiteral("读IC卡")}};
    for (const auto &b : list) {
        *b.button = new QPushButton(b.caption, this);
        (*b.button)->setObjectName(QString::fromLatin1(b.name));
        (*b.button)->setMinimumHeight(32);
        (*b.button)->setAutoDefault(false);
        (*b.button)->setFocusPolicy(Qt::NoFocus);
        row->addWidget(*b.button);
    }
    // The clicks go straight to the reads, so the name swap never changes what a button does.
    connect(btnWriteToCard, &QPushButton::clicked, this, &MemberCardReadButtons::btnWriteToCardClick);
    connect(btnVisualCard, &QPushButton::clicked, this, &MemberCardReadButtons::readVisualCard);
    connect(btnIcCard, &QPushButton::clicked, this, &MemberCardReadButtons::readIcCard);
}

void MemberCardReadButtons::btnWriteToCardClick()
{
    take(members::dialogReadCard(m_ctx, window(), m_prompter, members::CardReadMedium::MagStripe).number);
}

// SpeedButton1 is the chip button in Booking mode, so this runs the IC-card read there and the
// visual-card read elsewhere.
void MemberCardReadButtons::SpeedButton1Click()
{
    if (m_names == HandlerNames::Booking)
        readIcCard();
    else
        readVisualCard();
}

void MemberCardReadButtons::btnReadIcCardClick()
{
    if (m_names == HandlerNames::Booking)
        readVisualCard();
    else
        readIcCard();
}

void MemberCardReadButtons::readVisualCard()
{
    // Any failure of the printer ends the read without a word.
    take(members::dialogReadCard(m_ctx, window(), m_prompter, members::CardReadMedium::VisualCard).number);
}

void MemberCardReadButtons::readIcCard()
{
    take(members::dialogReadCard(m_ctx, window(), m_prompter, members::CardReadMedium::IcCard, members::IcWording::Opening)
             .number);
}

void MemberCardReadButtons::take(const QString &number)
{
    if (number.isEmpty())
        return;
    // The field gets the number before lookUp runs, so a lookup that reads the field already sees
    // it.
    if (cardField)
        cardField->setText(number);
    if (lookUp)
        lookUp(number);
}

} // namespace lumba::customer

#include "moc_MemberCardReadButtons.cpp"

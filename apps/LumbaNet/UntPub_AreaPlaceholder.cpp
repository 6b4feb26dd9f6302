#include "apps/LumbaNet/UntPub_AreaPlaceholder.h"
#include "core/ui/NotYetAvailable.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba {

TFrmPub_AreaPlaceholder::TFrmPub_AreaPlaceholder(AppContext &ctx, const QString &areaCaption,
                                                 const QString &windowClass, QWidget *parent)
    : TFrmPub_UntLogoForm(ctx, parent), m_caption(areaCaption), m_windowClass(windowClass)
{
    setObjectName(QStringLiteral("FrmPub_AreaPlaceholder"));
    // After simplified() every remaining space is removed, so "私  教 购 买" becomes the title "私教购买".
    setWindowTitle(areaCaption.simplified().remove(QLatin1Char(' ')));
    setEscapeCloses(true);
    setMinimumSize(460, 220);

    // A card in the middle of the page; around it the frame's cover stays visible.
    auto *outer = new QVBoxLayout(this);
    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("PlaceholderCard"));
    // The card is fixed at 460 by 200 so it keeps its size when the page grows; the page's minimum
    // of 460 by 220 leaves room for it.
    card->setFixedSize(460, 200);
    card->setStyleSheet(QStringLiteral("#PlaceholderCard { background: rgba(255, 255, 255, 235); border: 1px solid #9fb6cc;"
                                       " border-radius: 10px; }"));
    // Stretches above and below, and on both sides of the card in the row, centre it both ways.
    outer->addStretch(1);
    auto *centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addWidget(card);
    centre->addStretch(1);
    outer->addLayout(centre);
    outer->addStretch(1);

    auto *layout = new QVBoxLayout(card);
    layout->addStretch(1);
    lblMessage = new QLabel(notYetAvailableText(areaCaption), card);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setWordWrap(true);
    // The font starts from the label's inherited one, so the message is six points larger than the
    // surrounding text, and bold.
    QFont f = lblMessage->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    lblMessage->setFont(f);
    // The label draws no background or border of its own over the card.
    lblMessage->setStyleSheet(QStringLiteral("color: #2b4a6f; background: transparent; border: none;"));
    layout->addWidget(lblMessage);
    layout->addSpacing(16);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    BtnExit = new QPushButton(QStringLiteral("关闭"), card);
    BtnExit->setObjectName(QStringLiteral("BtnExit"));
    BtnExit->setMinimumSize(120, 40);
    row->addWidget(BtnExit);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    // The button goes through QWidget::close, so whatever the form does on closing also runs for
    // the button.
    connect(BtnExit, &QPushButton::clicked, this, &QWidget::close);
}

} // namespace lumba

#include "moc_UntPub_AreaPlaceholder.cpp"

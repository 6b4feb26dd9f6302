/*
 * The member exit screen shows three status labels under a large heading. ProcessSwipe tries
 * leaveEntrance on the swiped text. On success it shows the card face number and entry time and
 * plays the OK sound; otherwise the labels are left as they were. After m_pauseMs the timer
 * restores `busy`, empties the card box and reads the list again. A blank swipe skips the timer
 * and is answered at once.
 */
#include "members/ui/UntQT_MemberShuKaLeave.h"

#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace lumba::members {

TFrmQT_MemberShuKaLeave::TFrmQT_MemberShuKaLeave(AppContext &ctx, QWidget *parent)
    : MemberSwipeWindow(ctx, EntranceListKind::MayLeave, QStringLiteral("会员刷卡离场"), parent)
{
    auto *panel = new QVBoxLayout(panelPage);
    auto *heading = new QLabel(QStringLiteral("操作提示"), panelPage);
    QFont f = heading->font();
    f.setPointSize(f.pointSize() + 10);
    f.setBold(true);
    heading->setFont(f);
    heading->setAlignment(Qt::AlignCenter);
    panel->addStretch();
    panel->addWidget(heading);
    LabelCardCode = new QLabel(panelPage);
    LabelEnterTime = new QLabel(panelPage);
    LabelCardError = new QLabel(panelPage);
    LabelCardCode->setObjectName(QStringLiteral("LabelCardCode"));
    LabelEnterTime->setObjectName(QStringLiteral("LabelEnterTime"));
    LabelCardError->setObjectName(QStringLiteral("LabelCardError"));
    // The heading is 10 points above the default size and these labels 4 below the heading. From 9
    // points that gives a heading of 19 and labels of 15.
    f.setPointSize(f.pointSize() - 4);
    for (QLabel *l : {LabelCardCode, LabelEnterTime, LabelCardError}) {
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        panel->addWidget(l);
    }
    panel->addStretch();
}

void TFrmQT_MemberShuKaLeave::ProcessSwipe(const QString &text)
{
    // The panel appears only when there are bills to leave.
    busy = QStringLiteral("n");
    if (!bills().isEmpty())
        showPanel(true);
    // A blank swipe gives `busy` back straight away, without the pause below.
    if (text.trimmed().isEmpty()) {
        EdtMemberCode->clear();
        focusCardBox();
        LabelCardCode->clear();
        LabelEnterTime->clear();
        LabelCardError->setText(QStringLiteral("请刷卡"));
        PlaySwipeSound(QStringLiteral("Faile"));
        busy = QStringLiteral("y");
        return;
    }
    // With no hand service, or a swipe that finds no bill, the labels and sound stay unchanged,
    // but the pause and re-read still follow.
    if (EntranceHands *h = hands()) {
        ExitResult result;
        if (runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { result = leaveEntrance(db(), *h, text, settings()); })
            && result.left) {
            showPanel(true);
            LabelCardCode->setText(result.bill.CardFaceID);
            LabelEnterTime->setText(result.bill.OpenTime);
            LabelCardError->setText(QStringLiteral("刷卡离场成功"));
            EdtMemberCode->clear();
            focusCardBox();
            PlaySwipeSound(QStringLiteral("OK"));
        }
    }
    // The result stays a second; the window answers meanwhile.
    QPointer<TFrmQT_MemberShuKaLeave> self(this);
    QTimer::singleShot(m_pauseMs, this, [self] {
        if (!self)
            return;
        self->busy = QStringLiteral("y");
        self->EdtMemberCode->clear();
        self->ShuXinTimerTimer();
    });
}

} // namespace lumba::members

#include "moc_UntQT_MemberShuKaLeave.cpp"

/*
 * The member entrance screen builds on the swipe window by adding a cancel button, a hint box and
 * a photo label. ProcessSwipe takes each swipe through MemberEntrance: check first, then enter
 * inside a cross-database transaction, then add the new bill to the list and show hints, the photo
 * and, by setting, a receipt. btnDeleteClick cancels the selected bill's entrance after an
 * authorisation or a reason. The `busy` field is "n" while a swipe or cancel runs. Once a swipe
 * has set it, every swipe path ends in endSwipe, which sets it back to "y". formShown closes
 * finished leave before swipes begin.
 */
#include "members/ui/UntQT_MemberShuKaEnter.h"

#include "core/HeldRow.h"
#include "core/Clock.h"
#include "core/CrossDbTransaction.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/reports/ReportDocument.h"
#include "members/CardStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>

namespace lumba::members {

TFrmQT_MemberShuKaEnter::TFrmQT_MemberShuKaEnter(AppContext &ctx, QWidget *parent)
    : MemberSwipeWindow(ctx, EntranceListKind::Inside, QStringLiteral("会员刷卡进场"), parent)
{
    // The button is placed third in the command row and takes no focus, so clicking it leaves the
    // keyboard in the card box.
    btnDelete = new QPushButton(QStringLiteral("取消"), this);
    btnDelete->setMinimumHeight(36);
    btnDelete->setFocusPolicy(Qt::NoFocus);
    commandRow->insertWidget(2, btnDelete);
    connect(btnDelete, &QPushButton::clicked, this, &TFrmQT_MemberShuKaEnter::btnDeleteClick);

    // The stretch factors 3 and 2 split the panel's spare width between hint and photo, three
    // fifths to the hint and two fifths to the photo.
    auto *panel = new QHBoxLayout(panelPage);
    HintMemo = new QPlainTextEdit(panelPage);
    HintMemo->setObjectName(QStringLiteral("HintMemo"));
    HintMemo->setReadOnly(true);
    QFont f(QStringLiteral("KaiTi"));
    f.setStyleHint(QFont::Serif);
    f.setPointSize(16);
    f.setBold(true);
    HintMemo->setFont(f);
    panel->addWidget(HintMemo, 3);
    ClientPhotoImg = new QLabel(panelPage);
    ClientPhotoImg->setObjectName(QStringLiteral("ClientPhotoImg"));
    ClientPhotoImg->setMinimumSize(240, 300);
    ClientPhotoImg->setAlignment(Qt::AlignCenter);
    ClientPhotoImg->setFrameShape(QFrame::Box);
    panel->addWidget(ClientPhotoImg, 2);
}

// When the leave service is not installed this does nothing. A failure is reported as "操作失败!" and
// does not stop the window opening.
void TFrmQT_MemberShuKaEnter::formShown()
{
    // Leave that ended by today no longer keeps a member out.
    if (auto *leave = context().services().find<MemberLeaveAndCoaching>())
        runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
            leave->closeFinishedLeave(db(), context().clock.today().toString(QStringLiteral("yyyy-MM-dd")));
        });
}

// Lines pile up across calls; only ProcessSwipe clears the box, at the start of each swipe.
void TFrmQT_MemberShuKaEnter::hint(const QStringList &lines)
{
    for (const QString &line : lines)
        HintMemo->appendPlainText(line);
}

// Because this already ends the swipe, every caller returns right after it.
void TFrmQT_MemberShuKaEnter::refuse(SwipeRefusal refusal, const MemberCard &card)
{
    hint(refusalLines(refusal, card));
    PlaySwipeSound(QStringLiteral("Faile"));
    endSwipe();
}

// This restores the "y" that ProcessSwipe replaced with "n", and leaves the emptied card box
// focused for the next swipe.
void TFrmQT_MemberShuKaEnter::endSwipe()
{
    busy = QStringLiteral("y");
    EdtMemberCode->clear();
    focusCardBox();
}

void TFrmQT_MemberShuKaEnter::ProcessSwipe(const QString &text)
{
    // If the head office cannot be opened, the screen and `busy` stay exactly as the last swipe
    // left them.
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    HintMemo->clear();
    ClientPhotoImg->clear();
    showPanel(true);
    busy = QStringLiteral("n");
    hint(entranceHintHeader());

    EntranceHands *h = hands();
    if (!h) {
        prompter().information(QStringLiteral("前台服务未安装,不能刷卡入场!"));
        endSwipe();
        return;
    }
    const EntranceSettings s = settings();
    auto *leave = context().services().find<MemberLeaveAndCoaching>();
    MemberEntrance entrance(db(), context().PubDM.ZdAdoConn(), *h, leave, s);
    // An empty result means the check itself failed, which runScreenAction's sibling has already
    // reported; the swipe only sounds the failure and ends.
    const auto checked = screenResult(prompter(), QStringLiteral("操作失败!"), [&] {
        return entrance.check(text, BuziDate, context().clock.today());
    });
    if (!checked) {
        PlaySwipeSound(QStringLiteral("Faile"));
        endSwipe();
        return;
    }
    if (checked->refusal != SwipeRefusal::None) {
        // A refusal may come without a card, for example when none was found, so the refusal text
        // gets an empty card in that case.
        refuse(checked->refusal, checked->card.value_or(MemberCard{}));
        return;
    }
    // With no refusal the check always carries a card, so it is taken without a test.
    const MemberCard &card = *checked->card;
    // The card was already used for entry today. Declining the question ends the swipe with
    // nothing written.
    if (checked->askAgain
        && !prompter().ask(QStringLiteral(" 该次卡已入场,是否再刷卡扣一次?"), Prompter::Icon::Warning, QStringLiteral("提示"), false)) {
        PlaySwipeSound(QStringLiteral("Faile"));
        endSwipe();
        return;
    }
    // A wrong or cancelled password is treated like any other refusal.
    if (checked->askPassword
        && !verifyCardPassword(card, dialogs().keyboard(context(), this, QStringLiteral("请输入会员卡密码")))) {
        refuse(SwipeRefusal::WrongPassword, card);
        return;
    }
    EntranceRequest request;
    request.card = card;
    // This is true only when the clerk agreed to take a second use.
    request.enterAgain = checked->askAgain;
    request.buziDate = BuziDate;
    request.banCiName = BanCiName;
    request.curPosName = context().curPosName;
    // The hand tag is asked only when the local setting is exactly "y" after trimming; otherwise
    // it stays empty.
    if (localSetting(QStringLiteral("isComePhone")).trimmed() == QLatin1String("y"))
        request.handTag = dialogs().keyboard(context(), this, QStringLiteral("请输入手牌号"));

    EntranceResult result;
    // Only the Entered status commits; a refusal or hand-tag problem found inside enter leaves the
    // transaction uncommitted.
    const bool ran = runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
        // A row held by an unfinished commit of this store's own is freed
        // by the store's recovery, and the work tried once more.
        retryAfterOwnRecovery(context().PubDM, [&] {
            CrossDbTransaction work(context().PubDM);
            result = entrance.enter(work, request, context().session, context().clock);
            if (result.status == EntranceStatus::Entered)
                work.commit();
        });
    });
    if (!ran) {
        PlaySwipeSound(QStringLiteral("Faile"));
        endSwipe();
        return;
    }
    // Each status the enter step can give is handled here; only Entered goes on to the list and
    // hints.
    switch (result.status) {
    case EntranceStatus::Refused:
        refuse(result.refusal, card);
        return;
    case EntranceStatus::NoHandTag:
    case EntranceStatus::HandTagStopped:
        PlaySwipeSound(QStringLiteral("Faile"));
        prompter().information(result.status == EntranceStatus::NoHandTag ? QStringLiteral("该手牌号不存在!")
                                                                          : QStringLiteral("手牌号被停用!"));
        endSwipe();
        return;
    case EntranceStatus::Entered:
        break;
    }

    // The new bill is copied field by field into the list row. The bool `closed` becomes the
    // "y"/"n" text of isCheckout.
    const NewEntranceBill &b = result.bill;
    EntranceBill listed;
    listed.YKSN = b.YKSN;
    listed.KTSN = b.KTSN;
    listed.RoomDetailSN = b.RoomDetailSN;
    listed.RoomDetailName = b.RoomDetailName;
    listed.DiningRoomSN = b.DiningRoomSN;
    listed.CabinetCode = b.CabinetCode;
    listed.CabinetLimitDate = b.CabinetLimitDate;
    listed.MemberCode = b.MemberCode;
    listed.CardFaceID = b.CardFaceID;
    listed.CardGroupID = b.CardGroupID;
    listed.CardTypeID = b.CardTypeID;
    listed.CardTypeName = b.CardTypeName;
    listed.Linkman = b.Linkman;
    listed.AdviserName = b.AdviserName;
    listed.CardCreateDate = b.CardCreateDate;
    listed.CardLimitDate = b.CardLimitDate;
    listed.PrvRealDate = b.PrvRealDate;
    listed.RealDate = b.RealDate;
    listed.OpenTime = b.OpenTime;
    listed.isCheckout = b.closed ? QStringLiteral("y") : QStringLiteral("n");
    listed.CardValue = b.CardValue;
    listed.CardJiFen = b.CardJiFen;
    appendBill(listed);

    const MemberCard &after = result.card;
    std::optional<CoachingCourse> coaching;
    // The photo and the coaching lookup are extras: they run under runQuietly apart from the
    // entrance, which is already committed. The photo must decode as JPG and is scaled to the
    // label with its aspect ratio kept. Coaching is looked up only when the leave service exists.
    runQuietly(QStringLiteral("会员入场: 照片与私教"), [&] {
        QPixmap photo;
        if (photo.loadFromData(CardStore(context().PubDM.ZdAdoConn()).photo(after.CardCode), "JPG"))
            ClientPhotoImg->setPixmap(photo.scaled(ClientPhotoImg->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        if (leave)
            coaching = leave->coaching(db(), after.CardCode, context().clock.today().toString(QStringLiteral("yyyy-MM-dd")));
    });
    hint(entranceHintLines(after, b, coaching));
    PlaySwipeSound(QStringLiteral("OK"));
    // The receipt prints only for count or period cards, and only when the local setting
    // isShuaKaPrintXP is "y".
    const bool countOrPeriod = after.CardGroupID == CardKind::JiCiCard || after.CardGroupID == CardKind::ShiDuanCard;
    if (countOrPeriod && localSetting(QStringLiteral("isShuaKaPrintXP")).trimmed() == QLatin1String("y"))
        PrintEntranceReceipt(after);
    endSwipe();
}

// choosePrintTarget decides between printer and file. The result is empty when the painter cannot
// start, or when the output went to a printer.
QString TFrmQT_MemberShuKaEnter::PrintEntranceReceipt(const MemberCard &card)
{
    QPrinter printer;
    const bool toFile = choosePrintTarget(printer, context().ini(), QString(), QStringLiteral("刷卡入场小票"), context().clock.now());
    printer.setDocName(QStringLiteral("刷卡入场小票"));
    QPainter painter;
    if (!painter.begin(&printer))
        return {};
    QFont font = painter.font();
    font.setPointSize(13);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(font, &printer);
    // Each line steps down by one glyph's height plus 5. With a height of 20 the step is 25, so
    // line i is drawn at baseline 25·i + ascent, and the first line's top touches 0.
    const int step = metrics.boundingRect(QStringLiteral("字")).height() + 5;
    const QStringList lines = entranceReceiptLines(systemSetting(QStringLiteral("HotelName")), card);
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(0, i * step + metrics.ascent(), lines.at(i));
    painter.end();
    sayWherePdfWent(prompter(), printer);
    return toFile ? printer.outputFileName() : QString();
}

// Nothing happens without a selected row.
void TFrmQT_MemberShuKaEnter::btnDeleteClick()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const EntranceBill bill = bills().at(row);
    QString reason;
    QString authoriser;
    // Unless the session's isNorAudit is "y", an authoriser must approve "ItemCancel"; their
    // result becomes the reason and their name is recorded. Otherwise the clerk types a reason and
    // is recorded as the one who cancelled.
    if (context().session.text(QStringLiteral("isNorAudit")).trimmed() != QLatin1String("y")) {
        const AuditOutcome audit = dialogs().authorise(context(), this, QStringLiteral("ItemCancel"));
        reason = audit.AuditResult;
        authoriser = audit.AuditorName;
    } else {
        reason = dialogs().cancelReason(context(), this);
        authoriser = context().session.employeName();
    }
    // An empty reason or "n" means the dialog was abandoned.
    if (reason.trimmed().isEmpty() || reason == QLatin1String("n")) {
        focusCardBox();
        return;
    }
    EntranceHands *h = hands();
    if (!h)
        return;
    // Open lines are checked before the question is asked; if that check fails, the method returns
    // silently after the report.
    const auto lines = screenResult(prompter(), QStringLiteral("操作失败!"), [&] { return h->hasOpenLines(db(), bill.KTSN, bill.YKSN); });
    if (!lines)
        return;
    if (*lines) {
        prompter().information(openLinesMessage(bill));
        focusCardBox();
        return;
    }
    if (!prompter().ask(cancelQuestion(bill), Prompter::Icon::Warning, QStringLiteral("提示"), true))
        return;
    // `busy` stays "n" through the work and is always restored below, whatever the outcome.
    busy = QStringLiteral("n");
    EntranceCancelStatus status = EntranceCancelStatus::Gone;
    const bool ran = runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
        // A row held by an unfinished commit of this store's own is freed
        // by the store's recovery, and the work tried once more.
        retryAfterOwnRecovery(context().PubDM, [&] {
            CrossDbTransaction work(context().PubDM);
            // cancelEntrance looks again under the transaction. Only Cancelled commits; the other
            // statuses explain why below.
            status = cancelEntrance(work, *h, bill, reason, authoriser, settings(), BuziDate, context().session, context().clock);
            if (status == EntranceCancelStatus::Cancelled)
                work.commit();
        });
    });
    if (ran && status == EntranceCancelStatus::OpenLines)
        prompter().information(openLinesMessage(bill));
    else if (ran && status == EntranceCancelStatus::Gone)
        prompter().information(QStringLiteral("该客单已被其他电脑处理,请刷新后再试!"));
    else if (ran && status == EntranceCancelStatus::NoCard)
        prompter().information(QStringLiteral("该卡已不存在,不能退回入场次数!"));
    // The list is read again even when nothing changed, so a bill that another computer took
    // disappears.
    busy = QStringLiteral("y");
    ShuXinTimerTimer();
}

} // namespace lumba::members

#include "moc_UntQT_MemberShuKaEnter.cpp"

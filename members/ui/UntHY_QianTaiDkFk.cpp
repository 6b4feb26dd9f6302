/*
 * Takes a card number that is typed into the field, swiped on a stripe reader or read from an IC
 * card, and passes it to ActivatePreIssuedCard. That method opens the head-office connection and
 * looks the card up there. It refuses any card whose status is not Ready. A ready card opens the
 * record window registered for the card's form, in "mod" open mode and "y" activation mode, run
 * through runModal. After a refused card or a finished record window, focus goes back to the
 * number field with its text selected, so the next number replaces it.
 */
#include "members/ui/UntHY_QianTaiDkFk.h"
#include "core/RecordValues.h"

#include "core/DataModules.h"
#include "core/Environment.h"
#include "core/ErrorLog.h"
#include "core/Module.h"
#include "core/devices/CardReaders.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/devices/SwipeCardDialog.h"
#include "members/CardMedia.h"
#include "members/CardPreIssue.h"
#include "members/ui/CardRecordWindow.h"
#include "members/ui/HeadOfficeAccess.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba::members {

namespace {
using values::kHint;
}

TFrmHY_QianTaiDkFk::TFrmHY_QianTaiDkFk(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntLogoForm(ctx, parent), m_ho(headOfficeOf(ctx))
{
    setObjectName(QStringLiteral("TFrmHY_QianTaiDkFk"));
    setWindowTitle(QStringLiteral("充值卡调卡发卡"));
    // Enter has to stay in the number field, where the event filter turns it into a lookup.
    setEnterMovesFocus(false);
    setEscapeCloses(true);
    auto *lay = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("卡芯编号"), this));
    EdtCardCode = new QLineEdit(this);
    EdtCardCode->setObjectName(QStringLiteral("EdtCardCode"));
    EdtCardCode->setMinimumHeight(32);
    EdtCardCode->setMinimumWidth(240);
    // The filter catches Return and Enter on this field only.
    EdtCardCode->installEventFilter(this);
    row->addWidget(EdtCardCode, 1);
    lay->addLayout(row);
    auto *buttons = new QHBoxLayout;
    btnWriteToCard = new QPushButton(QStringLiteral("读磁条卡"), this);
    btnWriteToCard->setObjectName(QStringLiteral("btnWriteToCard"));
    btnReadIcCard = new QPushButton(QStringLiteral("读IC卡"), this);
    btnReadIcCard->setObjectName(QStringLiteral("btnReadIcCard"));
    btnExit = new QPushButton(QStringLiteral("Esc 关闭"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    for (QPushButton *b : {btnWriteToCard, btnReadIcCard, btnExit}) {
        b->setMinimumSize(110, 40);
        // None of the buttons becomes a default button, so Enter in the field does not press one.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    lay->addLayout(buttons);
    connect(btnWriteToCard, &QPushButton::clicked, this, &TFrmHY_QianTaiDkFk::btnWriteToCardClick);
    connect(btnReadIcCard, &QPushButton::clicked, this, &TFrmHY_QianTaiDkFk::btnReadIcCardClick);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
}

TFrmHY_QianTaiDkFk::~TFrmHY_QianTaiDkFk() = default;

void TFrmHY_QianTaiDkFk::firstShow()
{
    FormShow();
}

void TFrmHY_QianTaiDkFk::FormShow()
{
    EdtCardCode->setFocus();
}

bool TFrmHY_QianTaiDkFk::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EdtCardCode && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Both the main Return key and the keypad Enter start the lookup. Returning true consumes
        // the key, so the base form never handles it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            EdtCardCodeKeyDown();
            return true;
        }
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

void TFrmHY_QianTaiDkFk::EdtCardCodeKeyDown()
{
    // A blank field only takes focus back, and nothing is looked up.
    if (EdtCardCode->text().trimmed().isEmpty()) {
        EdtCardCode->setFocus();
        return;
    }
    ActivatePreIssuedCard();
}

void TFrmHY_QianTaiDkFk::btnWriteToCardClick()
{
    std::optional<QString> number;
    try {
        // The readers are built on each click from the ini settings. A read that throws is logged,
        // and the method returns without any message on screen.
        CardReaders readers(context().ini(), prompter(),
                            createCardDevices(context().ini(), programDir(), SwipeCardDialog::source(this)));
        number = readStripeCard(readers);
    } catch (const std::exception &e) {
        logError(QStringLiteral("读磁条卡"), QString::fromUtf8(e.what()));
        return;
    }
    // If no number was read, the field is left as it was.
    if (!number)
        return;
    EdtCardCode->setText(*number);
    ActivatePreIssuedCard();
}

void TFrmHY_QianTaiDkFk::btnReadIcCardClick()
{
    // This window words a failed RF authentication without "密码".
    RewordingPrompter words(prompter(), {{QStringLiteral("效验M1感应IC卡密码出错!"), QStringLiteral("效验M1感应IC卡出错!")}});
    std::optional<QString> number;
    try {
        CardReaders readers(context().ini(), words,
                            createCardDevices(context().ini(), programDir(), SwipeCardDialog::source(this)));
        // The kind of IC card comes from the IcCardType system setting, trimmed. Unlike the stripe
        // read, a throwing read here also tells the user "读卡失败!".
        number = readIcCard(readers, words, systemSetting(context(), QStringLiteral("IcCardType")).trimmed());
    } catch (const std::exception &e) {
        logError(QStringLiteral("读IC卡"), QString::fromUtf8(e.what()));
        prompter().information(QStringLiteral("读卡失败!"), kHint);
        return;
    }
    if (!number)
        return;
    EdtCardCode->setText(*number);
    ActivatePreIssuedCard();
}

void TFrmHY_QianTaiDkFk::ActivatePreIssuedCard()
{
    // Without the head-office connection nothing is looked up.
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    const QString number = EdtCardCode->text().trimmed();
    // If the lookup fails or returns nothing, the method ends here.
    const auto found = screenResult(prompter(), QStringLiteral("读取资料失败!"), [&] { return findCardToActivate(m_ho, number); });
    if (!found)
        return;
    if (found->status != ActivationStatus::Ready) {
        // NotPreIssued shows "当前卡没有预发卡!". Any other status that is not Ready is reported as
        // already issued.
        prompter().information(found->status == ActivationStatus::NotPreIssued ? QStringLiteral("当前卡没有预发卡!")
                                                                                : QStringLiteral("当前卡已发卡!"),
                               kHint);
        EdtCardCode->setFocus();
        EdtCardCode->selectAll();
        return;
    }
    if (!found->form)
        return;
    // The record window is chosen by the class name of the card's form. If no factory is
    // registered, or the window is not a CardRecordWindow, the method returns silently.
    const WindowRegistry::Factory factory = context().windows().find(cardFormInfo(*found->form).className);
    if (!factory)
        return;
    std::unique_ptr<QWidget> w(factory(context(), this));
    auto *form = qobject_cast<CardRecordWindow *>(w.get());
    if (!form)
        return;
    // The unique_ptr owns the window. With delete-on-close off, the close() below cannot delete it
    // under the pointer; the pointer deletes it when this scope ends.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->OpenMode = QStringLiteral("mod");
    form->ActivateMode = QStringLiteral("y");
    // The window gets a list of one card, and that card is the current one.
    form->setCards({found->card}, 0);
    runModal(form);
    form->close();
    EdtCardCode->setFocus();
    EdtCardCode->selectAll();
}

} // namespace lumba::members

#include "moc_UntHY_QianTaiDkFk.cpp"

/*
 * Adds or removes points on one member card at the head office. firstShow starts a new change
 * through btnAddClick, which draws a JF bill number and clears the boxes. A chip number typed and
 * confirmed with Enter, or read from the magnetic-stripe, IC or visual card reader, goes through
 * takeNumber to ShowCardOfChip, which looks up the card and shows its holder, face number, end
 * date and current points. BtnSaveClick checks the points text, packs the boxes, the bill number
 * and the opening date into a PointsAdjustRequest, and passes it to adjustPoints. Only a Done
 * status sets Saved and closes the dialog.
 */
#include "members/ui/UntHY_AddReduceJiFen.h"

#include "core/CardValueLog.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Environment.h"
#include "core/ErrorLog.h"
#include "core/devices/CardReaders.h"
#include "core/devices/VisualCard.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/TouchStyle.h"
#include "core/ui/devices/SwipeCardDialog.h"
#include "members/CardStore.h"
#include "members/MemberCardReads.h"
#include "members/ui/CardDialogDevices.h"
#include "members/ui/HeadOfficeAccess.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace lumba::members {

namespace {

// Points as the box takes them: digits with an optional sign and at most
// four decimals.
std::optional<Money> pointsOf(const QString &text)
{
    // Accepts "12", "-3.5", "+.25" and "7.". Rejects "1.23456", "abc" and the empty string.
    // Money::parse must also succeed for a value to be returned.
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+(\\.\\d{0,4})?|\\.\\d{1,4})$"));
    const QString t = text.trimmed();
    Money m;
    if (!re.match(t).hasMatch() || !Money::parse(t, &m))
        return std::nullopt;
    return m;
}

// Drops trailing zeros and then a bare dot, but only while a dot remains. For example, "12.5000"
// becomes "12.5", "30.00" becomes "30", and "100" stays "100" because it has no dot.
QString trimmedPoints(Money m)
{
    QString t = m.toString();
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
        t.chop(1);
    return t;
}

} // namespace

TFrmHY_AddReduceJiFen::TFrmHY_AddReduceJiFen(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmHY_AddReduceJiFen"));
    setWindowTitle(QStringLiteral("积分管理"));
    // Enter does not move to the next box, so in the chip box it reaches eventFilter and triggers
    // the card lookup.
    setEnterMovesFocus(false);
    setEscapeCloses(true);
    buildForm();
}

TFrmHY_AddReduceJiFen::~TFrmHY_AddReduceJiFen() = default;

void TFrmHY_AddReduceJiFen::buildForm()
{
    auto *outer = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    const auto button = [&](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Buttons take no focus, so clicking one leaves the cursor in the box being typed.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(kTouchTarget);
        bar->addWidget(b);
        return b;
    };
    BtnSave = button(QStringLiteral("BtnSave"), QStringLiteral("确定"));
    BtnExit = button(QStringLiteral("BtnExit"), QStringLiteral("退出"));
    btnAdd = button(QStringLiteral("btnAdd"), QStringLiteral("新增"));
    btnKsK = button(QStringLiteral("btnKsK"), QStringLiteral(">> 读可视卡"));
    btnIcK = button(QStringLiteral("btnIcK"), QStringLiteral(">> 读IC卡"));
    btnCtk = button(QStringLiteral("btnCtk"), QStringLiteral(">> 读磁条卡"));
    bar->addStretch(1);
    outer->addLayout(bar);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EdtCardCode = new QLineEdit(this);
    EdtCardCode->setObjectName(QStringLiteral("EdtCardCode"));
    EdtCardCode->setContextMenuPolicy(Qt::NoContextMenu);
    EdtCardCode->installEventFilter(this);
    form->addRow(QStringLiteral("卡芯编号"), EdtCardCode);
    EdtClientName = readOnlyBox(this, QStringLiteral("EdtClientName"));
    form->addRow(QStringLiteral("持卡人"), EdtClientName);
    EdtCardFaceID = readOnlyBox(this, QStringLiteral("EdtCardFaceID"));
    form->addRow(QStringLiteral("卡面编号"), EdtCardFaceID);
    EdtEndDate = readOnlyBox(this, QStringLiteral("EdtEndDate"));
    form->addRow(QStringLiteral("卡有效期"), EdtEndDate);
    EdtOldJiFen = readOnlyBox(this, QStringLiteral("EdtOldJiFen"));
    form->addRow(QStringLiteral("原积分"), EdtOldJiFen);
    EdtJiFen = new QLineEdit(this);
    EdtJiFen->setObjectName(QStringLiteral("EdtJiFen"));
    EdtJiFen->setContextMenuPolicy(Qt::NoContextMenu);
    form->addRow(QStringLiteral("加减积分"), EdtJiFen);
    EdtCreateDate = new QDateEdit(this);
    EdtCreateDate->setObjectName(QStringLiteral("EdtCreateDate"));
    EdtCreateDate->setCalendarPopup(true);
    EdtCreateDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    form->addRow(QStringLiteral("操作日期"), EdtCreateDate);
    EdtOperator = readOnlyBox(this, QStringLiteral("EdtOperator"));
    form->addRow(QStringLiteral("操作员"), EdtOperator);
    EdtMemo = new QLineEdit(this);
    EdtMemo->setObjectName(QStringLiteral("EdtMemo"));
    form->addRow(QStringLiteral("备注说明"), EdtMemo);
    outer->addLayout(form);
    outer->addStretch(1);

    connect(BtnSave, &QPushButton::clicked, this, &TFrmHY_AddReduceJiFen::BtnSaveClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAdd, &QPushButton::clicked, this, &TFrmHY_AddReduceJiFen::btnAddClick);
    connect(btnKsK, &QPushButton::clicked, this, &TFrmHY_AddReduceJiFen::btnKsKClick);
    connect(btnIcK, &QPushButton::clicked, this, &TFrmHY_AddReduceJiFen::btnIcKClick);
    connect(btnCtk, &QPushButton::clicked, this, &TFrmHY_AddReduceJiFen::btnCtkClick);
    resize(620, 460);
}

void TFrmHY_AddReduceJiFen::firstShow()
{
    btnAddClick();
}

void TFrmHY_AddReduceJiFen::btnAddClick()
{
    // A new change: its bill number drawn now (an abandoned change uses the
    // number up); its key and time are those of its save.
    const QDateTime now = context().clock.now();
    m_openedDate = now.date().toString(QStringLiteral("yyyy-MM-dd"));
    m_ckSn.clear();
    // The bill number is cleared first, so a failed draw leaves it empty rather than keeping the
    // previous change's number.
    runScreenAction(prompter(), QStringLiteral("取单号失败!"), [&] { m_ckSn = GetBillNo(QStringLiteral("JF")); });
    // The read-only boxes are cleared too, so no earlier card's holder or points are left showing.
    for (QLineEdit *e : {EdtCardCode, EdtClientName, EdtCardFaceID, EdtEndDate, EdtOldJiFen, EdtJiFen, EdtMemo})
        e->clear();
    EdtCreateDate->setDate(now.date());
    EdtOperator->setText(context().session.employeName());
    EdtCardCode->setFocus();
}

bool TFrmHY_AddReduceJiFen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EdtCardCode && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ShowCardOfChip();
            // Consuming Enter here keeps it from also reaching the dialog's own Enter handling.
            return true;
        }
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

void TFrmHY_AddReduceJiFen::ShowCardOfChip()
{
    const QString chip = EdtCardCode->text().trimmed();
    if (chip.isEmpty()) {
        prompter().information(QStringLiteral("请输入卡号(卡芯编号)!"));
        EdtCardCode->setFocus();
        return;
    }
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    std::optional<MemberCard> card;
    // If the read fails, the method returns and the boxes keep whatever they showed before.
    if (!runScreenAction(prompter(), QStringLiteral("网络问题,不能连接总店数据库!"),
                         [&] { card = CardStore(context().PubDM.ZdAdoConn()).card(chip); }))
        return;
    if (!card) {
        prompter().information(QStringLiteral("不存在该卡!"));
        EdtCardCode->setFocus();
        // The unknown number is selected so the next keystrokes replace it.
        EdtCardCode->selectAll();
        return;
    }
    EdtClientName->setText(card->ClientName);
    EdtOldJiFen->setText(trimmedPoints(card->NowJiFen));
    EdtCardFaceID->setText(card->CardFaceID);
    EdtEndDate->setText(card->EndDate);
    EdtJiFen->setFocus();
}

void TFrmHY_AddReduceJiFen::takeNumber(const QString &number)
{
    const QString n = number.trimmed();
    // An empty read, such as a cancelled or failed reader dialog, leaves the form unchanged.
    if (n.isEmpty())
        return;
    EdtCardCode->setText(n);
    ShowCardOfChip();
}

void TFrmHY_AddReduceJiFen::btnCtkClick()
{
    takeNumber(dialogReadMagStripe(context(), this, prompter()));
}

void TFrmHY_AddReduceJiFen::btnIcKClick()
{
    takeNumber(dialogReadIcCard(context(), this, prompter(), IcWording::Plain));
}

void TFrmHY_AddReduceJiFen::btnKsKClick()
{
    takeNumber(dialogReadVisualCard(context()));
}

void TFrmHY_AddReduceJiFen::BtnSaveClick()
{
    // The head office must be open before any field is checked.
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    if (EdtCardCode->text().trimmed().isEmpty()) {
        prompter().information(QStringLiteral("请输入卡面编号/卡芯编号!"));
        EdtCardCode->setFocus();
        return;
    }
    // The signed value is passed to adjustPoints as typed.
    const std::optional<Money> points = pointsOf(EdtJiFen->text());
    if (!points) {
        prompter().information(QStringLiteral("加减积分请输入数字!"));
        EdtJiFen->setFocus();
        EdtJiFen->selectAll();
        return;
    }
    PointsAdjustRequest r;
    r.number = EdtCardCode->text();
    r.points = *points;
    r.ckSn = m_ckSn;
    r.createDate = EdtCreateDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    r.openedDate = m_openedDate;
    r.memo = EdtMemo->text();
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"),
                         [&] { m_result = adjustPoints(headOfficeOf(context()), r, context().session, context().clock); }))
        return;
    // A status other than Done shows adjustPoints' own message and keeps the dialog open for
    // correction.
    if (m_result.status != PointsAdjustStatus::Done) {
        prompter().information(m_result.message);
        return;
    }
    prompter().information(QStringLiteral("操作成功!"));
    // Saved is set before accept, so the caller can read it once the modal run returns.
    Saved = QStringLiteral("y");
    accept();
}

} // namespace lumba::members

#include "moc_UntHY_AddReduceJiFen.cpp"

/*
 * Edits one points redemption in a dialog and saves it through PointsRedemptions on the head
 * office. FormShow takes the business date and, in "add" mode, asks for a fresh Row; showRow
 * copies Row into the edits and the hidden gift fields. The customer is found by card number
 * (Enter, the read buttons or the picker) and kept in m_customer. The gift comes from the item
 * picker into m_itemCode, m_itemKind and m_price. SpeedButton4Click gathers all of this with
 * form(), lets checkForm refuse it, asks, saves, then updates Row and Saved before accepting.
 */
#include "customer/ui/UntCs_JiFenProductLogDetail.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/StockBillServices.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/Pickers.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/reports/ReportDocument.h"
#include "customer/ui/CustomerFormParts.h"
#include "customer/ui/MemberCardReadButtons.h"
#include "frontdesk/ui/ConsoleWidgets.h"
#include "members/ui/CardDialogDevices.h"
#include "members/ui/HeadOfficeAccess.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba::customer {


TFrmCs_JiFenProductLogDetail::TFrmCs_JiFenProductLogDetail(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCs_JiFenProductLogDetail"));
    setEscapeCloses(true);
    // Enter does not move the focus in this dialog.
    setEnterMovesFocus(false);
    const EntryDialogParts frame = entryDialog(this, QStringLiteral("积分兑换 "), QSize(620, 600));
    auto *lay = frame.layout;
    SpeedButton4 = frame.bar.save;
    BtnExit = frame.bar.exit;

    auto *grid = new QGridLayout;
    EdtCardCode = formField(this, "EdtCardCode");
    EdtClientName = formField(this, "EdtClientName", true);
    EdtOldJiFen = formField(this, "EdtOldJiFen", true);
    EdtJiFen = formField(this, "EdtJiFen");
    EdtOperateMode = new QComboBox(this);
    EdtOperateMode->setObjectName(QStringLiteral("EdtOperateMode"));
    EdtOperateMode->setMinimumHeight(32);
    // Gift is index 0 and Cash index 1; showRow and EdtOperateModeChange depend on this order.
    EdtOperateMode->addItems({RedemptionMode::Gift, RedemptionMode::Cash});
    EdtOperator = formField(this, "EdtOperator", true);
    EdtCreateDate = formField(this, "EdtCreateDate");
    EdtMemo = formField(this, "EdtMemo");
    btnChoiceClient = new QPushButton(QStringLiteral("选择客户"), this);
    btnChoiceClient->setObjectName(QStringLiteral("btnChoiceClient"));
    btnChoiceClient->setMinimumHeight(32);
    btnChoiceClient->setAutoDefault(false);
    // Clicking it does not take the focus from the edit that has it.
    btnChoiceClient->setFocusPolicy(Qt::NoFocus);
    int row = 0;
    // add places a caption and a field in the current row without moving on, so each call is
    // followed by row++ or ++row. The card code and the choice button share row 0 and the read
    // buttons take row 1. Name, old points, points and mode then take rows 2 to 5.
    auto add = [&](const QString &caption, QWidget *field) {
        grid->addWidget(new QLabel(caption, this), row, 0, Qt::AlignRight);
        grid->addWidget(field, row, 1);
    };
    add(QStringLiteral("会员卡号"), EdtCardCode);
    grid->addWidget(btnChoiceClient, row++, 2);
    cardButtons = new MemberCardReadButtons(ctx, prompter(), this);
    grid->addWidget(cardButtons, row++, 1, 1, 2);
    add(QStringLiteral("客户姓名"), EdtClientName);
    ++row;
    add(QStringLiteral("原积分"), EdtOldJiFen);
    ++row;
    add(QStringLiteral("减积分"), EdtJiFen);
    ++row;
    add(QStringLiteral("兑换类型"), EdtOperateMode);
    ++row;
    lay->addLayout(grid);

    GGoodsBox = new QGroupBox(QStringLiteral("积分转礼品"), this);
    GGoodsBox->setObjectName(QStringLiteral("GGoodsBox"));
    auto *goods = new QGridLayout(GGoodsBox);
    EdtItemName = formField(GGoodsBox, "EdtItemName", true);
    btnItemName = new QPushButton(QStringLiteral("..."), GGoodsBox);
    btnItemName->setObjectName(QStringLiteral("btnItemName"));
    btnItemName->setMinimumSize(40, 32);
    btnItemName->setAutoDefault(false);
    EdtItemNumber = formField(GGoodsBox, "EdtItemNumber");
    goods->addWidget(new QLabel(QStringLiteral("礼品"), GGoodsBox), 0, 0, Qt::AlignRight);
    goods->addWidget(EdtItemName, 0, 1);
    goods->addWidget(btnItemName, 0, 2);
    goods->addWidget(new QLabel(QStringLiteral("数量"), GGoodsBox), 1, 0, Qt::AlignRight);
    goods->addWidget(EdtItemNumber, 1, 1);
    lay->addWidget(GGoodsBox);

    GCardBox = new QGroupBox(QStringLiteral("积分转现金"), this);
    GCardBox->setObjectName(QStringLiteral("GCardBox"));
    auto *cash = new QGridLayout(GCardBox);
    EdtGiveMoney = formField(GCardBox, "EdtGiveMoney");
    cash->addWidget(new QLabel(QStringLiteral("金额"), GCardBox), 0, 0, Qt::AlignRight);
    cash->addWidget(EdtGiveMoney, 0, 1);
    cash->addWidget(new QLabel(QStringLiteral("1:充值卡的积分转现金给充值卡充值"), GCardBox), 1, 0, 1, 2);
    cash->addWidget(new QLabel(QStringLiteral("2:其它卡的积分转现金直接给客人"), GCardBox), 2, 0, 1, 2);
    lay->addWidget(GCardBox);

    auto *tail = new QGridLayout;
    row = 0;
    // Unlike add, addTail moves to the next row itself.
    auto addTail = [&](const QString &caption, QWidget *field) {
        tail->addWidget(new QLabel(caption, this), row, 0, Qt::AlignRight);
        tail->addWidget(field, row++, 1);
    };
    addTail(QStringLiteral("操作员"), EdtOperator);
    addTail(QStringLiteral("登记日期"), EdtCreateDate);
    addTail(QStringLiteral("备注"), EdtMemo);
    lay->addLayout(tail);
    lay->addStretch(1);

    cardButtons->cardField = EdtCardCode;
    // The number read is ignored; FindCustomer is called with the member card kind.
    cardButtons->lookUp = [this](const QString &) { FindCustomer(QStringLiteral("MemberCard")); };
    connect(EdtOperateMode, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TFrmCs_JiFenProductLogDetail::EdtOperateModeChange);
    connect(btnChoiceClient, &QPushButton::clicked, this, &TFrmCs_JiFenProductLogDetail::btnChoiceClientClick);
    connect(btnItemName, &QPushButton::clicked, this, &TFrmCs_JiFenProductLogDetail::btnItemNameClick);
    connect(SpeedButton4, &QPushButton::clicked, this, &TFrmCs_JiFenProductLogDetail::SpeedButton4Click);
    connect(BtnExit, &QPushButton::clicked, this, &TFrmCs_JiFenProductLogDetail::BtnExitClick);
}

void TFrmCs_JiFenProductLogDetail::firstShow()
{
    FormShow();
}

void TFrmCs_JiFenProductLogDetail::FormShow()
{
    // The business date and shift the entry is booked in; a malformed day
    // start (GetBusinessDate has said so) ends the program.
    if (!frontdesk::takeBusinessDate(*this)) {
        reject();
        return;
    }
    // Only a new entry needs the head office here; in "edit" mode Row is the list's row as handed
    // in.
    if (FormMode == QLatin1String("add")) {
        if (!context().PubDM.openHeadOffice(&prompter())) {
            reject();
            return;
        }
        // If the action fails, Row is not assigned and is shown with its earlier value.
        runScreenAction(prompter(), QStringLiteral("操作失败!"), [this] {
            Row = PointsRedemptions(db(), members::headOfficeOf(context()), context().session, context().clock)
                      .newRedemption();
        });
    }
    showRow();
    EdtCardCode->setFocus();
}

void TFrmCs_JiFenProductLogDetail::showRow()
{
    const Redemption &r = Row;
    EdtCardCode->setText(r.CardCode);
    EdtClientName->setText(r.ClientName);
    EdtOldJiFen->setText(generalNumber(r.OldJiFen));
    EdtJiFen->setText(generalNumber(r.JiFen));
    // Any mode other than Cash shows as gift.
    EdtOperateMode->setCurrentIndex(r.OperateMode == RedemptionMode::Cash ? 1 : 0);
    EdtItemName->setText(r.ItemName);
    EdtItemNumber->setText(generalNumber(r.Number));
    // Money is shown with two decimals.
    EdtGiveMoney->setText(r.GiveMoney.toString(2));
    EdtOperator->setText(r.Operator);
    EdtCreateDate->setText(r.CreateDate);
    EdtMemo->setText(r.Memo);
    // The gift's code, kind and price are kept outside the edits, so a save sends them even when
    // the picker is not used again.
    m_itemCode = r.ItemCode;
    m_itemKind = r.ItemTypeFlg;
    m_price = r.Price;
    // Called directly because setCurrentIndex emits no change signal when the index stays the
    // same. For example, a gift row while the combo already stands at 0 would otherwise leave both
    // boxes as they were.
    EdtOperateModeChange();
}

void TFrmCs_JiFenProductLogDetail::EdtOperateModeChange()
{
    const int i = EdtOperateMode->currentIndex();
    // -1 when the combo has no current item; the boxes are then left as they are.
    if (i < 0)
        return;
    GGoodsBox->setVisible(i == 0);
    GCardBox->setVisible(i == 1);
}

bool TFrmCs_JiFenProductLogDetail::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == EdtCardCode) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return and Enter are swallowed here; other keys reach the edit.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            EdtCardCodeKeyDown();
            return true;
        }
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

void TFrmCs_JiFenProductLogDetail::EdtCardCodeKeyDown()
{
    // An empty number is refused before any lookup.
    if (EdtCardCode->text().isEmpty()) {
        prompter().information(QStringLiteral("请输入卡号(卡芯编号)!"));
        EdtCardCode->setFocus();
        return;
    }
    FindCustomer(QStringLiteral("MemberCard"));
}

void TFrmCs_JiFenProductLogDetail::FindCustomer(const QString &kind)
{
    // kind picks the search: "MemberCard" from the card field and the read buttons, the picker's
    // ClientKind otherwise.
    const auto found = lookUpOnHeadOffice(
        context(), prompter(), EdtCardCode,
        [&](const QString &number) { return findRedemptionCustomer(members::headOfficeOf(context()), kind, number); },
        QStringLiteral("该客户不存在!"));
    // A failed lookup leaves m_customer and the fields as they were.
    if (!found)
        return;
    m_customer = found;
    EdtCardCode->setText(found->CardCode);
    EdtClientName->setText(found->ClientName);
    // The old points show the customer's current balance, NowJiFen.
    EdtOldJiFen->setText(generalNumber(found->NowJiFen));
    // Focus moves to the points with its text selected, so the next typing replaces it.
    EdtJiFen->setFocus();
    EdtJiFen->selectAll();
}

void TFrmCs_JiFenProductLogDetail::btnChoiceClientClick()
{
    const auto c = pickCustomer(context(), this, prompter(), QStringLiteral("JiFenProduct"));
    if (!c)
        return;
    // The picked client's code goes into the card field, and the lookup then uses the picker's
    // ClientKind.
    EdtCardCode->setText(c->ClientCode);
    FindCustomer(c->ClientKind);
}

void TFrmCs_JiFenProductLogDetail::btnItemNameClick()
{
    ItemPicker *picker = context().services().find<ItemPicker>();
    // Without an ItemPicker service, the button only says the feature is not yet available.
    if (!picker) {
        tellNotYetAvailable(prompter(), QStringLiteral("项目选择"));
        return;
    }
    const ItemChoice c = picker->pickItem(context(), this, QStringLiteral("ALL"));
    // A cancelled pick keeps the earlier gift.
    if (!c.chosen())
        return;
    m_itemCode = c.ItemID;
    m_itemKind = c.ItemKind;
    m_price = c.ItemPrice;
    EdtItemName->setText(c.ItemName);
}

RedemptionForm TFrmCs_JiFenProductLogDetail::form() const
{
    // The form carries the raw edit texts; checkForm does the checking.
    RedemptionForm f;
    f.cardText = EdtCardCode->text();
    f.customer = m_customer;
    // The mode is empty when nothing is selected.
    f.mode = EdtOperateMode->currentIndex() < 0 ? QString() : EdtOperateMode->currentText();
    f.pointsText = EdtJiFen->text();
    f.itemCode = m_itemCode;
    f.itemName = EdtItemName->text();
    f.itemKind = m_itemKind;
    f.price = m_price;
    f.numberText = EdtItemNumber->text();
    f.cashText = EdtGiveMoney->text();
    f.createDate = EdtCreateDate->text();
    f.memo = EdtMemo->text();
    // warehouseId is set only when Mz_Dm exists.
    if (context().Mz_Dm)
        f.warehouseId = context().Mz_Dm->qrySys_LocalConfig.text(QStringLiteral("WarehouseID"));
    return f;
}

void TFrmCs_JiFenProductLogDetail::SpeedButton4Click()
{
    // The head office is opened before anything is checked; checkForm and the question follow, and
    // only then the save.
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    const RedemptionForm f = form();
    // A non-empty string from checkForm is the reason for the refusal and is shown as it is.
    if (const QString refusal = PointsRedemptions::checkForm(f); !refusal.isEmpty()) {
        prompter().information(refusal);
        return;
    }
    if (!prompter().question(QStringLiteral(" 确认要对会员卡") + f.cardText + QStringLiteral("进行积分兑换吗?"),
                             Prompter::Icon::Warning))
        return;
    PointsRedemptions redemptions(db(), members::headOfficeOf(context()), context().session, context().clock);
    const auto result = screenResult(prompter(), QStringLiteral("保存失败!"), [&] {
        // The second argument tells save whether this is a new entry; the business date and shift
        // go with it.
        return redemptions.save(Row, FormMode == QLatin1String("add"), f, {BuziDate, BanCiName});
    });
    // An empty result means the action failed; a result that is not done carries its own message.
    if (!result)
        return;
    if (!result->done) {
        prompter().information(result->message);
        return;
    }
    // Row becomes the saved row and Saved is set, for the list to read after accept.
    Row = result->row;
    Saved = true;
    prompter().information(QStringLiteral("保存成功!"));
    // The voucher and the visual card are produced only when a voucher printer is present.
    // lastFace is set only when the visual card is in use, and it is written only when not empty.
    if (voucherPrinterPresent(context())) {
        lastVoucher = printVoucher(
            context(), QStringLiteral("积分兑换凭证"),
            PointsRedemptions::voucherLines(members::systemSetting(context(), QStringLiteral("HotelName")), *result));
        if (members::visualCardInUse(context())) {
            lastFace = PointsRedemptions::faceText(*result, *f.customer, members::cardFootSettings(context()));
            if (!lastFace.isEmpty())
                members::WriteVisualCard(context(), lastFace);
        }
    }
    accept();
}

void TFrmCs_JiFenProductLogDetail::BtnExitClick()
{
    // What was not saved is dropped.
    reject();
}

} // namespace lumba::customer

#include "moc_UntCs_JiFenProductLogDetail.cpp"

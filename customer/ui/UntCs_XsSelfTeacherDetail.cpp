/*
 * Sells a block of coaching lessons to a member card. On first show, FormShow takes the business
 * date, loads a fresh sale in "add" mode (otherwise it shows the Row set by the caller) and fills
 * the item box. Choosing an item sets the price and works out the total again. The card lookup and
 * the teacher pick fill fields and also the private m_card and m_teacherCode, which form() gathers
 * along with the field texts. SpeedButton4Click checks that form, asks whether to sell now, saves,
 * prints the voucher and accepts; Row, Saved and lastVoucher then carry the outcome back to the
 * caller.
 */
#include "customer/ui/UntCs_XsSelfTeacherDetail.h"

#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/Pickers.h"
#include "core/ui/ScreenAction.h"
#include "customer/ui/CustomerFormParts.h"
#include "customer/ui/MemberCardReadButtons.h"
#include "frontdesk/ui/ConsoleWidgets.h"
#include "members/ui/HeadOfficeAccess.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba::customer {

namespace {

// Coaching items are service items ticked as such in the item set-up.
const QString kNoCoachingItems =
    QStringLiteral("请先设置私教项目!\n(项目 ▸ 项目设置 ▸ 普通项目设置:在\"其它设置\"中勾选\"是否私教项目\")");

} // namespace

TFrmCs_XsSelfTeacherDetail::TFrmCs_XsSelfTeacherDetail(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCs_XsSelfTeacherDetail"));
    setEscapeCloses(true);
    // entryDialog builds the titled frame and its save/exit bar; the two bar buttons are kept so
    // that save and exit can be wired below.
    const EntryDialogParts frame = entryDialog(this, QStringLiteral("购买私教"), QSize(700, 560));
    auto *lay = frame.layout;
    SpeedButton4 = frame.bar.save;
    BtnExit = frame.bar.exit;

    EdtCardCode = formField(this, "EdtCardCode");
    EdtClientName = formField(this, "EdtClientName", true);
    EdtItemCode = new QComboBox(this);
    EdtItemCode->setObjectName(QStringLiteral("EdtItemCode"));
    EdtItemCode->setMinimumHeight(32);
    EdtTeacherName = formField(this, "EdtTeacherName", true);
    EdtNumber = formField(this, "EdtNumber");
    EdtPrice = formField(this, "EdtPrice", true);
    EdtSumMoney = formField(this, "EdtSumMoney", true);
    ChkIsGive = new QCheckBox(QStringLiteral("是否赠送"), this);
    ChkIsGive->setObjectName(QStringLiteral("ChkIsGive"));
    ChkIsGive->setMinimumHeight(32);
    EdtEndDate = formField(this, "EdtEndDate");
    EdtCreateDate = formField(this, "EdtCreateDate");
    EdtDutyCode = formField(this, "EdtDutyCode", true);
    EdtOperator = formField(this, "EdtOperator");
    EdtMemo = formField(this, "EdtMemo");
    btnChoiceClient = formButton(this, "btnChoiceClient", QStringLiteral("查找"));
    // The lookup and pick buttons take no focus, so moving between fields skips them.
    btnChoiceClient->setFocusPolicy(Qt::NoFocus);
    btnTeacher = formButton(this, "btnTeacher", QStringLiteral("选择"));
    btnTeacher->setFocusPolicy(Qt::NoFocus);
    LabelDuty = new QPushButton(QStringLiteral("业务员"), this);
    LabelDuty->setObjectName(QStringLiteral("LabelDuty"));
    LabelDuty->setFlat(true);
    LabelDuty->setMinimumHeight(32);
    LabelDuty->setAutoDefault(false);
    LabelDuty->setFocusPolicy(Qt::NoFocus);
    LabelDuty->setStyleSheet(QStringLiteral("color: #1a5fb4; text-decoration: underline;"));

    auto *grid = new QGridLayout;
    int row = 0;
    // Each logical column takes three grid columns: caption, field and a slot for a button. So
    // add(0, …) fills grid columns 0 and 1, and add(1, …) fills 3 and 4; btnChoiceClient then sits
    // at 2 and btnTeacher at 5. row is captured by reference, so each ++row moves both columns to
    // the next line.
    auto add = [&](int column, const QString &caption, QWidget *field) {
        grid->addWidget(new QLabel(caption, this), row, column * 3, Qt::AlignRight);
        grid->addWidget(field, row, column * 3 + 1);
    };
    add(0, QStringLiteral("会员卡号"), EdtCardCode);
    grid->addWidget(btnChoiceClient, row, 2);
    add(1, QStringLiteral("会员姓名"), EdtClientName);
    ++row;
    cardButtons = new MemberCardReadButtons(ctx, prompter(), this);
    // The card-reading buttons get a row of their own, spanning grid columns 1 to 5.
    grid->addWidget(cardButtons, row++, 1, 1, 5);
    add(0, QStringLiteral("私教项目"), EdtItemCode);
    add(1, QStringLiteral("教练"), EdtTeacherName);
    grid->addWidget(btnTeacher, row++, 5);
    add(0, QStringLiteral("购买次数/小时数"), EdtNumber);
    add(1, QStringLiteral("单价"), EdtPrice);
    ++row;
    add(0, QStringLiteral("合计"), EdtSumMoney);
    grid->addWidget(ChkIsGive, row++, 4);
    add(0, QStringLiteral("到期日期"), EdtEndDate);
    add(1, QStringLiteral("登记日期"), EdtCreateDate);
    ++row;
    grid->addWidget(LabelDuty, row, 0, Qt::AlignRight);
    grid->addWidget(EdtDutyCode, row, 1);
    add(1, QStringLiteral("操作员"), EdtOperator);
    ++row;
    add(0, QStringLiteral("备注"), EdtMemo);
    grid->addWidget(EdtMemo, row, 1, 1, 5);
    lay->addLayout(grid);
    lay->addStretch(1);

    cardButtons->cardField = EdtCardCode;
    // A card read through these buttons runs the same lookup as the 查找 button and the Enter key.
    // The string passed in is not used, because the lookup reads EdtCardCode, the field cardField
    // points the buttons at.
    cardButtons->lookUp = [this](const QString &) { btnChoiceClientClick(); };
    // Every change of the chosen item resets the price from that item and works out the total
    // again.
    connect(EdtItemCode, qOverload<int>(&QComboBox::currentIndexChanged), this, &TFrmCs_XsSelfTeacherDetail::qryItemAfterScroll);
    connect(btnChoiceClient, &QPushButton::clicked, this, &TFrmCs_XsSelfTeacherDetail::btnChoiceClientClick);
    connect(btnTeacher, &QPushButton::clicked, this, &TFrmCs_XsSelfTeacherDetail::btnTeacherClick);
    connect(LabelDuty, &QPushButton::clicked, this, &TFrmCs_XsSelfTeacherDetail::LabelDutyClick);
    connect(SpeedButton4, &QPushButton::clicked, this, &TFrmCs_XsSelfTeacherDetail::SpeedButton4Click);
    connect(BtnExit, &QPushButton::clicked, this, &TFrmCs_XsSelfTeacherDetail::BtnExitClick);
}

void TFrmCs_XsSelfTeacherDetail::firstShow()
{
    FormShow();
}

void TFrmCs_XsSelfTeacherDetail::FormShow()
{
    EdtCardCode->setFocus();
    // The business date and shift the entry is sold in; a malformed day
    // start (GetBusinessDate has said so) ends the program.
    if (!frontdesk::takeBusinessDate(*this)) {
        reject();
        return;
    }
    CoachingSales sales(context().operatorDesk());
    // Only "add" replaces Row with a fresh sale from the store; in any other mode the caller's Row
    // is shown as it stands. If newSale fails, runScreenAction reports it and Row keeps its
    // earlier value.
    if (FormMode == QLatin1String("add"))
        runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { Row = sales.newSale(); });
    const CoachingSale &s = Row;
    // The card field shows the card's face number when it has one, and its card code otherwise.
    EdtCardCode->setText(s.CardFaceID.isEmpty() ? s.CardCode : s.CardFaceID);
    EdtClientName->setText(s.ClientName);
    EdtTeacherName->setText(s.TeacherName);
    m_teacherCode = s.TeacherCode;
    EdtNumber->setText(s.Number.toString());
    EdtPrice->setText(s.Price.toString(2));
    EdtSumMoney->setText(s.SumMoney.toString(2));
    // isGive is text: "y" in either case ticks the box, and anything else leaves it clear.
    ChkIsGive->setChecked(s.isGive.compare(QLatin1String("y"), Qt::CaseInsensitive) == 0);
    EdtEndDate->setText(s.EndDate);
    EdtCreateDate->setText(s.CreateDate);
    EdtDutyCode->setText(s.DutyCode);
    EdtOperator->setText(s.Operator);
    EdtMemo->setText(s.Memo);

    // If loading the items fails, the prompter reports it and m_items stays empty, which closes
    // the dialog below.
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] { m_items = sales.items(); });
    {
        // Signals are blocked while the box is refilled, so clearing and adding fire no
        // qryItemAfterScroll on a half-built list. The index is left at -1, so the selection made
        // at the end always counts as a change and fills in the price, even for index 0. The price
        // shown therefore comes from the item, not from the price stored on Row.
        const QSignalBlocker quiet(EdtItemCode);
        EdtItemCode->clear();
        for (const CoachingItem &i : m_items)
            EdtItemCode->addItem(i.DishName, i.DishSN);
        EdtItemCode->setCurrentIndex(-1);
    }
    if (m_items.isEmpty()) {
        // Nothing to sell: said where the items are set up, and the
        // dialog does not open.
        qryItemAfterScroll();
        reject();
        return;
    }
    // An item code that is not in the list falls back to the first item.
    const int at = EdtItemCode->findData(s.ItemCode);
    EdtItemCode->setCurrentIndex(at < 0 ? 0 : at);
}

// Uses the box's index directly into m_items, which holds because the box was filled from m_items
// in the same order. An index of -1 (nothing chosen) or one out of range gives no item.
std::optional<CoachingItem> TFrmCs_XsSelfTeacherDetail::currentItem() const
{
    const int i = EdtItemCode->currentIndex();
    if (i < 0 || i >= m_items.size())
        return std::nullopt;
    return m_items.at(i);
}

void TFrmCs_XsSelfTeacherDetail::qryItemAfterScroll()
{
    // With no items this only says where items are set up; FormShow calls it for that message
    // before it closes.
    if (m_items.isEmpty()) {
        prompter().information(kNoCoachingItems);
        return;
    }
    const auto item = currentItem();
    if (!item)
        return;
    // The item's price replaces the price field, and the total is then worked out from the current
    // number.
    EdtPrice->setText(item->Price.toString(2));
    EdtNumberKeyDown();
}

void TFrmCs_XsSelfTeacherDetail::EdtNumberKeyDown()
{
    Money number, price;
    // Both texts must parse as Money. If either does not (an empty number, say), the total keeps
    // its previous text instead of being cleared.
    if (!Money::parse(EdtNumber->text().trimmed(), &number) || !Money::parse(EdtPrice->text().trimmed(), &price))
        return;
    EdtSumMoney->setText(CoachingSales::total(number, price).toString(2));
}

bool TFrmCs_XsSelfTeacherDetail::eventFilter(QObject *watched, QEvent *event)
{
    // Only Enter on these two fields is acted on, and the event is never consumed here: it always
    // goes on to the base class filter.
    if (event->type() == QEvent::KeyPress && (watched == EdtCardCode || watched == EdtNumber)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == EdtCardCode)
                btnChoiceClientClick();
            else
                EdtNumberKeyDown();
        }
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

void TFrmCs_XsSelfTeacherDetail::btnChoiceClientClick()
{
    // lookUpOnHeadOffice works from the card field, and the callback here does the local lookup on
    // the ZdAdoConn connection. An empty result returns early, so a failed lookup keeps both the
    // previously found card and the name shown.
    const auto found = lookUpOnHeadOffice(context(), prompter(), EdtCardCode, [this](const QString &number) {
        return lookUpCoachingCard(context().PubDM.ZdAdoConn(), number);
    });
    if (!found)
        return;
    m_card = found;
    EdtClientName->setText(found->ClientName);
}

void TFrmCs_XsSelfTeacherDetail::btnTeacherClick()
{
    QString code;
    const QString name = pickEmployee(context(), this, prompter(), &code);
    // Both a code and a name are needed; a cancelled or partial pick keeps the current teacher.
    if (code.isEmpty() || name.isEmpty())
        return;
    m_teacherCode = code;
    EdtTeacherName->setText(name);
}

void TFrmCs_XsSelfTeacherDetail::LabelDutyClick()
{
    // Only the name is taken here. An empty name or "n" counts as no choice and leaves the field
    // as it was.
    const QString name = pickEmployee(context(), this, prompter(), nullptr);
    if (!name.isEmpty() && name != QLatin1String("n"))
        EdtDutyCode->setText(name);
}

// Gathers everything the save needs: the raw field texts, for CoachingSales::checkForm to parse,
// plus the looked-up card, the chosen item and the teacher code, none of which the fields alone
// hold.
CoachingSaleForm TFrmCs_XsSelfTeacherDetail::form() const
{
    CoachingSaleForm f;
    f.cardText = EdtCardCode->text();
    f.card = m_card;
    f.item = currentItem();
    f.teacherCode = m_teacherCode;
    f.teacherName = EdtTeacherName->text();
    f.numberText = EdtNumber->text();
    f.priceText = EdtPrice->text();
    f.sumText = EdtSumMoney->text();
    f.isGive = ChkIsGive->isChecked();
    f.endDate = EdtEndDate->text();
    f.createDate = EdtCreateDate->text();
    f.dutyName = EdtDutyCode->text();
    f.operatorName = EdtOperator->text();
    f.memo = EdtMemo->text();
    return f;
}

void TFrmCs_XsSelfTeacherDetail::SpeedButton4Click()
{
    const CoachingSaleForm f = form();
    // A non-empty text from checkForm is the reason for refusal; it is shown and nothing is saved.
    if (const QString refusal = CoachingSales::checkForm(f); !refusal.isEmpty()) {
        prompter().information(refusal);
        return;
    }
    // Yes sells at once; No still saves, with sell passed as false.
    const bool sell = prompter().question(QStringLiteral("购买私教确认要马上成交吗?"), Prompter::Icon::Warning);
    // A failed call is reported by screenResult and gives no result, while a result whose done
    // flag is false carries the store's own message. The add flag tells save whether Row is a new
    // sale.
    const auto result = screenResult(prompter(), QStringLiteral("保存失败!"), [&] {
        return CoachingSales(context().operatorDesk())
            .save(Row, FormMode == QLatin1String("add"), f, sell, {BuziDate, BanCiName});
    });
    if (!result)
        return;
    if (!result->done) {
        prompter().information(result->message);
        return;
    }
    // Row now holds the sale as stored, so the caller sees the saved state. The voucher is built
    // from it together with the form, the HotelName setting and the operator's name, and its text
    // stays in lastVoucher.
    Row = result->sale;
    Saved = true;
    prompter().information(QStringLiteral("保存成功!"));
    lastVoucher = printVoucher(context(), QStringLiteral("购买私教凭证"),
                               CoachingSales::voucherLines(members::systemSetting(context(), QStringLiteral("HotelName")), f,
                                                           Row, context().session.employeName()));
    accept();
}

void TFrmCs_XsSelfTeacherDetail::BtnExitClick()
{
    reject();
}

} // namespace lumba::customer

#include "moc_UntCs_XsSelfTeacherDetail.cpp"

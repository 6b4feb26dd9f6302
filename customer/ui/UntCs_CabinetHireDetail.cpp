/*
 * Contract dialog for one locker hire, run modally by the list window, which sets EditMode and,
 * for "mod", HireRow before showing, then reads Saved and HireRow afterwards. In "add" mode the
 * first show asks LockerHires for a fresh draft, and every field is then filled from HireRow. The
 * member comes from a head-office card lookup, reached by Enter in the card field, by the
 * card-read buttons or by the customer picker, and is kept in m_member for the form. Saving checks
 * the form, then the locker, asks whether to put the hire in force and saves. On success it keeps
 * the returned hire, sets Saved, prints a voucher when the hire was put in force, and accepts.
 */
#include "customer/ui/UntCs_CabinetHireDetail.h"

#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/Pickers.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/WindowServices.h"
#include "core/ui/reports/ReportDocument.h"
#include "customer/ui/CustomerFormParts.h"
#include "customer/ui/MemberCardReadButtons.h"
#include "members/ui/CardDialogDevices.h"
#include "members/ui/HeadOfficeAccess.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::customer {

// Shared by the list window's 租用单 button and by the save here; the HotelName system setting goes
// into the voucher lines with the hire.
QString printHireVoucher(AppContext &ctx, const CabinetHire &hire, const QString &operatorName)
{
    return printVoucher(ctx, QStringLiteral("储物柜租用凭证"),
                        LockerHires::voucherLines(members::systemSetting(ctx, QStringLiteral("HotelName")), hire, operatorName));
}

TFrmCs_CabinetHireDetail::TFrmCs_CabinetHireDetail(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCs_CabinetHireDetail"));
    setWindowTitle(QStringLiteral("储物柜租用"));
    // Escape closes without saving, so Saved stays false.
    setEscapeCloses(true);
    resize(760, 560);
    auto *lay = new QVBoxLayout(this);

    const SaveExitBar bar = addSaveExitBar(this, lay);
    SpeedButton4 = bar.save;
    BtnExit = bar.exit;

    auto *grid = new QGridLayout;
    EdtCardCode = formField(this, "EdtCardCode");
    EdtClientName = formField(this, "EdtClientName", true);
    EdtCabinetCode = formField(this, "EdtCabinetCode");
    EdtHireMoney = formField(this, "EdtHireMoney");
    EdtYaJinMoney = formField(this, "EdtYaJinMoney");
    EdtStartDate = formField(this, "EdtStartDate");
    EdtEndDate = formField(this, "EdtEndDate");
    EdtCreateDate = formField(this, "EdtCreateDate", true);
    EdtDutyCode = formField(this, "EdtDutyCode", true);
    EdtOperator = formField(this, "EdtOperator", true);
    EdtMemo = formField(this, "EdtMemo");
    btnChoiceClient = new QPushButton(QStringLiteral("选择客户"), this);
    btnChoiceClient->setObjectName(QStringLiteral("btnChoiceClient"));
    btnChoiceClient->setMinimumHeight(32);
    btnChoiceClient->setAutoDefault(false);
    // NoFocus keeps tab order on the fields; the button works by mouse only.
    btnChoiceClient->setFocusPolicy(Qt::NoFocus);
    // A flat button styled as a link, standing in the grid where a caption would; clicking it
    // picks the salesperson.
    LabelDuty = new QPushButton(QStringLiteral("业务员"), this);
    LabelDuty->setObjectName(QStringLiteral("LabelDuty"));
    LabelDuty->setFlat(true);
    LabelDuty->setMinimumHeight(32);
    LabelDuty->setAutoDefault(false);
    LabelDuty->setFocusPolicy(Qt::NoFocus);
    LabelDuty->setStyleSheet(QStringLiteral("color: #1a5fb4; text-decoration: underline;"));
    int row = 0;
    // Logical column c puts its caption in grid column 2c and its field in 2c+1: column 1 uses
    // grid columns 2 and 3, where LabelDuty and EdtDutyCode are placed by hand.
    auto add = [&](int column, const QString &caption, QWidget *field) {
        grid->addWidget(new QLabel(caption, this), row, column * 2, Qt::AlignRight);
        grid->addWidget(field, row, column * 2 + 1);
    };
    add(0, QStringLiteral("会员卡号"), EdtCardCode);
    grid->addWidget(btnChoiceClient, row, 2);
    ++row;
    cardButtons = new MemberCardReadButtons(ctx, prompter(), this);
    // The card-read buttons sit below the card field, spanning grid columns 1 and 2.
    grid->addWidget(cardButtons, row, 1, 1, 2);
    ++row;
    add(0, QStringLiteral("会员姓名"), EdtClientName);
    add(1, QStringLiteral("储物柜号"), EdtCabinetCode);
    ++row;
    add(0, QStringLiteral("租金"), EdtHireMoney);
    add(1, QStringLiteral("押金"), EdtYaJinMoney);
    ++row;
    add(0, QStringLiteral("开始日期"), EdtStartDate);
    add(1, QStringLiteral("到期日期"), EdtEndDate);
    ++row;
    add(0, QStringLiteral("登记日期"), EdtCreateDate);
    grid->addWidget(LabelDuty, row, 2, Qt::AlignRight);
    grid->addWidget(EdtDutyCode, row, 3);
    ++row;
    add(0, QStringLiteral("操作员"), EdtOperator);
    add(1, QStringLiteral("备注"), EdtMemo);
    lay->addLayout(grid);

    auto *findRow = new QHBoxLayout;
    btnFind = new QPushButton(QStringLiteral("查询"), this);
    btnFind->setObjectName(QStringLiteral("btnFind"));
    btnFind->setMinimumSize(90, 32);
    btnFind->setAutoDefault(false);
    btnFind->setFocusPolicy(Qt::NoFocus);
    findRow->addWidget(new QLabel(QStringLiteral("该储物柜的租用:"), this));
    findRow->addStretch(1);
    findRow->addWidget(btnFind);
    lay->addLayout(findRow);
    // Lists the hires of the cabinet typed in EdtCabinetCode; it is filled only by 查询.
    m_inForce = new RowTableModel<CabinetHire>(
        {{QStringLiteral("客人姓名"), [](const CabinetHire &r) -> Cell { return r.ClientName; }},
         {QStringLiteral("开始日期"), [](const CabinetHire &r) -> Cell { return r.StartDate; }},
         {QStringLiteral("结束日期"), [](const CabinetHire &r) -> Cell { return r.EndDate; }},
         {QStringLiteral("业务员"), [](const CabinetHire &r) -> Cell { return r.DutyCode; }}},
        [](const CabinetHire &r) { return r.OpLsh; }, this);
    gridInForce = makeRowGrid(this, QStringLiteral("gridInForce"), 30);
    gridInForce->setModel(m_inForce);
    // Only the first three columns get a fixed width; 业务员 keeps the default.
    for (int c = 0; c < 3; ++c)
        gridInForce->setColumnWidth(c, 150);
    lay->addWidget(gridInForce, 1);

    // The buttons write the card number into EdtCardCode; the lookup ignores its argument and
    // reads that field.
    cardButtons->cardField = EdtCardCode;
    cardButtons->lookUp = [this](const QString &) { LookUpMemberCard(); };
    connect(LabelDuty, &QPushButton::clicked, this, &TFrmCs_CabinetHireDetail::LabelDutyClick);
    connect(btnChoiceClient, &QPushButton::clicked, this, &TFrmCs_CabinetHireDetail::btnChoiceClientClick);
    connect(btnFind, &QPushButton::clicked, this, &TFrmCs_CabinetHireDetail::btnFindClick);
    connect(SpeedButton4, &QPushButton::clicked, this, &TFrmCs_CabinetHireDetail::SpeedButton4Click);
    connect(BtnExit, &QPushButton::clicked, this, &TFrmCs_CabinetHireDetail::BtnExitClick);
}

void TFrmCs_CabinetHireDetail::firstShow()
{
    FormShow();
}

void TFrmCs_CabinetHireDetail::FormShow()
{
    // The business date counts the money; without it the day of the save does.
    runQuietly(QStringLiteral("储物柜租用"), [this] { GetBusinessDate(); });
    // A failed draft request is reported and leaves HireRow as it was.
    if (EditMode == QLatin1String("add")) {
        runScreenAction(prompter(), QStringLiteral("操作失败!"),
                        [this] { HireRow = LockerHires(context().operatorDesk()).newHire(); });
    }
    const CabinetHire &h = HireRow;
    EdtOperator->setText(h.Operator);
    EdtMemo->setText(h.Memo);
    EdtCardCode->setText(h.CardFaceID);
    EdtClientName->setText(h.ClientName);
    EdtCabinetCode->setText(h.CabinetCode);
    // Amounts are shown with two decimals.
    EdtHireMoney->setText(h.HireMoney.toString(2));
    EdtYaJinMoney->setText(h.YaJinMoney.toString(2));
    EdtStartDate->setText(h.StartDate);
    EdtEndDate->setText(h.EndDate);
    EdtCreateDate->setText(h.CreateDate);
    EdtDutyCode->setText(h.DutyCode);
    EdtCardCode->setFocus();
}

bool TFrmCs_CabinetHireDetail::eventFilter(QObject *watched, QEvent *event)
{
    // Enter or Return in the card field runs the member lookup, and in the cabinet field moves on
    // to the rent. The key is consumed so that nothing else handles it.
    if (event->type() == QEvent::KeyPress && (watched == EdtCardCode || watched == EdtCabinetCode)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == EdtCardCode)
                EdtCardCodeKeyDown();
            else
                EdtCabinetCodeKeyDown();
            return true;
        }
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

void TFrmCs_CabinetHireDetail::EdtCardCodeKeyDown()
{
    LookUpMemberCard();
}

void TFrmCs_CabinetHireDetail::LookUpMemberCard()
{
    // With no result, m_member and both fields keep their earlier values.
    const auto found = lookUpOnHeadOffice(context(), prompter(), EdtCardCode, [this](const QString &number) {
        return lookUpHireMember(context().PubDM.ZdAdoConn(), number);
    });
    if (!found)
        return;
    m_member = found;
    EdtClientName->setText(found->ClientName);
    // The card field is rewritten with the card face number, replacing whatever was typed or
    // picked, such as a ClientCode.
    EdtCardCode->setText(found->CardFaceID);
    EdtCabinetCode->setFocus();
}

void TFrmCs_CabinetHireDetail::EdtCabinetCodeKeyDown()
{
    EdtHireMoney->setFocus();
    EdtHireMoney->selectAll();
}

void TFrmCs_CabinetHireDetail::LabelDutyClick()
{
    const QString name = pickEmployee(context(), this, prompter(), nullptr);
    // "n" counts as no choice, like an empty name.
    if (!name.isEmpty() && name != QLatin1String("n"))
        EdtDutyCode->setText(name);
}

void TFrmCs_CabinetHireDetail::btnChoiceClientClick()
{
    // Only a member card hires a locker: the picker offers nothing else.
    const auto c = pickCustomer(context(), this, prompter(), QStringLiteral("MemberCard"));
    if (!c)
        return;
    // The customer's code is put in the card field and then looked up like a typed card number.
    EdtCardCode->setText(c->ClientCode);
    LookUpMemberCard();
}

void TFrmCs_CabinetHireDetail::btnFindClick()
{
    QList<CabinetHire> rows;
    // On failure the list keeps its earlier rows.
    if (runScreenAction(prompter(), QStringLiteral("操作失败!"),
                        [&] { rows = LockerHires(context().operatorDesk()).inForceOf(EdtCabinetCode->text()); }))
        m_inForce->setRows(rows);
}

// Snapshot of the fields for checking and saving; member is the last one found, not read again
// from the card field.
HireForm TFrmCs_CabinetHireDetail::form() const
{
    HireForm f;
    f.cardText = EdtCardCode->text();
    f.cabinetText = EdtCabinetCode->text();
    f.createDate = EdtCreateDate->text();
    f.startDate = EdtStartDate->text();
    f.endDate = EdtEndDate->text();
    f.rentText = EdtHireMoney->text();
    f.depositText = EdtYaJinMoney->text();
    f.dutyName = EdtDutyCode->text();
    f.memo = EdtMemo->text();
    f.member = m_member;
    return f;
}

void TFrmCs_CabinetHireDetail::SpeedButton4Click()
{
    const HireForm f = form();
    // The form check comes first and needs no server call; a non-empty text is the refusal shown.
    if (const QString refusal = LockerHires::checkForm(f); !refusal.isEmpty()) {
        prompter().information(refusal);
        return;
    }
    LockerHires hires(context().operatorDesk());
    QString lockerRefusal;
    // The locker check runs only after the form passes; if the call fails the save stops after the
    // error message.
    if (!runScreenAction(prompter(), QStringLiteral("保存失败!"), [&] { lockerRefusal = hires.checkLocker(f.cabinetText); }))
        return;
    // A refused locker sends focus back to the cabinet field with its text selected for retyping.
    if (!lockerRefusal.isEmpty()) {
        prompter().information(lockerRefusal);
        EdtCabinetCode->setFocus();
        EdtCabinetCode->selectAll();
        return;
    }
    // Answering no does not cancel: the hire is saved with putInForce false.
    const bool putInForce = prompter().question(QStringLiteral("确认要租用生效吗?"), Prompter::Icon::Warning);
    const auto result = screenResult(prompter(), QStringLiteral("保存失败!"), [&] {
        // New or update follows EditMode; the business date and shift go along with it.
        return hires.save(HireRow, EditMode == QLatin1String("add"), f, putInForce, {BuziDate, BanCiName});
    });
    if (!result)
        return;
    if (!result->done()) {
        prompter().information(result->message);
        return;
    }
    // HireRow takes the saved hire, with its OpLsh and status, for the list window to merge.
    HireRow = result->hire;
    Saved = true;
    prompter().information(QStringLiteral("保存成功!"));
    // The voucher carries the current session's employee name, not the hire's Operator; its result
    // is kept in lastVoucher.
    if (putInForce)
        lastVoucher = printHireVoucher(context(), HireRow, context().session.employeName());
    accept();
}

void TFrmCs_CabinetHireDetail::BtnExitClick()
{
    // What was not saved is dropped.
    reject();
}

} // namespace lumba::customer

#include "moc_UntCs_CabinetHireDetail.cpp"

/*
 * Edits one award or penalty bill. The bill is either a row of a list's model, which can be
 * stepped through with 前项 and 后项, or a bill with no list behind it. build lays out the form, a pay
 * group for bills paid now and the stamp fields, then connects user edits to markEditing so that
 * leaving or saving knows there are pending changes. showFields copies a bill into the controls,
 * and shownBill reads them back over m_bill. saveDraft or the approval path writes the bill
 * through AwardBills and stores it back by JcLsh. ApplyAuditState locks the bill area once the
 * bill is audited.
 */
#include "hr/ui/UntHR_AwardPunishDetail.h"
#include "core/ui/FinancePicks.h"
#include "core/ui/dialogs/MoneyEdit.h"
#include "hr/ui/HrPickers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QTextEdit>

namespace lumba::hr {

namespace {

// The title used on the save, approval and amount messages below.
const QString kAwardSaveTitle = QStringLiteral("保存");

} // namespace

TFrmHR_AwardPunishDetail::TFrmHR_AwardPunishDetail(AppContext &ctx, RowTableModel<AwardBill> &rows, int currentRow,
                                                   QWidget *parent)
    : HrBillEditor(ctx, parent, &rows, currentRow, QStringLiteral("员工奖惩"))
{
    build();
}

TFrmHR_AwardPunishDetail::TFrmHR_AwardPunishDetail(AppContext &ctx, QWidget *parent)
    : HrBillEditor(ctx, parent, nullptr, 0, QStringLiteral("员工奖惩"))
{
    build();
}

void TFrmHR_AwardPunishDetail::build()
{
    setObjectName(QStringLiteral("TFrmHR_AwardPunishDetail"));
    resize(820, 600);
    // BtnSave is relabelled 暂存 because BtnSaveClick saves only a draft unless approval is
    // confirmed.
    BtnSave->setText(QStringLiteral("暂存"));

    // Gives each line edit an object name, in the same way the other controls below are named.
    auto line = [](QWidget *parent, const char *name) {
        auto *e = new QLineEdit(parent);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    BillForm form(TabSheet1);
    // pickerField puts the edit and its button in a container; that container, reached through
    // parentWidget, is what goes into the form.
    EdtEmployeSN = pickerField(TabSheet1, "EdtEmployeSN", "btnEmploye", &btnEmploye);
    form.add(QStringLiteral("员工工号"), EdtEmployeSN->parentWidget());
    EdtEmployeName = form.add(QStringLiteral("员工姓名"), readOnlyField(TabSheet1, "EdtEmployeName"));
    cbxJcType = form.add(QStringLiteral("性质"), new QComboBox(TabSheet1));
    cbxJcType->setObjectName(QStringLiteral("cbxJcType"));
    // The order matters: showFields selects index 1 for a penalty and 0 otherwise, so Award must
    // stay first.
    cbxJcType->addItems({AwardKind::Award, AwardKind::Penalty});
    EdtJcDate = form.add(QStringLiteral("批准日期"), billDateEdit(TabSheet1, "EdtJcDate"));
    EdtJcTitle = form.add(QStringLiteral("奖惩原因"), line(TabSheet1, "EdtJcTitle"));
    EdtJcMoney = form.add(QStringLiteral("奖惩金额 (元)"), new TMoneyEdit(TabSheet1));
    EdtJcMoney->setObjectName(QStringLiteral("EdtJcMoney"));
    EdtMemo = form.add(QStringLiteral("详细描述"), new QTextEdit(TabSheet1), 2);
    EdtMemo->setObjectName(QStringLiteral("EdtMemo"));
    EdtMemo->setMaximumHeight(90);
    EdtAssessor = form.add(QStringLiteral("批准人"), line(TabSheet1, "EdtAssessor"));
    cbxJcMode = form.add(QStringLiteral("现金发放方式"), new QComboBox(TabSheet1));
    cbxJcMode->setObjectName(QStringLiteral("cbxJcMode"));
    // PaidNow must stay at index 0, because showFields selects 0 for a bill paid now and 1
    // otherwise.
    cbxJcMode->addItems({AwardKind::PaidNow, AwardKind::IntoWages});
    m_page->addLayout(form.grid());

    gbPay = new QGroupBox(TabSheet1);
    gbPay->setObjectName(QStringLiteral("gbPay"));
    BillForm pay(gbPay);
    cbxAccount = pay.add(QStringLiteral("收支帐户"), new QComboBox(gbPay));
    cbxAccount->setObjectName(QStringLiteral("cbxAccount"));
    EdtKeMuName = pickerField(gbPay, "EdtKeMuName", "btnKeMu", &btnKeMu, QStringLiteral("..."));
    pay.add(QStringLiteral("记帐科目"), EdtKeMuName->parentWidget());
    EdtZhaiYaoName = pickerField(gbPay, "EdtZhaiYaoName", "btnZhaiYao", &btnZhaiYao, QStringLiteral("..."));
    pay.add(QStringLiteral("摘要"), EdtZhaiYaoName->parentWidget());
    gbPay->setLayout(pay.grid());
    m_page->addWidget(gbPay);

    BillForm stamp(TabSheet1);
    EdtOperator = stamp.add(QStringLiteral("填单人"), readOnlyField(TabSheet1, "EdtOperator"));
    EdtCreateDate = stamp.add(QStringLiteral("登记日期"), readOnlyField(TabSheet1, "EdtCreateDate"));
    m_page->addLayout(stamp.grid());
    m_page->addStretch(1);

    connect(btnPrior, &QPushButton::clicked, this, &TFrmHR_AwardPunishDetail::btnPriorClick);
    connect(btnNext, &QPushButton::clicked, this, &TFrmHR_AwardPunishDetail::btnNextClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmHR_AwardPunishDetail::BtnSaveClick);
    // Both 暂存 and 审核 run BtnSaveClick; the approval question inside it decides whether the bill is
    // approved or kept as a draft.
    connect(btnAudit, &QPushButton::clicked, this, &TFrmHR_AwardPunishDetail::BtnSaveClick);
    connect(btnEmploye, &QPushButton::clicked, this, &TFrmHR_AwardPunishDetail::btnEmployeClick);
    connect(btnKeMu, &QPushButton::clicked, this, &TFrmHR_AwardPunishDetail::btnKeMuClick);
    connect(btnZhaiYao, &QPushButton::clicked, this, &TFrmHR_AwardPunishDetail::btnZhaiYaoClick);
    connect(cbxJcType, &QComboBox::currentIndexChanged, this, &TFrmHR_AwardPunishDetail::typeChanged);
    // The account, subject and summary show only for a bill paid now.
    connect(cbxJcMode, &QComboBox::currentIndexChanged, this, [this] {
        markEditing();
        gbPay->setVisible(cbxJcMode->currentText() == AwardKind::PaidNow);
    });
    // findChildren searches recursively, so this also reaches the edits inside gbPay and the
    // picker containers. textEdited fires only on user typing, not on setText, so showFields
    // filling the edits does not mark the bill as edited.
    for (QLineEdit *e : TabSheet1->findChildren<QLineEdit *>())
        connect(e, &QLineEdit::textEdited, this, [this] { markEditing(); });
    connect(EdtJcDate, &QDateEdit::dateChanged, this, [this] { markEditing(); });
    connect(cbxAccount, &QComboBox::currentIndexChanged, this, [this] { markEditing(); });
    connect(EdtMemo, &QTextEdit::textChanged, this, [this] { markEditing(); });
}

void TFrmHR_AwardPunishDetail::fillLookups()
{
    // Right 407 is read once, when the lookups are filled. A failed lookup shows 操作失败! and counts
    // as no right, which keeps 审核 hidden in ApplyAuditState.
    m_mayApprove = screenResult(prompter(), QStringLiteral("操作失败!"), [&] { return HasRight(407); }).value_or(false);
    runQuietly(QStringLiteral("award accounts"), [&] {
        // Each account shows its name and keeps its AccountID as item data; showFields finds the
        // account by that data and shownBill reads it back.
        for (const CashAccount &a : AwardBills(db(), context().clock).accounts())
            cbxAccount->addItem(a.AccountName, a.AccountID);
    });
}

void TFrmHR_AwardPunishDetail::showFields(const AwardBill &b)
{
    EdtEmployeSN->setText(b.EmployeSN);
    EdtEmployeName->setText(b.EmployeName);
    // Index 1 is Penalty and index 0 is Award, following the addItems order in build.
    cbxJcType->setCurrentIndex(b.isPenalty() ? 1 : 0);
    showDate(EdtJcDate, b.jcDate, context().clock.today());
    EdtJcTitle->setText(b.jcTitle);
    EdtJcMoney->setValue(b.JcMoney);
    EdtMemo->setHtml(b.memo);
    EdtAssessor->setText(b.Assessor);
    cbxJcMode->setCurrentIndex(b.paidNow() ? 0 : 1);
    gbPay->setVisible(b.paidNow());
    // findData returns -1 for an account not in the list. That leaves the combo empty, and
    // shownBill then stores an empty AccountID and AccountName.
    cbxAccount->setCurrentIndex(cbxAccount->findData(b.AccountID));
    EdtKeMuName->setText(b.KeMuName);
    EdtZhaiYaoName->setText(b.ZhaiYaoName);
    EdtOperator->setText(b.Operator);
    EdtCreateDate->setText(b.CreateDate);
}

// Starts from m_bill, so the fields this form does not edit, such as the employee, subject,
// summary and serial number set through the pickers, carry over. The only refusal is an amount
// that cannot be parsed.
std::optional<AwardBill> TFrmHR_AwardPunishDetail::shownBill() const
{
    const auto amount = AwardBills::parseAmount(EdtJcMoney->text());
    if (!amount)
        return std::nullopt;
    AwardBill b = m_bill;
    b.jcType = cbxJcType->currentText();
    b.jcDate = dateOf(EdtJcDate);
    b.jcTitle = EdtJcTitle->text().trimmed();
    b.JcMoney = *amount;
    // A memo with no visible text is stored as an empty string rather than as the HTML of an empty
    // document.
    b.memo = EdtMemo->toPlainText().trimmed().isEmpty() ? QString() : EdtMemo->toHtml();
    b.Assessor = EdtAssessor->text().trimmed();
    b.JcMode = cbxJcMode->currentText();
    // With no account selected (index -1), both the id and the name are stored empty rather than
    // taken from the combo.
    b.AccountID = cbxAccount->currentIndex() < 0 ? QString() : cbxAccount->currentData().toString();
    b.AccountName = cbxAccount->currentIndex() < 0 ? QString() : cbxAccount->currentText();
    return b;
}

std::optional<AwardBill> TFrmHR_AwardPunishDetail::readBill()
{
    const auto b = shownBill();
    if (!b)
        prompter().information(QStringLiteral("请输入正确的奖惩金额!"), kAwardSaveTitle);
    return b;
}

// Skipped while m_filling is set, so that showing a bill does not overwrite its subject. Otherwise
// setType adjusts m_bill for the new type, and the subject name it sets is shown.
void TFrmHR_AwardPunishDetail::typeChanged()
{
    if (m_filling)
        return;
    markEditing();
    AwardBills::setType(m_bill, cbxJcType->currentText());
    EdtKeMuName->setText(m_bill.KeMuName);
}

void TFrmHR_AwardPunishDetail::ApplyAuditState()
{
    // An audited bill locks every bill field and the delete and save buttons, hides the three
    // pickers, and swaps the open image for the audit image.
    const bool open = !m_bill.isAudit;
    const QList<QWidget *> billArea = {cbxJcType,   EdtJcDate, EdtJcTitle, EdtJcMoney,
                                       EdtMemo,     EdtAssessor, cbxJcMode, cbxAccount};
    for (QWidget *w : billArea)
        w->setEnabled(open);
    btnDel->setEnabled(open);
    BtnSave->setEnabled(open);
    btnEmploye->setVisible(open);
    btnKeMu->setVisible(open);
    btnZhaiYao->setVisible(open);
    imgOpen->setVisible(open);
    imgAudit->setVisible(!open);
    // 审核 needs both an open bill and right 407.
    btnAudit->setVisible(open && m_mayApprove);
}

// Rows that isRow rejects are ignored. With pending edits, a refused amount or a failed save keeps
// the editor on the current bill; the save passes false, so no success message interrupts the
// move.
void TFrmHR_AwardPunishDetail::moveTo(int row)
{
    if (!m_rows.isRow(row))
        return;
    // Pending edits are saved as the bill is left, through the checks.
    if (isEditing()) {
        const auto b = readBill();
        if (!b || !saveDraft(*b, false))
            return;
    }
    showRow(row);
}

void TFrmHR_AwardPunishDetail::btnPriorClick()
{
    moveTo(currentRow() - 1);
}

void TFrmHR_AwardPunishDetail::btnNextClick()
{
    moveTo(currentRow() + 1);
}

void TFrmHR_AwardPunishDetail::btnEmployeClick()
{
    // A choice with no employee number changes nothing.
    const EmployeeChoice chosen = HrEmployeePicker().pickEmployee(context(), this);
    if (chosen.EmployeSN.isEmpty())
        return;
    AwardBills::takeEmployee(m_bill, billEmployee(chosen));
    EdtEmployeSN->setText(m_bill.EmployeSN);
    EdtEmployeName->setText(m_bill.EmployeName);
    // Setting m_state directly marks the bill as edited, while a bill not yet stored keeps Insert
    // so that the next save inserts it.
    m_state = isInserting() ? State::Insert : State::Edit;
}

void TFrmHR_AwardPunishDetail::btnKeMuClick()
{
    // m_state changes only when the picker reports that a subject was taken.
    if (pickSubjectInto(context(), this, prompter(), m_bill.KeMuID, m_bill.KeMuName, EdtKeMuName))
        m_state = isInserting() ? State::Insert : State::Edit;
}

void TFrmHR_AwardPunishDetail::btnZhaiYaoClick()
{
    if (pickSummaryInto(context(), this, prompter(), m_bill.ZhaiYaoID, m_bill.ZhaiYaoName, EdtZhaiYaoName))
        m_state = isInserting() ? State::Insert : State::Edit;
}

bool TFrmHR_AwardPunishDetail::saveDraft(const AwardBill &b, bool tellSaved)
{
    // Writes only when there are pending edits; otherwise the call still returns true and, if
    // asked, says the bill was saved.
    if (isEditing()) {
        Refusal refusal;
        const auto outcome = screenResult(
            prompter(), QStringLiteral("保存失败!"),
            [&] { return AwardBills(db(), context().clock).saveDraft(b, isInserting(), &refusal); },
            Prompter::Icon::Information, kAwardSaveTitle);
        // screenResult gives nothing when the call failed and has already shown the failure;
        // tellWrite then judges the outcome together with the refusal that saveDraft filled in.
        if (!outcome || !tellWrite(*outcome, refusal, QStringLiteral("保存失败!"), kAwardSaveTitle))
            return false;
        // Stores the saved bill back into the list by its JcLsh.
        storeBack(b.JcLsh);
    }
    if (tellSaved)
        prompter().information(QStringLiteral("保存成功!"), kAwardSaveTitle);
    return true;
}

void TFrmHR_AwardPunishDetail::BtnSaveClick()
{
    // The order is: the amount, the bill checks, the right, the question, and then either a draft
    // save or an approval.
    const auto b = readBill();
    if (!b)
        return;
    const Refusal refused = AwardBills::check(*b);
    if (refused.refused()) {
        prompter().information(refused.text, refused.title);
        return;
    }
    // A check that fails on the database has said so: nothing is saved.
    const std::optional<bool> mayApprove = screenResult(prompter(), QStringLiteral("操作失败!"), [&] { return HasRight(407); });
    if (!mayApprove)
        return;
    // Without right 407, or when the user answers no, the bill is kept as a draft and the saved
    // message is shown.
    if (!*mayApprove
        || !prompter().question(QStringLiteral("确认员工奖惩罚批准生效吗?"), Prompter::Icon::Question, QStringLiteral("警告"))) {
        saveDraft(*b, true);
        return;
    }
    // The approval is stamped with the session's hotel and the logged-in employee's name.
    const Approver by{context().session.hotelId(), context().session.hotelName(), context().session.employeName()};
    Refusal refusal;
    const auto outcome = screenResult(
        prompter(), QStringLiteral("审核失败!"),
        [&] { return AwardBills(db(), context().clock).approve(*b, isInserting(), by, &refusal); },
        Prompter::Icon::Information, kAwardSaveTitle);
    if (!outcome || !tellWrite(*outcome, refusal, QStringLiteral("审核失败!"), kAwardSaveTitle))
        return;
    storeBack(b->JcLsh);
    prompter().information(QStringLiteral("审核成功!"), kAwardSaveTitle);
}

} // namespace lumba::hr

#include "moc_UntHR_AwardPunishDetail.cpp"

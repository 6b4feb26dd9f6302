/*
 * Base popup editor shared by the finance record and loan windows. It builds the common fields,
 * steps through a list of records, and saves, deletes and audits drafts through FinanceBook and
 * auditRecord. The list is either the area's shared query rows with their current index or, in
 * DBXAudit mode with an AuditDataSet, that external list with a private index, and rows() and
 * row() decide which. m_edit holds the record on screen, m_dirty blocks moving away and adding
 * until the record is saved, and m_isNew decides whether a save inserts and whether cancelling
 * drops the row. Per-kind behaviour comes in through calls such as showOwnFields, readOwnFields,
 * refusal and newRow.
 */
#include "stock/ui/FinanceRecordEditor.h"

#include "core/TypedAmount.h"
#include "core/Clock.h"
#include "core/CrossDbTransaction.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/reports/ReportDocument.h"
#include "core/ui/reports/SlipPrinter.h"
#include "stock/FinanceCodes.h"
#include "stock/FinanceLedger.h"
#include "stock/ui/FinanceWindows.h"
#include "stock/ui/UntCW_KuZhaiYaoChoice.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba::stock {

namespace {

// Puts the edit and a fixed 40x32 "..." button into a margin-less row and hands the button back
// through the reference. The edit becomes a child of the row widget, which addField later finds
// through parentWidget(). The button takes no focus, so Tab moves from field to field.
QWidget *withButton(QWidget *parent, QLineEdit *edit, QPushButton *&button, const char *name)
{
    auto *w = new QWidget(parent);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(edit, 1);
    button = new QPushButton(QStringLiteral("..."), w);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(40, 32);
    button->setFocusPolicy(Qt::NoFocus);
    h->addWidget(button);
    return w;
}

} // namespace

FinanceRecordEditor::FinanceRecordEditor(AppContext &ctx, QWidget *parent) : TFrmPub_UntPopWin(ctx, parent)
{
    // Save stores a draft; the audit button is wired to the same handler, which asks separately
    // whether to audit.
    BtnSave->setText(QStringLiteral("暂存"));
    btnAdd = insertBarButton(Panel1, btnDel, QStringLiteral("btnAdd"), QStringLiteral("新增"));
    btnAudit = insertBarButton(Panel1, BtnExit, QStringLiteral("btnAudit"), QStringLiteral("审核"));
    btnPrint = insertBarButton(Panel1, BtnExit, QStringLiteral("btnPrint"), QStringLiteral("印单"));
    btnPrior = insertBarButton(Panel1, BtnExit, QStringLiteral("btnPrior"), QStringLiteral("◀"));
    btnNext = insertBarButton(Panel1, BtnExit, QStringLiteral("btnNext"), QStringLiteral("▶"));

    // The stamp sits at the top right, the field grid sits below it, and a stretch keeps the
    // fields at the top.
    QWidget *page = TabSheet1;
    auto *outer = new QVBoxLayout(page);
    lblStamp = new QLabel(page);
    lblStamp->setObjectName(QStringLiteral("lblStamp"));
    lblStamp->setAlignment(Qt::AlignCenter);
    lblStamp->setFixedSize(120, 44);
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(lblStamp);
    outer->addLayout(top);
    fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(6);
    // Labels go in the even grid columns and fields in the odd ones (see addField), so only the
    // field columns widen.
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);
    outer->addLayout(fields);
    outer->addStretch(1);

    EdtBillID = financeLine(page, "EdtBillID", true);
    dtpCreateDate = financeDate(page, "dtpCreateDate");
    cbAccount = financeList(page, "cbAccount");
    EdtSumMoney = financeLine(page, "EdtSumMoney");
    EdtKeMu = financeLine(page, "EdtKeMu", true);
    EdtZhaiYao = financeLine(page, "EdtZhaiYao", true);
    EdtClient = financeLine(page, "EdtClient", true);
    EdtMemo = financeLine(page, "EdtMemo");
    EdtYSDH = financeLine(page, "EdtYSDH");
    EdtAuditor = financeLine(page, "EdtAuditor");
    EdtAssessor = financeLine(page, "EdtAssessor");
    dtpAuditDate = financeDate(page, "dtpAuditDate");
    EdtOperator = financeLine(page, "EdtOperator", true);
    // From here on these three edits live inside button rows; pass addField the edit itself, not
    // the row.
    withButton(page, EdtKeMu, btnKeMu, "btnKeMu");
    withButton(page, EdtZhaiYao, btnZhaiYao, "btnZhaiYao");
    withButton(page, EdtClient, btnClient, "btnClient");

    // textEdited fires only on user typing, not on setText. dateChanged does fire on setDate,
    // which is why edited() checks m_loading.
    for (QLineEdit *e : {EdtSumMoney, EdtMemo, EdtYSDH, EdtAuditor, EdtAssessor})
        connect(e, &QLineEdit::textEdited, this, [this] { edited(); });
    for (QDateEdit *d : {dtpCreateDate, dtpAuditDate})
        connect(d, &QDateEdit::dateChanged, this, [this] { edited(); });
    // activated fires only when the user picks an entry, not on the selection made by
    // selectListKey.
    connect(cbAccount, &QComboBox::activated, this, [this] { edited(); });
    connect(btnAdd, &QPushButton::clicked, this, &FinanceRecordEditor::btnAddClick);
    connect(btnDel, &QPushButton::clicked, this, &FinanceRecordEditor::btnDelClick);
    connect(BtnSave, &QPushButton::clicked, this, &FinanceRecordEditor::BtnSaveClick);
    // The audit button shares the save handler, which offers the audit when the operator holds the
    // right.
    connect(btnAudit, &QPushButton::clicked, this, &FinanceRecordEditor::BtnSaveClick);
    connect(btnPrint, &QPushButton::clicked, this, &FinanceRecordEditor::btnPrintClick);
    connect(btnPrior, &QPushButton::clicked, this, [this] { moveBy(-1); });
    connect(btnNext, &QPushButton::clicked, this, [this] { moveBy(1); });
    connect(btnKeMu, &QPushButton::clicked, this, &FinanceRecordEditor::btnKeMuClick);
    connect(btnZhaiYao, &QPushButton::clicked, this, &FinanceRecordEditor::btnZhaiYaoClick);
    connect(btnClient, &QPushButton::clicked, this, [this] { pickClient(); });
}

// Puts the label at grid column column*2 and the field at column*2+1, spanning columnSpan grid
// columns. For example, column 1 places the label in grid column 2 and the field in grid column 3.
void FinanceRecordEditor::addField(const QString &caption, QWidget *field, int r, int column, int columnSpan)
{
    auto *label = new QLabel(caption, TabSheet1);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fields->addWidget(label, r, column * 2);
    // A field with a button beside it stands in the button's row widget.
    QWidget *shown = field;
    if (field == EdtKeMu || field == EdtZhaiYao || field == EdtClient)
        shown = field->parentWidget();
    fields->addWidget(shown, r, column * 2 + 1, 1, columnSpan);
}

// Moves EdtSumMoney into a row with the 元 unit; the caller places the returned widget.
QWidget *FinanceRecordEditor::amountWithUnit()
{
    auto *amount = new QWidget(TabSheet1);
    auto *h = new QHBoxLayout(amount);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(EdtSumMoney, 1);
    h->addWidget(new QLabel(QStringLiteral("元"), amount));
    return amount;
}

// The audit list is used only when both an AuditDataSet is set and the mode is DBXAudit; otherwise
// the area's shared rows are used.
QList<InOutRecord> &FinanceRecordEditor::rows()
{
    return AuditDataSet && EditMode == QLatin1String("DBXAudit") ? *AuditDataSet : financeData(context()).qryInOutRec;
}

// Returns a reference so that callers can assign the index directly.
int &FinanceRecordEditor::row()
{
    return AuditDataSet && EditMode == QLatin1String("DBXAudit") ? m_auditRow : financeData(context()).currentInOutRec;
}

// The const_cast is there because rows() and row() are non-const. Nothing is bounds-checked, so
// callers must hold a valid row.
const InOutRecord &FinanceRecordEditor::current() const
{
    auto *self = const_cast<FinanceRecordEditor *>(this);
    return self->rows().at(self->row());
}

// If the read fails the list stays empty, with no message.
void FinanceRecordEditor::loadAccounts()
{
    cbAccount->clear();
    runQuietly(QStringLiteral("finance editor accounts"), [&] {
        for (const AccountRow &a : FinanceAccounts(db(), context().session, context().clock).allAccounts())
            cbAccount->addItem(a.AccountName, a.AccountID);
    });
}

// AuditRow is copied before rows() or row() is first used. Add mode or an out-of-range index
// starts a new record, with m_dirty cleared so btnAddClick does not refuse.
void FinanceRecordEditor::firstShow()
{
    m_auditRow = AuditRow;
    loadAccounts();
    if (EditMode == QLatin1String("add") || rows().isEmpty() || row() < 0 || row() >= rows().size()) {
        m_dirty = false;
        btnAddClick();
        return;
    }
    showCurrent();
}

void FinanceRecordEditor::edited()
{
    if (!m_loading)
        m_dirty = true;
}

// m_loading stops the setDate signals from marking the record dirty. m_edit keeps the whole
// record, so fields with no widget, such as the IDs, survive into typed().
void FinanceRecordEditor::showCurrent()
{
    m_loading = true;
    m_edit = current();
    const InOutRecord &r = m_edit;
    EdtBillID->setText(r.BillID);
    // Only the first ten characters are parsed as yyyy-MM-dd; any other form gives an invalid
    // date.
    dtpCreateDate->setDate(QDate::fromString(r.CreateDate.left(10), QStringLiteral("yyyy-MM-dd")));
    selectListKey(cbAccount, r.AccountID);
    EdtSumMoney->setText(moneyShown(r.SumMoney));
    EdtKeMu->setText(r.KeMuName);
    EdtZhaiYao->setText(r.ZhaiYaoName);
    EdtClient->setText(r.ClientName);
    EdtMemo->setText(r.Memo);
    EdtYSDH->setText(r.YSDH);
    EdtAuditor->setText(r.Auditor);
    EdtAssessor->setText(r.Assessor);
    dtpAuditDate->setDate(QDate::fromString(r.AuditDate.left(10), QStringLiteral("yyyy-MM-dd")));
    EdtOperator->setText(r.Operator);
    showOwnFields(r);
    m_loading = false;

    // Editing controls are enabled only for drafts. The audit button also needs HasRight(207), and
    // a failed rights check leaves mayAudit false.
    const bool draft = !r.audited();
    lblStamp->setText(draft ? QStringLiteral("草 稿") : QStringLiteral("已审核"));
    lblStamp->setStyleSheet(draft ? QStringLiteral("color: #1f5fbf; border: 3px solid #1f5fbf; font: bold 18px;")
                                  : QStringLiteral("color: #c00000; border: 3px solid #c00000; font: bold 18px;"));
    for (QWidget *w : std::initializer_list<QWidget *>{dtpCreateDate, cbAccount, EdtSumMoney, btnKeMu, btnZhaiYao, EdtMemo, EdtYSDH,
                                                       EdtAuditor, EdtAssessor, dtpAuditDate, btnDel, BtnSave})
        w->setEnabled(draft);
    enableOwnFields(draft);
    bool mayAudit = false;
    runQuietly(QStringLiteral("finance audit right"), [&] { mayAudit = HasRight(207); });
    btnAudit->setVisible(draft && mayAudit);
    btnClient->setVisible(draft && clientButtonShown(r));
}

// Starts from m_edit. An amount that does not parse keeps the previous SumMoney, and an empty
// account selection gives an empty AccountName.
InOutRecord FinanceRecordEditor::typed() const
{
    InOutRecord r = m_edit;
    r.CreateDate = dtpCreateDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    r.AccountID = cbAccount->currentData().toString();
    r.AccountName = cbAccount->currentIndex() >= 0 ? cbAccount->currentText() : QString();
    if (const auto amount = typedAmount(EdtSumMoney->text()))
        r.SumMoney = *amount;
    r.Memo = EdtMemo->text();
    r.YSDH = EdtYSDH->text().trimmed();
    r.Auditor = EdtAuditor->text().trimmed();
    r.Assessor = EdtAssessor->text().trimmed();
    r.AuditDate = dtpAuditDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    readOwnFields(r);
    return r;
}

// Refused while there are unsaved edits. If the number cannot be drawn, runScreenAction shows
// 取单号失败! and nothing is added.
void FinanceRecordEditor::btnAddClick()
{
    if (m_dirty) {
        prompter().warning(saveFirstText());
        return;
    }
    std::optional<InOutRecord> fresh;
    if (!runScreenAction(prompter(), QStringLiteral("取单号失败!"), [&] {
            FinanceBook book(db(), context().session, context().clock);
            fresh = newRow(book);
        }))
        return;
    rows().append(*fresh);
    row() = int(rows().size()) - 1;
    m_isNew = true;
    // The new row counts as unsaved, so moving away or adding again is refused until it is saved.
    m_dirty = true;
    showCurrent();
    m_dirty = true;
    EdtSumMoney->setFocus();
    EdtSumMoney->selectAll();
}

void FinanceRecordEditor::btnDelClick()
{
    if (rows().isEmpty() || row() < 0) {
        prompter().information(QStringLiteral("资料库为空，不可删!"));
        return;
    }
    // Checked here and again by deleteDraft, because the record may have been audited elsewhere
    // since it was read.
    if (current().audited()) {
        prompter().warning(QStringLiteral("已经执行,不能删除!"));
        return;
    }
    if (!prompter().destructiveQuestion(QStringLiteral("要删除该记录吗?"), Prompter::Icon::Question))
        return;
    const QString billId = current().BillID;
    std::optional<DeleteOutcome> outcome = screenResult(prompter(), QStringLiteral("删除失败!"), [&] {
        return FinanceBook(db(), context().session, context().clock).deleteDraft(billId);
    });
    if (!outcome)
        return;
    if (*outcome == DeleteOutcome::Audited) {
        prompter().warning(QStringLiteral("已经执行,不能删除!"));
        reload(billId);
        return;
    }
    dropDeleted();
}

// Removes the current row and clamps the index. Deleting index 2 of 3 rows shows index 1. Deleting
// the only row sets the index to -1 and closes the dialog as accepted.
void FinanceRecordEditor::dropDeleted()
{
    rows().removeAt(row());
    m_isNew = false;
    m_dirty = false;
    if (rows().isEmpty()) {
        row() = -1;
        accept();
        return;
    }
    row() = qMin(row(), int(rows().size()) - 1);
    showCurrent();
}

// If the stored record cannot be read, the list row is kept, but the screen is still redrawn from
// it, so any typed edits are lost.
void FinanceRecordEditor::reload(const QString &billId)
{
    std::optional<InOutRecord> stored;
    runQuietly(QStringLiteral("finance record reload"),
               [&] { stored = FinanceBook(db(), context().session, context().clock).record(billId); });
    if (stored) {
        rows()[row()] = *stored;
        m_isNew = false;
    }
    m_dirty = false;
    showCurrent();
}

void FinanceRecordEditor::BtnSaveClick()
{
    // Nothing happens with no current row or an already audited record.
    if (rows().isEmpty() || row() < 0 || current().audited())
        return;
    InOutRecord r = typed();
    const QString refused = refusal(r);
    if (!refused.isEmpty()) {
        prompter().warning(refused);
        return;
    }
    bool mayAudit = false;
    runQuietly(QStringLiteral("finance audit right"), [&] { mayAudit = HasRight(207); });
    // An operator with the audit right who answers yes audits instead of saving a draft; answering
    // no falls through to a draft save.
    if (mayAudit && prompter().ask(auditQuestion(), Prompter::Icon::Warning, QStringLiteral("警告"), true)) {
        if (audit(r))
            prompter().information(QStringLiteral("保存成功!"));
        return;
    }
    // Whether the draft is saved as new or as stored follows m_isNew.
    const RecordState state = m_isNew ? RecordState::New : RecordState::Stored;
    const auto outcome = screenResult(prompter(), QStringLiteral("保存失败!"), [&] {
        return FinanceBook(db(), context().session, context().clock).saveDraft(r, state);
    });
    if (!outcome)
        return;
    // The record is gone from the store, so it leaves the list as well.
    if (*outcome == DraftOutcome::Missing) {
        prompter().information(QStringLiteral("保存失败!"));
        dropDeleted();
        return;
    }
    if (*outcome == DraftOutcome::Audited) {
        // Audited elsewhere meanwhile: the record shows as it now stands.
        prompter().information(QStringLiteral("保存失败!"));
        reload(r.BillID);
        return;
    }
    reload(r.BillID);
    prompter().information(QStringLiteral("保存成功!"));
}

bool FinanceRecordEditor::audit(InOutRecord &r)
{
    // An on-account receivable (GZYSK) touches the head office, so its audit runs in a transaction
    // across the head-office connection; every other audit runs on this store's database alone.
    const bool partnerOnHeadOffice = auditKind() == AuditKind::Record && r.InOutTypeID == CashInOutType::GZYSK;
    // An on-account client lives on the head office: unreachable, nothing is written.
    if (partnerOnHeadOffice && !context().PubDM.openHeadOffice(&prompter()))
        return false;
    const FinanceLedger ledger;
    const QString shown = typeShown();
    const RecordState state = m_isNew ? RecordState::New : RecordState::Stored;
    AuditResult result;
    const bool ran = runScreenAction(prompter(), QStringLiteral("保存失败!"), [&] {
        std::unique_ptr<CrossDbTransaction> work = partnerOnHeadOffice
                                                       ? std::make_unique<CrossDbTransaction>(context().PubDM)
                                                       : std::make_unique<CrossDbTransaction>(db(), db());
        result = auditRecord(*work, ledger, r, state, auditKind(), shown, context().session, context().clock);
        // Only a successful audit commits; every other outcome returns without commit().
        if (result.outcome == AuditOutcome::Audited)
            work->commit();
    });
    if (!ran)
        return false;
    switch (result.outcome) {
    case AuditOutcome::Audited:
        reload(r.BillID);
        return true;
    // The record stays on screen unchanged, so the subject can be corrected.
    case AuditOutcome::NoSubject:
        prompter().warning(QStringLiteral("该科目不存在,不能审核!"));
        return false;
    case AuditOutcome::NotDraft:
        prompter().information(QStringLiteral("保存失败!"));
        reload(r.BillID);
        return false;
    case AuditOutcome::Missing:
        prompter().information(QStringLiteral("保存失败!"));
        dropDeleted();
        return false;
    }
    return false;
}

// A cancelled or incomplete choice (empty ID or name) changes nothing.
void FinanceRecordEditor::btnKeMuClick()
{
    FinanceSubjectPicker picker;
    const SubjectChoice c = picker.pickSubject(context(), this, QStringLiteral("km"));
    if (c.ChosenID.isEmpty() || c.ChosenName.isEmpty())
        return;
    setSubject(c.ChosenID, c.ChosenName);
}

// Sets the subject directly without the picker and marks the record as edited.
void FinanceRecordEditor::setSubject(const QString &treeId, const QString &name)
{
    m_edit.KeMuID = treeId;
    m_edit.KeMuName = name;
    EdtKeMu->setText(name);
    m_dirty = true;
}

// The same pattern for the client: stored in m_edit, shown, and marked dirty.
void FinanceRecordEditor::setClient(const QString &id, const QString &name)
{
    m_edit.ClientID = id;
    m_edit.ClientName = name;
    EdtClient->setText(name);
    m_dirty = true;
}

// The summary text is picked from the same picker under the "zy" kind.
void FinanceRecordEditor::btnZhaiYaoClick()
{
    FinanceSubjectPicker picker;
    const SubjectChoice c = picker.pickSubject(context(), this, QStringLiteral("zy"));
    if (c.ChosenID.isEmpty() || c.ChosenName.isEmpty())
        return;
    m_edit.ZhaiYaoID = c.ChosenID;
    m_edit.ZhaiYaoName = c.ChosenName;
    EdtZhaiYao->setText(c.ChosenName);
    m_dirty = true;
}

void FinanceRecordEditor::btnPrintClick()
{
    // Nothing is printed without a print target in the ini settings.
    if (!printTargetAvailable(context().ini())) {
        prompter().information(QStringLiteral("没有默认打印机,不能印单!"));
        return;
    }
    PrintVoucher();
}

// Prints the per-kind title and lines as a text slip on the default printer.
QString FinanceRecordEditor::PrintVoucher()
{
    return printTextSlip(context(), GetDefaultPrinter(), voucherTitle(), voucherLines());
}

void FinanceRecordEditor::moveBy(int step)
{
    // An out-of-range step is ignored before the dirty check, so Prior on row 0 does nothing even
    // with unsaved edits.
    const int to = row() + step;
    if (to < 0 || to >= rows().size())
        return;
    if (m_dirty) {
        prompter().warning(QStringLiteral("请先保存!"));
        return;
    }
    row() = to;
    showCurrent();
}

// With a single new row at index 0, removing it leaves the index at qMin(0, -1) = -1.
void FinanceRecordEditor::reject()
{
    // What was made here and never stored goes; a stored record keeps its
    // stored fields (the edits on screen are dropped).
    if (m_isNew && row() >= 0 && row() < rows().size()) {
        rows().removeAt(row());
        row() = qMin(row(), int(rows().size()) - 1);
    }
    m_isNew = false;
    m_dirty = false;
    TFrmPub_UntPopWin::reject();
}

} // namespace lumba::stock

#include "moc_FinanceRecordEditor.cpp"

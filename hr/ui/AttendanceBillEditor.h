#pragma once

#include "hr/AttendanceBills.h"
#include "hr/ui/HrBillEditor.h"
#include "hr/ui/HrPickers.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace lumba::hr {

// The editor of the hand-punch and overtime bills: a bill at a time of the
// list's rows; opened with "mod" an unapproved bill starts in edit, so that
// 新增, 前项 and 后项 wait until it is saved, and 保存 with nothing being
// edited does nothing. 审核 needs no right beyond the list's: it asks its
// question (title "警告"), and pending edits pass the save checks and are
// written with the approval. The bill's fields sit in GroupBox1, disabled
// with the bill once it is approved.
template <typename Bill>
class AttendanceBillEditor : public HrBillEditor<Bill, AttendanceBills<Bill>>
{
    using Base = HrBillEditor<Bill, AttendanceBills<Bill>>;

public:
    QGroupBox *GroupBox1 = nullptr;
    QPushButton *btnEmploye = nullptr;
    QLineEdit *EdtEmployeSN = nullptr;
    QLineEdit *EdtEmployeName = nullptr;
    QLineEdit *EdtOperator = nullptr;
    QDateEdit *EdtCreateDate = nullptr;
    QLineEdit *EdtMemo = nullptr;
    QLineEdit *EdtAuditor = nullptr;
    QLineEdit *EdtAuditDate = nullptr;
    QLabel *lblNote = nullptr;

    // The bill shown, with the controls' values.
    virtual Bill shownBill() const = 0;

    void ApplyAuditState() override
    {
        const bool open = !this->m_bill.isAudit;
        GroupBox1->setEnabled(open);
        this->btnDel->setEnabled(open);
        this->BtnSave->setEnabled(open);
        this->btnAudit->setVisible(open);
        btnEmploye->setVisible(open);
        this->imgOpen->setVisible(open);
        this->imgAudit->setVisible(!open);
    }
    void btnPriorClick() { moveTo(this->currentRow() - 1); }
    void btnNextClick() { moveTo(this->currentRow() + 1); }

    void btnEmployeClick()
    {
        const EmployeeChoice chosen = HrEmployeePicker().pickEmployee(this->context(), this);
        if (chosen.EmployeSN.isEmpty())
            return;
        Bill b = shownBill();
        AttendanceBills<Bill>::takeEmployee(b, billEmployee(chosen));
        this->m_bill = b;
        EdtEmployeSN->setText(b.EmployeSN);
        EdtEmployeName->setText(b.EmployeName);
        this->m_state = this->isInserting() ? Base::State::Insert : Base::State::Edit;
    }

    void BtnSaveClick()
    {
        if (!this->isEditing())
            return;
        const Bill b = shownBill();
        Refusal refusal;
        const QString title = QStringLiteral("保存");
        const auto outcome = screenResult(
            this->prompter(), QStringLiteral("保存失败!"),
            [&] { return bills().save(b, this->isInserting(), &refusal); }, Prompter::Icon::Information, title);
        if (!outcome || !this->tellWrite(*outcome, refusal, QStringLiteral("保存失败!"), title))
            return;
        this->storeBack(b.OpLsh);
        this->prompter().information(QStringLiteral("保存成功!"), title);
    }

    void btnAuditClick()
    {
        if (this->isInserting()) {
            this->prompter().information(QStringLiteral("请先保存数据!"));
            return;
        }
        if (!this->prompter().question(m_auditQuestion, Prompter::Icon::Warning, QStringLiteral("警告"))) {
            ApplyAuditState();
            return;
        }
        const Bill b = shownBill();
        Refusal refusal;
        const QString title = QStringLiteral("审核");
        const auto outcome = screenResult(
            this->prompter(), QStringLiteral("审核失败!"),
            [&] { return bills().approve(b, this->isEditing(), this->context().session.employeName(), &refusal); },
            Prompter::Icon::Information, title);
        if (outcome && this->tellWrite(*outcome, refusal, QStringLiteral("审核失败!"), title)) {
            this->storeBack(b.OpLsh);
            this->prompter().information(QStringLiteral("审核成功!"), title);
        }
        ApplyAuditState();
    }

protected:
    // `moveRefusal` answers 前项 and 后项 while the bill is being edited.
    AttendanceBillEditor(AppContext &ctx, RowTableModel<Bill> &rows, int row, QWidget *parent, const QString &caption,
                         QString auditQuestion, QString moveRefusal)
        : Base(ctx, parent, &rows, row, caption), m_auditQuestion(std::move(auditQuestion)),
          m_moveRefusal(std::move(moveRefusal))
    {
        GroupBox1 = new QGroupBox(this->TabSheet1);
        GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
        EdtEmployeSN = pickerField(GroupBox1, "EdtEmployeSN", "btnEmploye", &btnEmploye);
        EdtEmployeName = readOnlyField(GroupBox1, "EdtEmployeName");
        EdtOperator = readOnlyField(GroupBox1, "EdtOperator");
        EdtOperator->setEnabled(false);
        EdtCreateDate = billDateEdit(GroupBox1, "EdtCreateDate");
        EdtMemo = new QLineEdit(GroupBox1);
        EdtMemo->setObjectName(QStringLiteral("EdtMemo"));
        EdtAuditor = readOnlyField(GroupBox1, "EdtAuditor");
        EdtAuditDate = readOnlyField(GroupBox1, "EdtAuditDate");
        QObject::connect(this->btnPrior, &QPushButton::clicked, this, [this] { btnPriorClick(); });
        QObject::connect(this->btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
        QObject::connect(this->BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
        QObject::connect(this->btnAudit, &QPushButton::clicked, this, [this] { btnAuditClick(); });
        QObject::connect(btnEmploye, &QPushButton::clicked, this, [this] { btnEmployeClick(); });
    }

    // The fields both kinds of bill have: the employee, who entered it and
    // when it was applied for, the reason, who approved it and when.
    void showSharedFields(const Bill &b)
    {
        EdtEmployeSN->setText(b.EmployeSN);
        EdtEmployeName->setText(b.EmployeName);
        EdtOperator->setText(b.Operator);
        showDate(EdtCreateDate, b.CreateDate, this->context().clock.today());
        EdtMemo->setText(b.memo);
        EdtAuditor->setText(b.Auditor);
        EdtAuditDate->setText(b.AuditDate);
    }
    // The bill shown with the shared fields' values.
    Bill withSharedFields() const
    {
        Bill b = this->m_bill;
        b.CreateDate = dateOf(EdtCreateDate);
        b.memo = EdtMemo->text();
        return b;
    }
    // Puts the form into the page under the stamps, the note under the
    // fields; every change the operator makes in it puts the bill into edit.
    void placeForm(BillForm &form, const QString &note)
    {
        lblNote = form.note(note);
        QObject::connect(EdtCreateDate, &QDateEdit::dateChanged, this, [this] { this->markEditing(); });
        GroupBox1->setLayout(form.grid());
        this->m_page->addWidget(GroupBox1);
        this->m_page->addStretch(1);
        for (QLineEdit *e : GroupBox1->findChildren<QLineEdit *>())
            QObject::connect(e, &QLineEdit::textEdited, this, [this] { this->markEditing(); });
    }
    bool startsInEdit(const Bill &b) const override { return !b.isAudit; }

private:
    AttendanceBills<Bill> bills() const { return AttendanceBills<Bill>(this->db(), this->context().clock); }
    void moveTo(int row)
    {
        if (this->isEditing()) {
            this->prompter().information(m_moveRefusal);
            return;
        }
        this->showRow(row);
    }

    QString m_auditQuestion;
    QString m_moveRefusal;
};

} // namespace lumba::hr

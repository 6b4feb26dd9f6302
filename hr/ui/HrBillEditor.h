#pragma once

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/ScreenAction.h"
#include "hr/ui/BillEditorRows.h"
#include "hr/ui/HrBillWidgets.h"
#include "hr/ui/UntPub_UntHRrightMain.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumba::hr {

// The editors of the bills that are approved (leave, awards): a bill at a
// time of the list's rows, or with EditMode "DBXAudit" the one bill named
// by AuditBillID, leaving the list's rows as they were (the pending-
// documents hub approves so); "add" starts a new bill. The bar holds 新增,
// 前项, 后项, the base's 删除 and 保存, 审核 and 退出; the stamps mark the
// bill open or approved. Nothing is saved on closing.
//
// Bills is the bill kind's logic: Bills(db, clock) with newBill(hotel,
// operator), find(key), remove(key) and the static keyOf(bill).
template <typename Bill, typename Bills>
class HrBillEditor : public TFrmPub_UntPopWin
{
public:
    QString EditMode;
    QString AuditBillID;

    QPushButton *btnAdd = nullptr;
    QPushButton *btnPrior = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnAudit = nullptr;
    QLabel *imgOpen = nullptr;
    QLabel *imgAudit = nullptr;

    int currentRow() const { return m_rows.row(); }
    bool isEditing() const { return m_state != State::Browse; }
    bool isInserting() const { return m_state == State::Insert; }

    virtual void ApplyAuditState() = 0;

    void btnAddClick()
    {
        if (isEditing()) {
            prompter().information(QStringLiteral("请先保存，再新增!"));
            return;
        }
        newBill();
    }
    void btnDelClick()
    {
        if (approved(m_bill)) {
            prompter().warning(QStringLiteral("已经执行,不能删除！"));
            return;
        }
        const bool inserting = isInserting();
        const QString key = keyOf(m_bill);
        const auto deleted = deleteBillAsked(*this, false, [&] {
            // A new bill not yet saved only goes from the screen.
            return inserting ? BillWrite::Done : Bills(db(), context().clock).remove(key);
        });
        if (!deleted)
            return;
        if (*deleted == BillWrite::Approved) {
            storeBack(key);
            return;
        }
        const int next = m_rows.drop();
        if (next < 0)
            newBill();
        else
            showBill(m_rows.at(next), State::Browse);
    }

protected:
    enum class State { Browse, Edit, Insert };

    HrBillEditor(AppContext &ctx, QWidget *parent, RowTableModel<Bill> *rows, int row, const QString &caption)
        : TFrmPub_UntPopWin(ctx, parent),
          m_rows(rows ? BillEditorRows<Bill>(*rows, row, keyOf) : BillEditorRows<Bill>(keyOf))
    {
        setWindowTitle(caption);
        pgc->setTabText(0, caption);
        btnAdd = insertBarButton(Panel1, "btnAdd", QStringLiteral("新增"), btnDel);
        btnPrior = insertBarButton(Panel1, "btnPrior", QStringLiteral("前项"), btnDel);
        btnNext = insertBarButton(Panel1, "btnNext", QStringLiteral("后项"), btnDel);
        btnAudit = insertBarButton(Panel1, "btnAudit", QStringLiteral("审核"), BtnExit);
        QObject::connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
        QObject::connect(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });

        m_page = new QVBoxLayout(TabSheet1);
        auto *stamps = new QHBoxLayout;
        imgOpen = openStamp(TabSheet1);
        imgAudit = approvedStamp(TabSheet1);
        stamps->addStretch(1);
        stamps->addWidget(imgOpen);
        stamps->addWidget(imgAudit);
        m_page->addLayout(stamps);
    }

    static QString keyOf(const Bill &b) { return Bills::keyOf(b); }
    static bool approved(const Bill &b) { return b.isAudit; }
    // Fills the editor's lists once, before the first bill shows.
    virtual void fillLookups() = 0;
    // Puts the bill into the controls (signals of the controls are ignored meanwhile).
    virtual void showFields(const Bill &b) = 0;
    // Whether the bill opened with "mod" starts in edit.
    virtual bool startsInEdit(const Bill &) const { return false; }

    void showEvent(QShowEvent *e) override
    {
        TFrmPub_UntPopWin::showEvent(e);
        if (m_shown)
            return;
        m_shown = true;
        m_filling = true;
        fillLookups();
        m_filling = false;
        if (EditMode == QLatin1String("DBXAudit")) {
            const auto bill = screenResult(prompter(), QStringLiteral("操作失败!"),
                                           [&] { return Bills(db(), context().clock).find(AuditBillID); });
            if (bill && *bill)
                m_rows.only(**bill);
        }
        if (EditMode == QLatin1String("add") || !m_rows.isRow(m_rows.row())) {
            newBill();
        } else {
            const Bill &b = m_rows.at(m_rows.row());
            showBill(b, EditMode == QLatin1String("mod") && startsInEdit(b) ? State::Edit : State::Browse);
        }
        focusFirstField();
    }

    // The bill's first field takes the focus, not the first button of the
    // bar: that is 删除, and an Enter would press it.
    void focusFirstField()
    {
        QWidget *w = this->TabSheet1;
        for (int steps = 0; steps < 500; ++steps) {
            w = w->nextInFocusChain();
            if (!w || w == this->TabSheet1)
                return;
            if (this->TabSheet1->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(this)
                && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }

    void showBill(const Bill &b, State state)
    {
        m_filling = true;
        m_bill = b;
        showFields(b);
        m_filling = false;
        m_state = state;
        ApplyAuditState();
    }
    // A new bill with its number, being inserted.
    void newBill()
    {
        const auto bill = screenResult(prompter(), QStringLiteral("操作失败!"), [&] {
            return Bills(db(), context().clock).newBill(context().session.hotelId(), context().session.employeName());
        });
        if (!bill)
            return;
        m_rows.setRow(-1);
        showBill(*bill, State::Insert);
    }
    // Shows another of the rows; false when there is none.
    bool showRow(int row)
    {
        if (!m_rows.isRow(row))
            return false;
        m_rows.setRow(row);
        showBill(m_rows.at(row), State::Browse);
        return true;
    }
    // Any change of the operator's puts the bill into edit.
    void markEditing()
    {
        if (!m_filling && m_state == State::Browse)
            m_state = State::Edit;
    }
    // Reads the bill back after a write, puts it into the rows and shows it.
    void storeBack(const QString &key)
    {
        const auto stored = screenResult(prompter(), QStringLiteral("操作失败!"),
                                         [&] { return Bills(db(), context().clock).find(key); });
        if (!stored || !*stored)
            return;
        m_rows.store(**stored);
        showBill(**stored, State::Browse);
    }
    // Tells what a write that did not go through found; true when it went.
    bool tellWrite(BillWrite outcome, const Refusal &refusal, const QString &failure, const QString &title)
    {
        switch (outcome) {
        case BillWrite::Done:
            return true;
        case BillWrite::Refused:
            prompter().information(refusal.text, refusal.title);
            break;
        case BillWrite::Approved:
            // Approved on another workstation meanwhile: shown as it is now.
            prompter().information(kBillApprovedText);
            storeBack(keyOf(m_bill));
            break;
        case BillWrite::Gone:
            prompter().information(failure, title);
            break;
        }
        return false;
    }

    QVBoxLayout *m_page = nullptr;
    BillEditorRows<Bill> m_rows;
    Bill m_bill;
    State m_state = State::Browse;
    bool m_filling = false;

private:
    bool m_shown = false;
};

} // namespace lumba::hr

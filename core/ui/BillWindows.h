#pragma once

#include <QString>

class QWidget;

namespace lumba {

class AppContext;

// Opens the checkout of a bill (the checkout area provides it as a
// service). The window is shown modally over the parent; the answer is
// "y" when the bill was settled or changed, "n" otherwise.
class CheckoutOpener
{
public:
    virtual ~CheckoutOpener() = default;
    virtual QString openCheckout(AppContext &ctx, QWidget *parent, const QString &ktsn) = 0;
};

// The checkout area's windows on open bills that the order window opens
// too: the join of another bill into this one ("团队并单") and the split of
// hands off to a new bill ("拆单结帐"). Each is shown modally over the
// parent and answers "y" when it changed the bills; the split gives the new
// bill's number back in ktsn.
class BillJoinSplitOpener
{
public:
    virtual ~BillJoinSplitOpener() = default;
    virtual QString openJoinBill(AppContext &ctx, QWidget *parent, const QString &ktsn) = 0;
    virtual QString openHandSplit(AppContext &ctx, QWidget *parent, QString &ktsn) = 0;
};

// Opens the quick order ("下单派工") over the parent (the front desk
// provides it as a service; the clock room opens it too). kindCode is the
// booking kind the window starts with ("ZF" from the clock room, empty for
// the window's own default); the answer is "y" when any save of the window
// succeeded, so the caller refreshes.
class QuickOrderOpener
{
public:
    virtual ~QuickOrderOpener() = default;
    virtual QString openQuickOrder(AppContext &ctx, QWidget *parent, const QString &kindCode) = 0;
};

// Moves an order line, or part of its quantity, to another open hand
// ("项目转单"; the front desk provides it, the clock room opens it too). The
// line is named by its key and moves from the hand it stands on now; the
// answer is "y" after a transfer, "n" when abandoned or the line is gone.
class LineTransferOpener
{
public:
    virtual ~LineTransferOpener() = default;
    virtual QString openLineTransfer(AppContext &ctx, QWidget *parent, const QString &buyItemLsh) = 0;
};

} // namespace lumba

namespace lumba {

// Opens a waiting document in its own editor for review and audit
// ("DBXAudit"), shown modally over the parent, on the document's key; the
// manager's hub of waiting documents opens every kind through it. The
// stock and finance area provides it for its bills, records and loans.
class AuditEditorOpener
{
public:
    virtual ~AuditEditorOpener() = default;
    // Whether this opener has an editor for the kind.
    virtual bool opens(const QString &kind) const = 0;
    // Returns when the editor has closed.
    virtual void openForAudit(AppContext &ctx, QWidget *parent, const QString &kind, const QString &key) = 0;
};

// The same seam for the staff bills (leave "EmpBreak", awards and
// penalties "EmpJC"), which HR provides with its bill editors.
class StaffBillAuditOpener : public AuditEditorOpener
{
};

} // namespace lumba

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

} // namespace lumba

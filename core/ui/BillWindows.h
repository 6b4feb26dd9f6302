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

} // namespace lumba

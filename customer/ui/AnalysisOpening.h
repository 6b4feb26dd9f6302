#pragma once

#include <QString>

class QWidget;

namespace lumba {
class AppContext;
class Prompter;
} // namespace lumba

namespace lumba::customer {

// Opens a customer's analysis window, found by its class name among the
// program's windows, modally on `customerCode` (the window's property
// CustomerCode: a card number, an account number, a client's key); frees
// it afterwards. When the program builds no such window the operator is
// told that it is not available yet. An empty class opens nothing.
void openAnalysisWindow(AppContext &ctx, QWidget *parent, Prompter &prompter, const QString &windowClass,
                        const QString &customerCode);

} // namespace lumba::customer

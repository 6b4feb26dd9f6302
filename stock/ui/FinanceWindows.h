#pragma once

#include "core/Money.h"
#include "stock/FinanceData.h"

#include <QString>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QTableView;
class QWidget;

namespace lumba {
class AppContext;
}

namespace lumba::stock {

// The finance data of the running program (made when first asked for).
TCW_Dm &financeData(AppContext &ctx);

// Money as the finance windows show it: two decimals, more when the
// amount has them.
QString moneyShown(Money m);

// The editors' fields, 32 pixels high, with their control names.
QLineEdit *financeLine(QWidget *parent, const char *name, bool readOnly = false);
QDateEdit *financeDate(QWidget *parent, const char *name);
QComboBox *financeList(QWidget *parent, const char *name);
// Makes the list's current entry the one whose data is `key` (none when
// no entry has it).
void selectListKey(QComboBox *list, const QString &key);

} // namespace lumba::stock

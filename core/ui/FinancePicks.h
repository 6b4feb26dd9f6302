#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace lumba {

class AppContext;
class Prompter;

// The finance picker of subjects ("km") and summaries ("zy") as the money
// dialogs and the bill editors call it; until the finance area registers
// one it says so under `caption`. A choice with both code and name
// replaces id and name and returns true.
bool pickFinanceItem(AppContext &ctx, QWidget *dialog, Prompter &messages, const QString &mode, const QString &caption,
                     QString &id, QString &name);
// The "记帐科目" and "摘要" buttons: the finance subject or summary chosen
// is kept in the id and name given and its name shown in the box; nothing
// changes when none is chosen. True when one was chosen.
bool pickSubjectInto(AppContext &ctx, QWidget *dialog, Prompter &messages, QString &id, QString &name, QLineEdit *shown);
bool pickSummaryInto(AppContext &ctx, QWidget *dialog, Prompter &messages, QString &id, QString &name, QLineEdit *shown);

} // namespace lumba

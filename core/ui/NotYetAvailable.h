#pragma once

#include <QString>

class QWidget;

namespace lumba {

class Prompter;

// What the operator is told when a function of the menus or dialogs is not
// part of this installation yet. A menu caption is shown without its "* "
// marker and without the spaces that lay it out: "“员工请假”功能暂未开放。".
QString notYetAvailableText(const QString &caption);
// The same for a whole area named in running text: "员工档案功能暂未开放。".
QString areaNotYetAvailableText(const QString &area);

// The message forms, through the operator's prompter.
void tellNotYetAvailable(Prompter &prompter, const QString &caption);
void tellAreaNotYetAvailable(Prompter &prompter, const QString &area);

// The page docked in place of such a screen (object name "notYetAvailable",
// its label "lblMessage"); it deletes itself when closed.
QWidget *notYetAvailablePage(const QString &caption, QWidget *parent);

} // namespace lumba

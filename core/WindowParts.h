#pragma once

#include <QString>

class QPushButton;
class QTabWidget;
class QVBoxLayout;
class QWidget;

namespace lumba {

// The parts the base windows share: the top bar "Panel1" with its buttons
// and the page control with its first page.
QWidget *makeTopBar(QWidget *owner, QVBoxLayout *layout);
QPushButton *addBarButton(QWidget *bar, const char *objectName, const QString &caption);
// Ends the bar's buttons, so that they stand on the left.
void finishTopBar(QWidget *bar);
QTabWidget *makePageControl(QWidget *owner, QVBoxLayout *layout, const QString &controlName, const QString &firstPageName,
                            QWidget **firstPage);

} // namespace lumba

#pragma once

#include <QFont>
#include <QString>
#include <functional>
#include <initializer_list>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace lumba {
class AppContext;
}

namespace lumba::dispatch {

// The larger font of the dispatch dialogs' buttons, grids and fields.
QFont dispatchDialogFont(const QWidget *w);

// A kind button: checkable, one of its group (id = its row in the kinds),
// caption on the left, never taking the focus from the number field.
QPushButton *addKindButton(QButtonGroup *group, int id, const QString &caption, int minWidth, QWidget *parent);

// The command buttons of a dialog: none is a default button, each takes a
// finger; with noFocus they leave the focus where it is.
void setCommandButtons(std::initializer_list<QPushButton *> buttons, bool noFocus = true);

// "[Home]审核", its caption and the read-only name of the authoriser.
struct SupervisorRow
{
    QPushButton *button = nullptr;
    QLabel *caption = nullptr;
    QLineEdit *name = nullptr;
};
SupervisorRow makeSupervisorRow(const QString &caption, QWidget *parent);

// Home: the authorisation of a kind (code PaiZhong). A granted one is
// handed on (employee number, name) and its name shows in the row.
void askKindSupervisor(AppContext &ctx, QWidget *parent, const SupervisorRow &row,
                       const std::function<void(const QString &code, const QString &name)> &granted);

} // namespace lumba::dispatch

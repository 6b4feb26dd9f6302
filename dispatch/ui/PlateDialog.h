#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "dispatch/PlateOutcome.h"

#include <QHash>
#include <QString>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumba::dispatch {

struct NamedKey;

// The frame the plate, shift, holiday and overtime dialogs share: a modal
// root window whose FormKeyDown sees the keys of its controls first (PgDn,
// Enter and Esc run its buttons), touch-sized controls, queue and shift
// lists that also take a typed name, code boxes that drop the keypad's
// operator keys, and the way an operation's outcome is shown.
class PlateDialog : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    PlateDialog(AppContext &ctx, QWidget *parent, const QString &objectName, const QString &title);

    // Out: "y" once an operation ran to its end; the opener then refreshes.
    QString isChanged;

protected:
    // A key of any control of the window; true when the window used it.
    virtual bool FormKeyDown(QKeyEvent *key);
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Controls, named as the screens name them.
    QComboBox *queueList(const QString &name);
    QComboBox *shiftList(const QString &name);
    QLineEdit *codeBox(const QString &name, bool list);
    QLineEdit *textBox(const QString &name);
    QPushButton *button(const QString &name, const QString &caption);
    QLabel *label(const QString &text);
    QLabel *hint(const QString &text);
    QGroupBox *group(const QString &title);
    // The buttons at the right end of a row at the foot of the layout.
    void addButtonRow(QBoxLayout *layout, const QList<QPushButton *> &buttons);
    static bool isEnter(const QKeyEvent *key);

    // Fills the queue and shift lists of the window (each list once, on
    // the first show); a queue key given preselects that queue.
    void fillLists(const QString &waiterGroupId = {});

    // Shows the outcome of an operation: its message, and after a refusal
    // the focus on the field it is about, its text selected.
    void showOutcome(const PlateOutcome &outcome, const QHash<PlateField, QWidget *> &fields = {});
    // Asks with the warning icon, as the confirmations of these dialogs do.
    Confirm warningQuestion();
    // Runs an operation; a database failure shows "操作失败!". The outcome
    // is shown; true when the operation ran to its end.
    bool runOperation(const std::function<PlateOutcome()> &operation, const QHash<PlateField, QWidget *> &fields = {});

    static QString listText(const QComboBox *list);
    static void focusAndSelect(QWidget *w);

private:
    QList<QComboBox *> m_queueLists;
    QList<QComboBox *> m_shiftLists;
};

} // namespace lumba::dispatch

/*
 * Records the value of each input control below a root widget, then later compares each recorded
 * control's current value with the recorded one. inputValue maps each kind of control to a
 * comparable QVariant and gives an invalid one for anything else. take() leaves out those invalid
 * values, along with any control that sits inside an item view below the root.
 */
#include "core/ui/InputSnapshot.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

namespace lumba {

namespace {

// The value an input control shows; invalid for a widget that takes no input.
QVariant inputValue(const QWidget *w)
{
    if (auto *e = qobject_cast<const QLineEdit *>(w)) {
        // The line edit inside a combo box or spin box counts as that box.
        if (qobject_cast<const QComboBox *>(e->parentWidget()) || qobject_cast<const QAbstractSpinBox *>(e->parentWidget()))
            return {};
        return e->text();
    }
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    if (auto *s = qobject_cast<const QAbstractSpinBox *>(w))
        return s->text();
    // The check state is stored as an int, so a tristate box's partial state differs from
    // unchecked.
    if (auto *b = qobject_cast<const QCheckBox *>(w))
        return int(b->checkState());
    if (auto *r = qobject_cast<const QRadioButton *>(w))
        return r->isChecked();
    // Read-only text areas give no value and are not recorded, since the operator cannot change
    // them.
    if (auto *t = qobject_cast<const QPlainTextEdit *>(w))
        return t->isReadOnly() ? QVariant() : QVariant(t->toPlainText());
    if (auto *t = qobject_cast<const QTextEdit *>(w))
        return t->isReadOnly() ? QVariant() : QVariant(t->toPlainText());
    return {};
}

bool insideGrid(const QWidget *w, const QWidget *root)
{
    // Only ancestors below root are checked, so a root that itself sits inside a view still has
    // its controls recorded.
    for (const QWidget *p = w->parentWidget(); p && p != root; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(p))
            return true;
    return false;
}

} // namespace

void InputSnapshot::take(const QWidget *root)
{
    m_values.clear();
    if (!root)
        return;
    for (const QWidget *w : root->findChildren<QWidget *>()) {
        const QVariant v = inputValue(w);
        if (v.isValid() && !insideGrid(w, root))
            m_values.append({w, v});
    }
}

bool InputSnapshot::changed() const
{
    for (const Value &v : m_values)
        if (v.widget && inputValue(v.widget) != v.value)
            return true;
    return false;
}

} // namespace lumba

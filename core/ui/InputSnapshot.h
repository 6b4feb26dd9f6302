#pragma once

#include <QList>
#include <QPointer>
#include <QVariant>

class QWidget;

namespace lumba {

// What the operator can type, choose or tick in a window as it stands: the
// texts of its boxes, the choices of its lists, its ticks and numbers.
// Taken when a form shows or stores a row, it tells afterwards whether the
// operator changed anything since. The cell editors of grids are not part
// of it (a grid's rows are the form's to judge).
class InputSnapshot
{
public:
    void take(const QWidget *root);
    void clear() { m_values.clear(); }
    bool isTaken() const { return !m_values.isEmpty(); }
    // True when a control of the snapshot shows another value now.
    bool changed() const;

private:
    struct Value
    {
        QPointer<const QWidget> widget;
        QVariant value;
    };
    QList<Value> m_values;
};

} // namespace lumba

/*
 * Gives every lookup list its open and closed state and its current row. Opening loads the rows
 * through the subclass and puts the current row on the first one; closing clears the rows. Each
 * change is announced through the two signals. Code columns are matched by name without regard to
 * case through findField, which textAt and locate both use.
 */
#include "core/ui/LookupList.h"

namespace lumba {

void LookupList::open()
{
    // The rows are read before anything changes: a failure leaves the list as it was.
    load();
    m_open = true;
    m_current = isEmpty() ? -1 : 0;
    emit openedOrClosed();
    emit currentRowChanged(m_current);
}

void LookupList::close()
{
    // A list that is already closed and empty emits nothing, so closing twice signals only once.
    if (!m_open && isEmpty())
        return;
    clear();
    m_open = false;
    m_current = -1;
    emit openedOrClosed();
    emit currentRowChanged(m_current);
}

void LookupList::setCurrentRow(int row)
{
    // Rows out of range and the row already current are ignored, so currentRowChanged is never
    // emitted for no change.
    if (row < 0 || row >= recordCount() || row == m_current)
        return;
    m_current = row;
    emit currentRowChanged(m_current);
}

QString LookupList::findField(const QString &name) const
{
    for (const QString &f : fieldNames())
        if (f.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return {};
}

QString LookupList::textAt(int row, const QString &field) const
{
    if (row < 0 || row >= recordCount())
        return {};
    const int f = int(fieldNames().indexOf(findField(field)));
    return f < 0 ? QString() : fieldText(row, f);
}

bool LookupList::locate(const QString &field, const QString &text)
{
    const int f = int(fieldNames().indexOf(findField(field)));
    // The emptiness check also rejects a lookup that matches a code column whose own name is
    // empty.
    if (f < 0 || findField(field).isEmpty())
        return false;
    for (int i = 0; i < recordCount(); ++i)
        if (fieldText(i, f) == text) {
            setCurrentRow(i);
            return true;
        }
    const QString wanted = text.trimmed();
    // On this second pass, for example, the text " ab " finds a row holding "AB" when no row holds
    // " ab " exactly.
    for (int i = 0; i < recordCount(); ++i)
        if (fieldText(i, f).trimmed().compare(wanted, Qt::CaseInsensitive) == 0) {
            setCurrentRow(i);
            return true;
        }
    return false;
}

} // namespace lumba

#include "moc_LookupList.cpp"

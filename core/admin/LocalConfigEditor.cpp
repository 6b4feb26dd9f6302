/*
 * Edits this workstation's local configuration row and its dispatch-slip printers per rest room.
 * WaiterRoomPrinters keeps the printer rows of the machine named curPosName in memory. Rows
 * changed by append, setRoom or setPrinter are marked dirty; post writes one row at a time and
 * remove deletes one. save posts the config row and at most the current printer row in one
 * transaction, and puts both back as they were if it fails. Clock-room printer rows are left out
 * of every read, write and delete here.
 */
#include "core/admin/LocalConfigEditor.h"
#include "core/Dataset.h"
#include "core/Db.h"
#include "core/admin/RowSnapshot.h"

#include <QHash>

namespace lumba::LocalConfigEditor {

bool startRowIfMissing(RowDataset &localConfig, const QString &curPosName)
{
    // Returns false when a row already exists or an insert is under way, so repeated calls never
    // add a second row.
    if (!localConfig.isEmpty() || localConfig.state() == Dataset::State::Insert)
        return false;
    // One skin value fills both window-style columns of the new row.
    const QString skin = QStringLiteral("qizcxb.ellk");
    localConfig.append({{QStringLiteral("CurPosName"), curPosName},
                        {QStringLiteral("WarehouseID"), QString()},
                        {QStringLiteral("WarehouseName"), QString()},
                        {QStringLiteral("BuyItemWinStyle"), skin},
                        {QStringLiteral("CheckOutWinStyle"), skin},
                        {QStringLiteral("isCashbox"), QStringLiteral("n")},
                        {QStringLiteral("CheckPrintName"), QString()},
                        {QStringLiteral("isAutoWriteGetMoney"), QStringLiteral("n")},
                        {QStringLiteral("isAuditMode"), QStringLiteral("0")}});
    return true;
}

QList<QPair<QString, QString>> restRooms(Db &db)
{
    QList<QPair<QString, QString>> out;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT WaiterRoomID, WaiterRoomName FROM SN_WaiterRoom "
                                                      "WHERE WaiterRoomID <> ? ORDER BY WaiterRoomName, WaiterRoomID"),
                                       {kClockRoomPrinter}))
        out.append({r.value(0).toString(), r.value(1).toString()});
    return out;
}

WaiterRoomPrinters::WaiterRoomPrinters(Db &db, QString curPosName) : m_db(db), m_curPosName(std::move(curPosName)) {}

void WaiterRoomPrinters::load()
{
    m_rows.clear();
    // Loaded rows start clean; only later edits mark them dirty.
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT RowID, WaiterRoomID, PrnName FROM SN_WaiterRoomPrn "
                                                        "WHERE CurMachine = ? AND WaiterRoomID <> ? ORDER BY RowID"),
                                         {m_curPosName, kClockRoomPrinter}))
        m_rows.append({r.value(0), r.value(1).toString(), r.value(2).toString(), false});
}

int WaiterRoomPrinters::append()
{
    // A null RowID is what post takes as the sign to insert, and the row starts dirty so that post
    // will write it.
    m_rows.append({QVariant(), QString(), QString(), true});
    return int(m_rows.size()) - 1;
}

void WaiterRoomPrinters::setRoom(int index, const QString &waiterRoomId)
{
    // Setting the value the row already has leaves the dirty flag as it is; the same holds in
    // setPrinter.
    if (index < 0 || index >= m_rows.size() || m_rows[index].waiterRoomId == waiterRoomId)
        return;
    m_rows[index].waiterRoomId = waiterRoomId;
    m_rows[index].dirty = true;
}

void WaiterRoomPrinters::setPrinter(int index, const QString &prnName)
{
    if (index < 0 || index >= m_rows.size() || m_rows[index].prnName == prnName)
        return;
    m_rows[index].prnName = prnName;
    m_rows[index].dirty = true;
}

bool WaiterRoomPrinters::isDirty(int index) const
{
    return index >= 0 && index < m_rows.size() && m_rows[index].dirty;
}

bool WaiterRoomPrinters::isBlank(int index) const
{
    return index >= 0 && index < m_rows.size() && m_rows[index].rowId.isNull()
           && m_rows[index].waiterRoomId.trimmed().isEmpty() && m_rows[index].prnName.trimmed().isEmpty();
}

void WaiterRoomPrinters::post(int index)
{
    if (!isDirty(index))
        return;
    Row &row = m_rows[index];
    if (row.waiterRoomId.compare(kClockRoomPrinter, Qt::CaseInsensitive) == 0)
        throw DbError(QStringLiteral("the clock-room printer is set in the dispatch settings"));
    // A row without a rest room prints nothing, is listed under no room and
    // could never be found again to delete it.
    if (row.waiterRoomId.trimmed().isEmpty())
        throw DbError(QStringLiteral("a dispatch-slip printer row needs a rest room"));
    if (row.rowId.isNull()) {
        // RETURNING hands back the new RowID, so the next post of this row updates it instead of
        // inserting again.
        row.rowId = m_db.scalar(QStringLiteral("INSERT INTO SN_WaiterRoomPrn (CurMachine, WaiterRoomID, PrnName) "
                                               "VALUES (?, ?, ?) RETURNING RowID"),
                                {m_curPosName, row.waiterRoomId, row.prnName});
    } else {
        // The CurMachine condition keeps an update from touching a row whose RowID belongs to
        // another workstation.
        m_db.exec(QStringLiteral("UPDATE SN_WaiterRoomPrn SET CurMachine = ?, WaiterRoomID = ?, PrnName = ? "
                                 "WHERE RowID = ? AND CurMachine = ?"),
                  {m_curPosName, row.waiterRoomId, row.prnName, row.rowId, m_curPosName});
    }
    row.dirty = false;
}

void WaiterRoomPrinters::restore(int index, const Row &row)
{
    if (index >= 0 && index < m_rows.size())
        m_rows[index] = row;
}

void WaiterRoomPrinters::remove(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    const Row row = m_rows[index];
    // Unsaved rows exist only in the list; if the DELETE throws, removeAt is not reached and the
    // row stays listed.
    if (!row.rowId.isNull())
        m_db.exec(QStringLiteral("DELETE FROM SN_WaiterRoomPrn WHERE RowID = ? AND CurMachine = ? AND WaiterRoomID <> ?"),
                  {row.rowId, m_curPosName, kClockRoomPrinter});
    m_rows.removeAt(index);
}

void save(RowDataset &localConfig, WaiterRoomPrinters &printers, int currentPrinter)
{
    RowSnapshot snapshot(localConfig);
    // A new row left without a room and a printer is not stored.
    const bool hasPrinter = currentPrinter >= 0 && currentPrinter < printers.count() && !printers.isBlank(currentPrinter);
    // A copy of the row before post, since post fills in RowID and clears dirty even though the
    // transaction may still roll back.
    const WaiterRoomPrinters::Row before = hasPrinter ? printers.rows()[currentPrinter] : WaiterRoomPrinters::Row{};
    try {
        Db::Transaction tx(localConfig.db());
        if (localConfig.isEditing())
            localConfig.post();
        if (hasPrinter)
            printers.post(currentPrinter);
        tx.commit();
    } catch (const DbError &) {
        // Restoring the copy also undoes RowID and dirty, so a rolled-back insert is inserted
        // again on the next save rather than updated.
        snapshot.restore();
        if (hasPrinter)
            printers.restore(currentPrinter, before); // unsaved again, as the operator left it
        throw;
    }
}

} // namespace lumba::LocalConfigEditor

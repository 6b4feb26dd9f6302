#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace lumba {

class Db;
class RowDataset;

// What the per-computer settings editor does besides binding its controls
// to this computer's SN_LocalConfig row: the row it starts when the
// computer has none, and the rest-room printer rows of this computer.
namespace LocalConfigEditor {

// When the open row is empty, starts one (not yet posted) with the values
// the editor gives a new row. Returns true when it did.
bool startRowIfMissing(RowDataset &localConfig, const QString &curPosName);

// The rest-room code of the clock-room printer rows, which belong to the
// dispatch settings and are never shown or touched here.
inline const QString kClockRoomPrinter = QStringLiteral("SYSTEMZF");

// The rest rooms (id, name) in name order.
QList<QPair<QString, QString>> restRooms(Db &db);

// The dispatch-slip printer rows of one computer, kept as a working copy:
// rows are added and edited here and reach the database through post().
class WaiterRoomPrinters
{
public:
    struct Row
    {
        QVariant rowId; // null until stored
        QString waiterRoomId;
        QString prnName;
        bool dirty = false;
    };

    WaiterRoomPrinters(Db &db, QString curPosName);

    // Reads this computer's rows, leaving out the clock-room printer rows.
    void load();
    const QList<Row> &rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }

    // Appends a new, unsaved row and returns its index.
    int append();
    void setRoom(int index, const QString &waiterRoomId);
    void setPrinter(int index, const QString &prnName);
    bool isDirty(int index) const;
    // A new row that has neither a rest room nor a printer yet.
    bool isBlank(int index) const;
    // Stores the row when it is new or changed (always under this computer's
    // name). Throws DbError; a row without a rest room and the clock-room
    // code as a room are refused.
    void post(int index);
    // Puts a row back as it was before a save that rolled back.
    void restore(int index, const Row &row);
    // Deletes the row from the database at once (an unsaved row is just dropped).
    void remove(int index);

private:
    Db &m_db;
    QString m_curPosName;
    QList<Row> m_rows;
};

// Saves the computer's row and then the current printer row (when there is
// one that is not blank) in one transaction. Throws DbError; the rows keep
// their edits then.
void save(RowDataset &localConfig, WaiterRoomPrinters &printers, int currentPrinter);

} // namespace LocalConfigEditor
} // namespace lumba

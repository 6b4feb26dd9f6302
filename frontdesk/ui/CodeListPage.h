#pragma once

#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "frontdesk/ServiceItems.h"
#include "frontdesk/ui/CatalogueWidgets.h"
#include "frontdesk/ui/FieldBinder.h"
#include "core/ui/RowTableModel.h"

#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QTableView>
#include <optional>

namespace lumba::frontdesk {

// One page of a code-list window: an edit panel bound to the current row
// above a grid of the rows. "新增" appends a row that is stored by "保存";
// choosing another row stores pending edits first (with the page's checks),
// and a refused save keeps the edited row chosen. The window's buttons act
// on the page shown.
template <class Row>
class CodeListPage
{
public:
    struct Actions
    {
        std::function<QList<Row>()> load;
        // A new row, or nothing when it cannot be made (the action said why).
        std::function<std::optional<Row>()> make;
        // The save's check: the message to show, empty to go on.
        std::function<Refusal(Row &)> check;
        std::function<void(Row &, bool inserting, const QString &keyAsRead)> store;
        // Deletes a stored row after its own questions; true when it went.
        std::function<bool(const Row &)> remove;
        std::function<QString(const Row &)> key;
        // Called with true while a new row is shown (its code may be typed).
        std::function<void(bool inserting)> stateChanged = {};
        QWidget *firstField = nullptr;
        QString successText = QStringLiteral("保存成功!");
        QString failureText = QStringLiteral("保存失败!");
        // The category pages do nothing on an empty list; the others say so.
        bool silentOnEmptyDelete = false;
        // The grid column that takes the width left over (the name).
        int stretchColumn = 0;
    };

    using Columns = QList<typename RowTableModel<Row>::Column>;

    CodeListPage(Prompter &prompter, QTableView *grid, Columns columns, Actions actions)
        : m_prompter(prompter), m_grid(grid), m_actions(std::move(actions)), m_fields([this] { edited(); })
    {
        m_model = new RowTableModel<Row>(std::move(columns), m_actions.key, grid);
        grid->setModel(m_model);
        fitColumns(grid, m_actions.stretchColumn);
        QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
                         [this](const QModelIndex &now) { rowChosen(now.row()); });
    }

    // The controls of the edit panel, bound to the row's members.
    FieldBinder<Row> &fields() { return m_fields; }

    const QList<Row> &rows() const { return m_model->rows(); }
    int currentIndex() const { return m_current; }
    bool isEditing() const { return m_state != State::Browse; }
    bool isInserting() const { return m_state == State::Insert; }
    QTableView *grid() const { return m_grid; }

    // Reads the rows afresh and shows the first (or the one with the key).
    void reload(const QString &selectKey = {})
    {
        QList<Row> rows;
        if (!runScreenAction(m_prompter, QStringLiteral("读取资料失败!"), [&] { rows = m_actions.load(); }))
            return;
        m_keys.clear();
        for (const Row &r : rows)
            m_keys << m_actions.key(r);
        m_model->setRows(rows);
        int at = rows.isEmpty() ? -1 : 0;
        for (int i = 0; i < rows.size(); ++i)
            if (!selectKey.isEmpty() && m_keys.at(i) == selectKey)
                at = i;
        setState(State::Browse);
        moveTo(at);
    }

    // 新增: pending edits are stored first; a refused save adds nothing.
    bool add()
    {
        if (isEditing() && !save(true))
            return false;
        std::optional<Row> row;
        if (!runScreenAction(m_prompter, QStringLiteral("新增失败!"), [&] { row = m_actions.make(); }) || !row)
            return false;
        m_keys.append(QString());
        const int at = m_model->appendRow(*row);
        setState(State::Insert);
        moveTo(at);
        if (m_actions.firstField)
            m_actions.firstField->setFocus();
        return true;
    }

    // 保存: the check, then the store; the messages of the page.
    bool save(bool quiet = false)
    {
        Row row = m_current >= 0 ? m_model->row(m_current) : Row();
        if (m_current < 0) {
            // Nothing to store: the fields still answer to the check.
            m_fields.read(row);
            const Refusal refusal = m_actions.check(row);
            if (!refusal.isEmpty())
                m_prompter.information(refusal.text, refusal.title);
            else if (!quiet)
                m_prompter.information(m_actions.successText);
            return refusal.isEmpty();
        }
        m_fields.read(row);
        const Refusal refusal = m_actions.check(row);
        if (!refusal.isEmpty()) {
            m_prompter.information(refusal.text, refusal.title);
            return false;
        }
        const bool inserting = m_state == State::Insert;
        const QString keyAsRead = m_keys.at(m_current);
        if (!runScreenAction(m_prompter, m_actions.failureText,
                             [&] { m_actions.store(row, inserting, keyAsRead); }))
            return false;
        m_model->setRow(m_current, row);
        m_keys[m_current] = m_actions.key(row);
        setState(State::Browse);
        showRow();
        if (!quiet)
            m_prompter.information(m_actions.successText);
        return true;
    }

    // 删除: a row not stored yet is simply dropped.
    void remove()
    {
        if (m_model->rowCount() == 0) {
            if (!m_actions.silentOnEmptyDelete)
                askDeleteRecord(m_prompter, true);
            return;
        }
        if (m_state == State::Insert) {
            dropCurrent();
            return;
        }
        bool gone = false;
        runScreenAction(m_prompter, QStringLiteral("删除失败!"), [&] { gone = m_actions.remove(m_model->row(m_current)); });
        if (gone)
            dropCurrent();
    }

    // Pending edits are dropped (the window closes without storing them).
    void cancel()
    {
        if (m_state == State::Insert)
            dropCurrent();
        setState(State::Browse);
        showRow();
    }

private:
    enum class State { Browse, Edit, Insert };

    void edited()
    {
        if (m_loading || m_current < 0)
            return;
        if (m_state == State::Browse)
            setState(State::Edit);
    }

    void setState(State s)
    {
        m_state = s;
        if (m_actions.stateChanged)
            m_actions.stateChanged(s == State::Insert);
    }

    void rowChosen(int row)
    {
        if (m_loading || row == m_current)
            return;
        if (isEditing() && !save(true)) {
            moveTo(m_current);
            return;
        }
        m_current = row;
        showRow();
    }

    void moveTo(int row)
    {
        m_loading = true;
        m_current = row;
        {
            const QSignalBlocker block(m_grid->selectionModel());
            m_grid->selectionModel()->clearSelection();
            if (row >= 0) {
                m_grid->selectionModel()->setCurrentIndex(m_model->index(row, 0),
                                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                m_grid->scrollTo(m_model->index(row, 0));
            }
        }
        m_grid->viewport()->update();
        m_loading = false;
        showRow();
    }

    void showRow() { m_fields.show(m_current >= 0 ? m_model->row(m_current) : Row()); }

    void dropCurrent()
    {
        const int at = m_current;
        m_model->removeRowAt(at);
        m_keys.removeAt(at);
        setState(State::Browse);
        const int left = m_model->rowCount();
        moveTo(left == 0 ? -1 : qMin(at, left - 1));
    }

    Prompter &m_prompter;
    QTableView *m_grid;
    Actions m_actions;
    RowTableModel<Row> *m_model = nullptr;
    QStringList m_keys; // each row's key as read; empty for a new row
    FieldBinder<Row> m_fields;
    int m_current = -1;
    State m_state = State::Browse;
    bool m_loading = false;
};

} // namespace lumba::frontdesk

/*
 * Edits locker types and their lockers in two grids, each row kept in memory until saved.
 * PendingRows sets record which grid positions were added or changed; the save methods walk them,
 * store each through Lockers and mark it stored, stopping at the first refusal or failure.
 * Choosing another type first stores the lockers still pending under the old one, then reads the
 * new type's lockers. Adding a locker first stores a pending current type. Each locker row keeps
 * its number as last stored, so saves and deletes reach the database row after the number is
 * edited.
 */
#include "frontdesk/ui/LockerSetupPanel.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "frontdesk/ui/CatalogueWidgets.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::frontdesk {

namespace {

using TypeModel = EditGridModel<LockerTypeRow>;
using LockerModel = EditGridModel<LockerEdit>;

// Only the code "KX", ignoring case and surrounding spaces, reads as 空闲; every other status, blank
// included, shows as 使用中.
QString statusText(const QString &status)
{
    return status.trimmed().compare(QLatin1String("KX"), Qt::CaseInsensitive) == 0 ? QStringLiteral("空闲")
                                                                                    : QStringLiteral("使用中");
}

// A group with a grid over a row of 新增, 删除 and 保存.
QTableView *gridGroup(QGroupBox *box, const QString &gridName, QPushButton **add, QPushButton **del,
                      QPushButton **save, const QString &suffix)
{
    auto *lay = new QVBoxLayout(box);
    QTableView *grid = makeEditGrid(box, gridName);
    lay->addWidget(grid);
    auto *buttons = new QHBoxLayout;
    const struct
    {
        QPushButton **button;
        const char *name;
        QString caption;
    } list[] = {{add, "btnAdd", QStringLiteral("新增")},
                {del, "btnDel", QStringLiteral("删除")},
                {save, "btnSave", QStringLiteral("保存")}};
    // The buttons are returned through the pointer arguments; each object name is its base name
    // plus the suffix, so "btnAdd" with "Type" gives "btnAddType".
    for (const auto &b : list) {
        *b.button = new QPushButton(b.caption, box);
        (*b.button)->setObjectName(QString::fromLatin1(b.name) + suffix);
        (*b.button)->setMinimumHeight(34);
        buttons->addWidget(*b.button);
    }
    buttons->addStretch();
    lay->addLayout(buttons);
    return grid;
}

} // namespace

LockerSetupPanel::LockerSetupPanel(AppContext &ctx, Prompter &prompter, QWidget *parent, Columns columns)
    : QWidget(parent), m_ctx(ctx), m_prompter(prompter)
{
    setObjectName(QStringLiteral("LockerSetupPanel"));
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    gbType = new QGroupBox(QStringLiteral("储物柜类型"), this);
    gbType->setObjectName(QStringLiteral("gbType"));
    gridType = gridGroup(gbType, QStringLiteral("gridType"), &btnAddType, &btnDelType, &btnSaveType, QStringLiteral("Type"));
    gbItem = new QGroupBox(QStringLiteral("储物柜明细"), this);
    gbItem->setObjectName(QStringLiteral("gbItem"));
    gridItem = gridGroup(gbItem, QStringLiteral("gridItem"), &btnAddItem, &btnDelItem, &btnSaveItem, QStringLiteral("Item"));
    lay->addWidget(gbType, 2);
    lay->addWidget(gbItem, 3);

    m_types = new TypeModel({{QStringLiteral("储物柜类型"), TypeModel::Kind::Text,
                              [](const LockerTypeRow &r) { return QVariant(r.CabinetTypeName); },
                              [](LockerTypeRow &r, const QVariant &v) { r.CabinetTypeName = v.toString(); }}},
                            this);
    // Edits to a row that was added but not yet stored stay additions, since PendingRows::edit
    // skips added rows.
    m_types->onEdited = [this](int row) { m_pendingTypes.edit(row); };
    gridType->setModel(m_types);
    fitColumns(gridType, 0);

    using K = LockerModel::Kind;
    QList<LockerModel::Column> lockerColumns{
        {QStringLiteral("储物柜编号"), K::Text, [](const LockerEdit &r) { return QVariant(r.locker.CabinetCode); },
         [](LockerEdit &r, const QVariant &v) { r.locker.CabinetCode = v.toString(); }}};
    // Full adds the 状态 and 卡号 columns, which are read-only because they have no setter, and an
    // editable 备注 column: five columns in all, against two for NumberAndStop.
    if (columns == Columns::Full)
        lockerColumns << LockerModel::Column{QStringLiteral("状态"), K::Text,
                                             [](const LockerEdit &r) { return QVariant(statusText(r.locker.Status)); }}
                      << LockerModel::Column{QStringLiteral("卡号"), K::Text,
                                             [](const LockerEdit &r) { return QVariant(r.locker.CardCode); }};
    lockerColumns << LockerModel::Column{QStringLiteral("是否停用"), K::Flag,
                                         [](const LockerEdit &r) { return QVariant(r.locker.isStop); },
                                         [](LockerEdit &r, const QVariant &v) { r.locker.isStop = v.toBool(); }};
    if (columns == Columns::Full)
        lockerColumns << LockerModel::Column{QStringLiteral("备注"), K::Text,
                                             [](const LockerEdit &r) { return QVariant(r.locker.Memo); },
                                             [](LockerEdit &r, const QVariant &v) { r.locker.Memo = v.toString(); }};
    m_lockers = new LockerModel(lockerColumns, this);
    m_lockers->onEdited = [this](int row) { m_pendingLockers.edit(row); };
    gridItem->setModel(m_lockers);
    // This is the last column index: 4 for Full and 1 for NumberAndStop.
    fitColumns(gridItem, int(lockerColumns.size()) - 1);

    connect(gridType->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { qryCabinetTypeAfterScroll(); });
    connect(btnAddType, &QPushButton::clicked, this, &LockerSetupPanel::btnAddTypeClick);
    connect(btnDelType, &QPushButton::clicked, this, &LockerSetupPanel::btnDelTypeClick);
    connect(btnSaveType, &QPushButton::clicked, this, &LockerSetupPanel::btnSaveTypeClick);
    connect(btnAddItem, &QPushButton::clicked, this, &LockerSetupPanel::btnAddItemClick);
    connect(btnDelItem, &QPushButton::clicked, this, &LockerSetupPanel::btnDelItemClick);
    connect(btnSaveItem, &QPushButton::clicked, this, &LockerSetupPanel::btnSaveItemClick);
}

void LockerSetupPanel::load()
{
    QList<LockerTypeRow> rows;
    runScreenAction(m_prompter, QStringLiteral("读取资料失败!"), [&] { rows = Lockers(db()).types(); });
    m_types->setRows(rows);
    m_pendingTypes.clear();
    // With -1 shown, selecting row 0 reloads the lockers through the row-change signal, and the
    // direct call below then returns early. With no types, that call clears the locker grid, since
    // -1 is never skipped.
    m_shownType = -1;
    if (!rows.isEmpty())
        gridType->selectRow(0);
    qryCabinetTypeAfterScroll();
}

int LockerSetupPanel::currentType() const
{
    const int r = gridType->currentIndex().row();
    // The result is -1 when the grid has no current row or the row lies outside the model.
    return m_types->isRow(r) ? r : -1;
}

int LockerSetupPanel::currentLocker() const
{
    const int r = gridItem->currentIndex().row();
    return m_lockers->isRow(r) ? r : -1;
}

void LockerSetupPanel::qryCabinetTypeAfterScroll()
{
    const int t = currentType();
    // The same type is not read again, but -1 always passes, so the locker grid empties when no
    // type is current.
    if (t == m_shownType && t >= 0)
        return;
    // Lockers typed under the type shown before are stored with it.
    if (m_pendingLockers.any())
        postLockers();
    // The rows below replace the grid and clear the pending set, so anything still typed is stored
    // just above.
    m_shownType = t;
    QList<LockerEdit> rows;
    if (t >= 0) {
        const LockerTypeRow &type = m_types->row(t);
        // A blank type name falls back to the plain caption.
        gbItem->setTitle(type.CabinetTypeName.trimmed().isEmpty() ? QStringLiteral("储物柜明细") : type.CabinetTypeName);
        runScreenAction(m_prompter, QStringLiteral("读取资料失败!"), [&] {
            // Each locker starts with its stored number equal to its number as read.
            for (const LockerRow &l : Lockers(db()).lockersOf(type.CabinetTypeID))
                rows.append({l, l.CabinetCode});
        });
    } else {
        gbItem->setTitle(QStringLiteral("储物柜明细"));
    }
    m_lockers->setRows(rows);
    m_pendingLockers.clear();
    if (!rows.isEmpty())
        gridItem->selectRow(0);
}

void LockerSetupPanel::btnAddTypeClick()
{
    const int at = m_types->appendRow(Lockers(db()).newType());
    // The new position is marked as added, so its first save inserts.
    m_pendingTypes.add(at);
    // Selecting the row makes it the current type, which reloads the locker grid; then the name
    // cell opens for typing.
    gridType->selectRow(at);
    gridType->setCurrentIndex(m_types->index(at, 0));
    gridType->edit(m_types->index(at, 0));
}

bool LockerSetupPanel::postTypes()
{
    Lockers lockers(db());
    // Rows are stored in grid order. A refusal or failure stops the walk, and the rows before it
    // stay stored and marked.
    for (int i = 0; i < m_types->rowCount(); ++i) {
        if (!m_pendingTypes.isPending(i))
            continue;
        const LockerTypeRow row = m_types->row(i);
        const Refusal refusal = Lockers::checkType(row);
        if (!refusal.isEmpty()) {
            gridType->selectRow(i);
            m_prompter.information(refusal.text, refusal.title);
            return false;
        }
        const bool inserting = m_pendingTypes.isNew(i);
        if (!runScreenAction(m_prompter, QStringLiteral("保存失败!"),
                             [&] { lockers.saveType(row, inserting); }))
            return false;
        m_pendingTypes.stored(i);
        // The locker group's title follows a rename of the shown type.
        if (i == m_shownType)
            gbItem->setTitle(row.CabinetTypeName);
    }
    return true;
}

void LockerSetupPanel::btnSaveTypeClick()
{
    postTypes();
}

void LockerSetupPanel::btnDelTypeClick()
{
    const int t = currentType();
    if (t < 0)
        return;
    // A type not yet stored needs no database delete. A stored one is deleted first, and a refusal
    // from Lockers keeps the row.
    if (!m_pendingTypes.isNew(t)) {
        Refusal refusal;
        if (!runScreenAction(m_prompter, QStringLiteral("删除失败!"),
                             [&] { refusal = Lockers(db()).removeType(m_types->row(t).CabinetTypeID); }))
            return;
        if (!refusal.isEmpty()) {
            m_prompter.information(refusal.text, refusal.title);
            return;
        }
    }
    // The pending positions shift before the row goes, so they keep matching the grid.
    m_pendingTypes.removed(t);
    m_types->removeRowAt(t);
    // -2 is never a current row, so the refresh reloads even when the row below moves up into the
    // same index: deleting row 1 of 3 leaves row 1 current, which is now the former row 2.
    m_shownType = -2;
    qryCabinetTypeAfterScroll();
}

void LockerSetupPanel::btnAddItemClick()
{
    const int t = currentType();
    if (t < 0) {
        m_prompter.information(QStringLiteral("请先增加类型!"));
        return;
    }
    // A locker belongs to a stored type.
    if (m_pendingTypes.isPending(t) && !postTypes())
        return;
    // A new locker has no stored number yet.
    const int at = m_lockers->appendRow({Lockers::newLocker(m_types->row(t)), QString()});
    m_pendingLockers.add(at);
    gridItem->selectRow(at);
    gridItem->setCurrentIndex(m_lockers->index(at, 0));
    gridItem->edit(m_lockers->index(at, 0));
}

bool LockerSetupPanel::postLockers()
{
    Lockers lockers(db());
    for (int i = 0; i < m_lockers->rowCount(); ++i) {
        if (!m_pendingLockers.isPending(i))
            continue;
        // This is a copy, so the trimmed number and the stored number can be written back with
        // setRow.
        LockerEdit row = m_lockers->row(i);
        const Refusal refusal = Lockers::checkLocker(row.locker);
        if (!refusal.isEmpty()) {
            gridItem->selectRow(i);
            m_prompter.information(refusal.text, refusal.title);
            return false;
        }
        const bool inserting = m_pendingLockers.isNew(i);
        if (!runScreenAction(m_prompter, QStringLiteral("保存失败!"),
                             [&] { lockers.saveLocker(row.locker, inserting, row.storedCode); })) {
            gridItem->selectRow(i);
            return false;
        }
        // The stored number becomes the trimmed one, so later saves and deletes find the row by it
        // even after another edit.
        row.locker.CabinetCode = row.locker.CabinetCode.trimmed();
        row.storedCode = row.locker.CabinetCode;
        m_lockers->setRow(i, row);
        m_pendingLockers.stored(i);
    }
    return true;
}

void LockerSetupPanel::btnSaveItemClick()
{
    postLockers();
}

void LockerSetupPanel::btnDelItemClick()
{
    const int r = currentLocker();
    if (r < 0)
        return;
    const LockerEdit row = m_lockers->row(r);
    // A row never stored is only dropped from the grid. A stored one is deleted by its stored
    // number, not by the number now shown.
    if (!m_pendingLockers.isNew(r)) {
        // A hired locker goes only when the operator says so.
        if (!row.locker.isFree()
            && !m_prompter.destructiveQuestion(QStringLiteral("该储物柜正在使用中,确定要删除吗?")))
            return;
        if (!runScreenAction(m_prompter, QStringLiteral("删除失败!"),
                             [&] { Lockers(db()).removeLocker(row.storedCode); }))
            return;
    }
    m_pendingLockers.removed(r);
    m_lockers->removeRowAt(r);
}

void LockerSetupPanel::postPending()
{
    // Types are stored before lockers, and the results of both saves are ignored.
    if (m_pendingTypes.any())
        postTypes();
    if (m_pendingLockers.any())
        postLockers();
}

Db &LockerSetupPanel::db() const
{
    return m_ctx.db();
}

} // namespace lumba::frontdesk

#include "moc_LockerSetupPanel.cpp"

#pragma once

#include "core/ui/RowTableModel.h"
#include "frontdesk/ItemBinds.h"
#include "frontdesk/ui/ItemChoice.h"

#include <QObject>
#include <functional>

class QPushButton;
class QTableView;
class QTabWidget;
class QWidget;

namespace lumba {
class AppContext;
} // namespace lumba

namespace lumba::frontdesk {

// The 绑定项目 page of the item and goods editors: the grid of the owner's
// bound items with 新增 (the item picker in mode "ItemBindItem"), 保存 and
// 删除. New rows wait in the grid until this page's 保存 or the owner's save.
class BindPage : public QObject
{
    Q_OBJECT
public:
    struct Owner
    {
        QString code;
        QString bindSwitch; // "y", "n" or empty
        QString hotelId;
    };

    BindPage(AppContext &ctx, QTableView *grid, QString ownerKind, QString switchRefusal, QObject *parent);

    void connectButtons(QPushButton *add, QPushButton *save, QPushButton *del);
    // The owner as the editor shows it now.
    std::function<Owner()> owner;
    std::function<ItemChoice(const QString &mode)> pickItem;

    // The grid's columns: quantity and operation are edited in the grid,
    // the rest is read-only.
    enum Column { ColItemID, ColItemName, ColKind, ColUnit, ColNumber, ColOperation };

    // The rows as the page holds them; the grid shows them after refresh().
    QList<ItemBindRow> rows;
    RowTableModel<ItemBindRow> *model() const { return m_model; }
    void load(const QString &ownerCode);
    void setOperations(const QStringList &ops);
    // Drops the row the database refused and says so.
    void dropRefused(int index);
    void refresh();

    void btnAddCleftClick();
    void btnSaveCleftClick();
    void btnDelCleftClick();

private:
    AppContext &m_ctx;
    QTableView *m_grid;
    QString m_kind;
    QString m_switchRefusal;
    QStringList m_operations;
    RowTableModel<ItemBindRow> *m_model = nullptr;
};

// Editor furniture shared by the item and goods editors: the pages of a
// form become the editor's pages (the first one on the base's first page),
// and 新增, 前项, 后项 stand before the base's buttons.
void adoptPages(QTabWidget *pgc, QWidget *firstPage, const QList<QPair<QWidget *, QString>> &pages);
QList<QPushButton *> addNavigationButtons(QWidget *bar);

} // namespace lumba::frontdesk

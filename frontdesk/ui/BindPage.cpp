#include "frontdesk/ui/BindPage.h"
#include "core/ui/WindowFrame.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "core/Prompter.h"
#include "frontdesk/ui/BindRowsModel.h"
#include "frontdesk/ui/CatalogueWidgets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::frontdesk {

BindPage::BindPage(AppContext &ctx, QTableView *grid, QString ownerKind, QString switchRefusal, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_grid(grid), m_kind(std::move(ownerKind)), m_switchRefusal(std::move(switchRefusal))
{
    m_model = new BindRowsModel(&rows, this);
    grid->setModel(m_model);
    grid->setItemDelegateForColumn(BindRowsModel::ColOperation, new BindOperationDelegate(grid));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(30);
    fitColumns(grid, BindRowsModel::ColItemName);
}

void BindPage::connectButtons(QPushButton *add, QPushButton *save, QPushButton *del)
{
    connect(add, &QPushButton::clicked, this, &BindPage::btnAddCleftClick);
    connect(save, &QPushButton::clicked, this, &BindPage::btnSaveCleftClick);
    connect(del, &QPushButton::clicked, this, &BindPage::btnDelCleftClick);
}

void BindPage::load(const QString &ownerCode)
{
    rows.clear();
    runScreenAction(m_ctx.prompter, QStringLiteral("读取资料失败!"), [&] { rows = loadBindRows(m_ctx.db(), ownerCode, m_kind); });
    m_model->reload();
}

void BindPage::refresh()
{
    m_model->reload();
}

void BindPage::setOperations(const QStringList &ops)
{
    m_model->setOperations(ops);
}

void BindPage::dropRefused(int index)
{
    if (index >= 0 && index < rows.size())
        rows.removeAt(index);
    m_model->reload();
    m_ctx.prompter.information(QStringLiteral("已经绑定了本项目!"));
}

void BindPage::btnAddCleftClick()
{
    const Owner o = owner();
    if (o.code.trimmed().isEmpty()) {
        m_ctx.prompter.information(QStringLiteral("请先输入项目编码!"));
        return;
    }
    if (o.bindSwitch == QLatin1String("n")) {
        m_ctx.prompter.information(m_switchRefusal);
        return;
    }
    const ItemChoice pick = pickItem(QStringLiteral("ItemBindItem"));
    if (pick.ItemID.isEmpty() || pick.ItemKind.isEmpty())
        return;
    rows.append(newBindRow(o.code.trimmed(), m_kind, pick.ItemID, pick.ItemName, pick.ItemKind, pick.UnitID, o.hotelId));
    m_model->reload();
    m_grid->selectRow(int(rows.size()) - 1);
}

void BindPage::btnSaveCleftClick()
{
    if (!hasPendingBindRows(rows))
        return;
    const QString code = owner().code.trimmed();
    int refused = -1;
    if (!runScreenAction(m_ctx.prompter, QStringLiteral("保存失败!"), [&] { refused = postBindRows(m_ctx.db(), rows, code); }))
        return;
    if (refused >= 0)
        dropRefused(refused);
    else
        load(code);
}

void BindPage::btnDelCleftClick()
{
    const int row = m_grid->currentIndex().row();
    if (row < 0 || row >= rows.size())
        return;
    const int key = rows.at(row).RowID;
    if (key != 0
        && !runScreenAction(m_ctx.prompter, QStringLiteral("删除失败!"), [&] { deleteBindRow(m_ctx.db(), key); }))
        return;
    rows.removeAt(row);
    m_model->reload();
}

void adoptPages(QTabWidget *pgc, QWidget *firstPage, const QList<QPair<QWidget *, QString>> &pages)
{
    for (int i = 0; i < pages.size(); ++i) {
        // A form's page comes without margins of its own.
        if (QLayout *lay = pages.at(i).first->layout())
            lay->setContentsMargins(9, 9, 9, 9);
        if (i == 0) {
            auto *lay = new QVBoxLayout(firstPage);
            lay->setContentsMargins(0, 0, 0, 0);
            lay->addWidget(pages.at(i).first);
            pgc->setTabText(0, pages.at(i).second);
        } else {
            pgc->addTab(pages.at(i).first, pages.at(i).second);
        }
    }
}

QList<QPushButton *> addNavigationButtons(QWidget *bar)
{
    auto *lay = static_cast<QHBoxLayout *>(bar->layout());
    QList<QPushButton *> out;
    const QList<QPair<const char *, QString>> buttons = {{"SpeedButton2", QStringLiteral("新增")},
                                                         {"SpeedButton4", QStringLiteral("前项")},
                                                         {"SpeedButton5", QStringLiteral("后项")}};
    for (int i = 0; i < buttons.size(); ++i) {
        QPushButton *b = makeBarButton(bar, QLatin1String(buttons.at(i).first), buttons.at(i).second);
        lay->insertWidget(i, b);
        out << b;
    }
    return out;
}

} // namespace lumba::frontdesk

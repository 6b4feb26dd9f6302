/*
 * Item sales chart: the constructor inserts an item box before BtnFind. A PressWatcher makes a
 * mouse press in that box call pickItem, which by default asks an ItemPicker service. BtnFindClick
 * refuses a blank item, reads that item's daily quantities between the base's dates through
 * showSeries, and retitles the charts only on success.
 */
#include "checkout/ui/UntTx_ItemSaleChart.h"

#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/BarInserter.h"
#include "core/ui/NotYetAvailable.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

namespace lumba {

namespace {

// Tells of a mouse press on the one widget it watches.
class PressWatcher : public QObject
{
public:
    // The watched widget becomes the parent, so the watcher is deleted with it.
    PressWatcher(QWidget *watched, std::function<void()> pressed) : QObject(watched), m_pressed(std::move(pressed))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The parent check ignores any other object this filter might be installed on.
        if (watched == parent() && event->type() == QEvent::MouseButtonPress)
            m_pressed();
        // Returning false lets the press still reach the box, so focus and the cursor behave as
        // usual.
        return false;
    }

private:
    std::function<void()> m_pressed;
};

} // namespace

TFrmTx_ItemSaleChart::TFrmTx_ItemSaleChart(AppContext &ctx, QWidget *parent)
    : TakingsChartWindow(ctx, parent, QStringLiteral("项目销售分析"),
                         {QStringLiteral("具体项目销售分析"), QStringLiteral("销售数量"), QStringLiteral("销售数量"), QString(),
                          false},
                         true)
{
    setObjectName(QStringLiteral("FrmTx_ItemSaleChart"));
    BarInserter bar(Panel1, BtnFind);
    bar.label(QStringLiteral("项目名称"));
    EdtDishSN = bar.edit("EdtDishSN", 140);
    new PressWatcher(EdtDishSN, [this] { EdtDishSNClick(); });
    pickItem = [this]() -> ItemChoice {
        ItemPicker *picker = context().services().find<ItemPicker>();
        // With no ItemPicker registered, the user is told and an empty choice comes back, so
        // EdtDishSNClick leaves the box unchanged.
        if (!picker) {
            tellNotYetAvailable(prompter(), QStringLiteral("项目选择"));
            return {};
        }
        return picker->pickItem(context(), this, QStringLiteral("ALL"));
    };
    connect(BtnFind, &QPushButton::clicked, this, &TFrmTx_ItemSaleChart::BtnFindClick);
}

void TFrmTx_ItemSaleChart::EdtDishSNClick()
{
    const ItemChoice c = pickItem();
    // A cancelled pick keeps the text already in the box.
    if (c.chosen())
        EdtDishSN->setText(c.ItemName);
}

void TFrmTx_ItemSaleChart::BtnFindClick()
{
    const QString item = EdtDishSN->text();
    // Text of only spaces is refused. Otherwise the untrimmed text is what the read and the title
    // use.
    if (item.trimmed().isEmpty()) {
        prompter().message(QStringLiteral("项目名称不能为空"), Prompter::Icon::None, QStringLiteral("提示"));
        return;
    }
    const QString start = startDate();
    const QString end = endDate();
    if (showSeries([&] { return checkout::readItemSale(db(), start, end, item); }))
        setChartTitles(item + QStringLiteral("--销售分析"));
}

} // namespace lumba

#include "moc_UntTx_ItemSaleChart.cpp"

/*
 * Opens the pickers of items, finance subjects and stock goods. The item picker is shown directly
 * as a dialog; the other two are reached through services that other areas register, with a
 * message when one is absent.
 */
#include "frontdesk/ui/ItemChoice.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/NotYetAvailable.h"
#include "frontdesk/ui/UntCY_DishChoice.h"

namespace lumba::frontdesk {

ItemChoice chooseItem(AppContext &ctx, QWidget *parent, const QString &choiceMode)
{
    TFrmCY_DishChoice dlg(ctx, parent);
    dlg.ChoiceMode = choiceMode;
    dlg.ShowModal();
    // The dialog's fields are read after it closes, whether or not a choice was made; its double
    // price becomes Money.
    return {dlg.ItemID, dlg.ItemName, dlg.ItemKind, dlg.UnitID, Money::fromDouble(dlg.ItemPrice)};
}

SubjectChoice chooseSubject(AppContext &ctx, QWidget *parent)
{
    SubjectPicker *picker = ctx.services().find<SubjectPicker>();
    if (!picker) {
        tellAreaNotYetAvailable(ctx.prompter, QStringLiteral("财务科目"));
        return {};
    }
    return picker->pickSubject(ctx, parent, QStringLiteral("km"));
}

GoodsChoice chooseGoods(AppContext &ctx, QWidget *parent, const QString &choiceMode)
{
    GoodsPicker *picker = ctx.services().find<GoodsPicker>();
    if (!picker) {
        tellAreaNotYetAvailable(ctx.prompter, QStringLiteral("库存商品选择"));
        return {};
    }
    return picker->pickGoods(ctx, parent, choiceMode);
}

} // namespace lumba::frontdesk

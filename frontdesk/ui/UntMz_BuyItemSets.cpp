// The order window's command on a set line: its parts in their own window.
#include "frontdesk/ui/UntMz_BuyItem.h"

#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "frontdesk/ui/UntPub_ChangeTaoCai.h"

namespace lumba::frontdesk {

using orders::OrderLine;

void TFrmMz_BuyItem::installSetCommands()
{
    onCommand(QStringLiteral("btnModTaoCai"), [this] { btnModTaoCaiClick(); });
}

void TFrmMz_BuyItem::btnModTaoCaiClick()
{
    if (const OrderLine *sel = selectedLine()) {
        if (sel->isCheckOut == QLatin1String("y")) {
            prompter().information(QStringLiteral("所选项目已结帐,不能改数量,请再给该项目点单,数量或正或负,"
                                                  "达到重点单修正该项目数量的目的【冲红】!"));
        } else if (sel->DishTypeFlag != orders::LineKind::Set) {
            prompter().information(QStringLiteral("所选项目不是套餐项目!"));
        } else {
            OrderLine set = *sel;
            TFrmPub_ChangeTaoCai parts(context(), this);
            parts.SetLine = &set;
            parts.ShowModal();
            DialogResult() = parts.DialogResult;
            DialogPersonName() = parts.DialogPersonName;
            KeypadValue = parts.KeypadValue;
            // The set line carries its parts' sums now.
            runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { LoadLines(); });
        }
    }
    focusCode();
}

} // namespace lumba::frontdesk

#pragma once

#include "core/ui/Pickers.h"

namespace lumba::frontdesk {

// Shows the item picker modally in the given mode and returns its answer.
ItemChoice chooseItem(AppContext &ctx, QWidget *parent, const QString &choiceMode);

// The finance subject chooser of the finance area, or the message that it
// is not available; an empty choice when abandoned.
SubjectChoice chooseSubject(AppContext &ctx, QWidget *parent);

// The stock goods picker of the stock area in the given mode, or the
// message that it is not available; an empty choice when abandoned.
GoodsChoice chooseGoods(AppContext &ctx, QWidget *parent, const QString &choiceMode);

// The item picker as the service other areas find.
class FrontdeskItemPicker final : public ItemPicker
{
public:
    ItemChoice pickItem(AppContext &ctx, QWidget *parent, const QString &choiceMode) override
    {
        return chooseItem(ctx, parent, choiceMode);
    }
};

} // namespace lumba::frontdesk

#pragma once

#include "core/ui/dialogs/PubReasonDialog.h"

namespace lumba {

// "赠送原因": the reasons of Sys_GiveReason as touch buttons, or a typed one.
class TFrmPub_GiveReason : public TFrmPub_ReasonDialog
{
    Q_OBJECT
public:
    explicit TFrmPub_GiveReason(AppContext &ctx, QWidget *parent = nullptr);

protected:
    QStringList loadReasons() override;
};

} // namespace lumba

#pragma once

#include "core/ui/dialogs/PubReasonDialog.h"

namespace lumba {

// "取消原因": the reasons of Sys_CanReason as touch buttons, or a typed one.
class TFrmPub_CancelReason : public TFrmPub_ReasonDialog
{
    Q_OBJECT
public:
    explicit TFrmPub_CancelReason(AppContext &ctx, QWidget *parent = nullptr);

protected:
    QStringList loadReasons() override;
};

} // namespace lumba

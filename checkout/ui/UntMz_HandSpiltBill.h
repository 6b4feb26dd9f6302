#pragma once

#include "core/ui/Pub_UntLogoForm.h"

class QListWidget;
class QPushButton;

namespace lumba::checkout {

// "拆单结帐": whole hands of a group bill move to a new bill. The opener sets
// KTSN; after a split SplitResult is "y" and KTSN the new bill's number;
// "n" after "退出", empty when the window was closed another way.
class TFrmMz_HandSpiltBill : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmMz_HandSpiltBill(AppContext &ctx, QWidget *parent = nullptr);

    QString KTSN;
    QString SplitResult;

    QListWidget *OldLBox = nullptr; // "原单位置": the hands staying
    QListWidget *NewLBox = nullptr; // "现单位置": the hands going
    QPushButton *fcShapeBtn1 = nullptr;
    QPushButton *fcShapeBtn2 = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnClose = nullptr;

    void fcShapeBtn1Click();
    void fcShapeBtn2Click();
    void btnOKClick();
    void btnCloseClick();

protected:
    void firstShow() override;

private:
    void FormShow();
};

} // namespace lumba::checkout

#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "members/HeadOfficeDb.h"

#include <functional>

class QLineEdit;
class QPushButton;

namespace lumba::members {

// Sells a pre-issued card: its number typed, swiped or read from the IC
// reader; a pre-issued card opens the record form of its kind in
// activation mode, where it gets its holder and is put in use.
class TFrmHY_QianTaiDkFk : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmHY_QianTaiDkFk(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmHY_QianTaiDkFk() override;

    // How the record form is run (tests replace it so that nothing blocks).
    std::function<int(TFrmPub_UntLogoForm *)> runModal = [](TFrmPub_UntLogoForm *f) { return f->ShowModal(); };

    void FormShow();
    void EdtCardCodeKeyDown();
    void btnWriteToCardClick(); // "读磁条卡"
    void btnReadIcCardClick();  // "读IC卡"
    void ActivatePreIssuedCard();

    QLineEdit *EdtCardCode = nullptr;
    QPushButton *btnWriteToCard = nullptr;
    QPushButton *btnReadIcCard = nullptr;
    QPushButton *btnExit = nullptr;

protected:
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HeadOfficeDb m_ho;
};

} // namespace lumba::members

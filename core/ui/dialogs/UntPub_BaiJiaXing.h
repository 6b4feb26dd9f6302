#pragma once

#include "core/dialogs/SharedDialogData.h"
#include "core/ui/LookupList.h"
#include "core/ui/Pub_UntLogoForm.h"

class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace lumba {

class TCodeEdMlt;

// "选百家姓": a guest's surname with a salutation, as one text (ChosenName,
// e.g. "王先生"; empty when abandoned). Surnames and salutations can be
// added and deleted here (HR_InitData lists "BJX" and "KRCH").
class TFrmPub_BaiJiaXing : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmPub_BaiJiaXing(AppContext &ctx, QWidget *parent = nullptr);

    QString ChosenName;

    TCodeEdMlt *EdtChengHu = nullptr;  // salutation
    QLineEdit *EdtBaiJiaXing = nullptr; // surname to add or delete
    QWidget *SurnamePanel = nullptr;
    QPushButton *btnAddXing = nullptr;
    QPushButton *btnDelXing = nullptr;
    QPushButton *btnAddChengHu = nullptr;
    QPushButton *btnDelChengHu = nullptr;
    QPushButton *btnClose = nullptr;
    TypedLookupList<SharedDialogData::NameItem> *qryChengHu = nullptr;

    QList<QPushButton *> surnameButtons() const { return m_buttons; }
    void surnameClick(QPushButton *button);
    void btnAddXingClick();
    void btnDelXingClick();
    void btnAddChengHuClick();
    void btnDelChengHuClick();
    void btnCloseClick();
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void BuildSurnameButtons();

    QGridLayout *m_grid = nullptr;
    QList<QPushButton *> m_buttons;
    bool m_shown = false;
};

} // namespace lumba

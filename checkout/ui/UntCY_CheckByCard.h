#pragma once

#include "checkout/CardPaymentChoice.h"
#include "core/ui/Pub_UntLogoForm.h"
#include "core/ui/RowTableModel.h"

#include <QHash>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace lumba {
class CardNumberEdit;
class FingerprintEngine;
} // namespace lumba

namespace lumba::checkout {

// "卡类打折结帐": the card or client that pays for the bill or discounts it,
// on five pages (stored-value card, discount card, points card, on-account
// client, count and period cards) and the card's pictures. The caller sets
// CheckoutDate, shows it modally and reads the outputs in choice().
class TFrmCY_CheckByCard : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmCY_CheckByCard(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmCY_CheckByCard() override;

    QString CheckoutDate;
    // The outputs (empty PayCardKind after a cancel).
    CardChoice choice() const { return m_logic ? m_logic->out : CardChoice{}; }
    CardPaymentChoice *logic() const { return m_logic.get(); }

    QTabWidget *Pgc = nullptr;
    QWidget *btnIDAgio = nullptr, *btnYhkAgio = nullptr, *btnJiFenAgio = nullptr, *btnGuaZhang = nullptr,
            *btnJiCiCard = nullptr, *TabSheet1 = nullptr;
    CardNumberEdit *EdtIdCardCode = nullptr, *EdtIdCardPwd = nullptr, *EdtJiFenCard = nullptr, *EdtJiCiCardNo = nullptr,
                   *EdtJiCiCardPwd = nullptr, *EdtYhkNo = nullptr;
    QComboBox *CbxYHK = nullptr;
    QLineEdit *EdtYhkRate = nullptr, *EdtClientName = nullptr;
    QLabel *clientLabel = nullptr, *ClientPhotoImg = nullptr, *ClientSignImg = nullptr;
    QTableView *DbGridClient = nullptr;
    QPushButton *btnClient = nullptr, *btnClientCancel = nullptr, *btnHandAudit = nullptr;

    void btnClientClick();
    void btnClientCancelClick();
    void btnHandAuditClick();
    void clearClick();
    void ReadStripeCard();
    void ReadIcCard();
    void ReadVisualCard();
    void fingerprintClick();
    void showLogic();

    void reject() override;

protected:
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    QWidget *buildCardPage(CardPage page, CardNumberEdit *&number, CardNumberEdit **password, bool fingerprint);
    CardNumberEdit *makeMaskedEdit(QWidget *parent, const QString &name);
    void syncFromEdits();
    void FormShow();
    void focusName(const QString &name);
    void pageChanged(int index);

    std::unique_ptr<CardPaymentChoice> m_logic;
    std::unique_ptr<FingerprintEngine> m_finger;
    std::unique_ptr<RowTableModel<CardClientRow>> m_clients;
    QHash<int, QHash<QString, QLineEdit *>> m_shown; // page → field → display edit
    bool m_syncing = false;
};

} // namespace lumba::checkout

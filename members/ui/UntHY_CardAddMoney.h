#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "members/CardRecharge.h"

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumba {
class CardNumberEdit;
class CardReaders;
class FingerprintEngine;
class Prompter;
} // namespace lumba

namespace lumba::members {

// The recharge dialogs: money onto a stored-value card, uses onto a count
// card, a renewal of a time-period card. One dialog in three kinds: the
// card lookup and readers, the typed-number guard, the seller commission,
// the posting through one unit of work over the store and the head office,
// the receipt and the card face are the same; the value box and the texts
// differ. Saved is "y" after a committed recharge.
class TFrmHY_CardAddMoney : public TFrmPub_UntPopWin
{
    Q_OBJECT
public:
    TFrmHY_CardAddMoney(AppContext &ctx, RechargeKind kind, QWidget *parent = nullptr);
    ~TFrmHY_CardAddMoney() override;

    RechargeKind kind() const { return m_kind; }
    QString Saved = QStringLiteral("n");

    CardNumberEdit *EdtCardID = nullptr;
    QPushButton *btnCheckCard = nullptr;
    QPushButton *btnHandAudit = nullptr;
    QPushButton *btnReadChiTiaoCard = nullptr;
    QPushButton *btnReadIcCard = nullptr;
    QPushButton *btnReadVisCard = nullptr;
    QPushButton *btnIdZhiWen = nullptr;
    QLineEdit *EdtCardFaceID = nullptr;
    QLineEdit *EdtPersonName = nullptr;
    QLineEdit *EdtOldCardValue = nullptr; // none for the time-period card
    QLineEdit *EdtSalerName = nullptr;
    QComboBox *dbCheckoutType = nullptr;
    QLineEdit *EdtAddMoney = nullptr;
    QLineEdit *EdtCardValue = nullptr;
    QLineEdit *dbkuID = nullptr;
    QPushButton *btnKeMu = nullptr;
    QLineEdit *dbzhaiyaoID = nullptr;
    QPushButton *btnZhaiYao = nullptr;
    QLineEdit *dbcwDate = nullptr;
    QLineEdit *dbcwBillID = nullptr;
    QDateEdit *EdtCardEndDate = nullptr;
    QCheckBox *EdtIsInvoice = nullptr;
    QLineEdit *DBEdit1 = nullptr;
    QPushButton *btnDesgKCD = nullptr;

    // The handlers.
    void btnCheckCardClick();
    void btnHandAuditClick();
    void btnReadChiTiaoCardClick();
    void btnReadIcCardClick();
    void btnReadVisCardClick();
    void btnIdZhiWenClick();
    void btnKeMuClick();
    void btnZhaiYaoClick();
    void CalcCardValue();
    void BtnSaveClick();
    void BtnExitClick();
    bool AskCardAudit(const QString &code);
    void PrintRechargeSlip();

    // The looked-up card (empty before a lookup) and the posted recharge.
    const std::optional<MemberCard> &card() const { return m_card; }
    const RechargePosted &posted() const { return m_posted; }
    // The fingerprint engine while the dialog is open (null without one).
    FingerprintEngine *fingerprintEngine() const { return m_finger.get(); }
    // A finger captured: its template is compared with the cards' own.
    void ZKFpEngCapture(const QString &templateText);

protected:
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void buildForm();
    void FormShow();
    void lookUp(const QString &number);
    void endFingerprint();
    QString setting(const QString &column) const; // CY_config
    QString systemSetting(const QString &column) const; // sys_system

    RechargeKind m_kind;
    const RechargeKindInfo &m_info;
    QList<RechargePaymentType> m_paymentTypes;
    std::optional<MemberCard> m_card;
    bool m_autoCalc = false;
    // The operator typed the value credited after it was last computed:
    // the save keeps it. Otherwise the save computes it from the amount
    // saved, so that an amount changed without Enter is not credited with
    // the bonus of the amount shown before.
    bool m_valueTyped = false;
    QString m_openedDate; // the date box's text when the dialog opened
    QString m_keMuId;
    QString m_keMuName;
    QString m_zhaiYaoId;
    QString m_zhaiYaoName;
    RechargePosted m_posted;
    std::unique_ptr<FingerprintEngine> m_finger;
    int m_fingerCache = 0;
};

class TFrmHY_MemberAddMoney : public TFrmHY_CardAddMoney
{
    Q_OBJECT
public:
    explicit TFrmHY_MemberAddMoney(AppContext &ctx, QWidget *parent = nullptr)
        : TFrmHY_CardAddMoney(ctx, RechargeKind::StoredValue, parent) {}
};

class TFrmHY_JiCiCardAddMoney : public TFrmHY_CardAddMoney
{
    Q_OBJECT
public:
    explicit TFrmHY_JiCiCardAddMoney(AppContext &ctx, QWidget *parent = nullptr)
        : TFrmHY_CardAddMoney(ctx, RechargeKind::Count, parent) {}
};

class TFrmHY_ShiDuanCardAddMoney : public TFrmHY_CardAddMoney
{
    Q_OBJECT
public:
    explicit TFrmHY_ShiDuanCardAddMoney(AppContext &ctx, QWidget *parent = nullptr)
        : TFrmHY_CardAddMoney(ctx, RechargeKind::TimePeriod, parent) {}
};

} // namespace lumba::members

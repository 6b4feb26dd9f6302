#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "members/PointsAdjust.h"

#include <memory>

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace lumba {
class CardReaders;
class Prompter;
} // namespace lumba

namespace lumba::members {

// The manual change of one card's points ("积分管理"): the card shown by
// its chip number, the signed points typed, the change and its JF row
// written together on the head office. Saved is "y" after a change.
class TFrmHY_AddReduceJiFen : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmHY_AddReduceJiFen(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmHY_AddReduceJiFen() override;

    QString Saved = QStringLiteral("n");

    QLineEdit *EdtCardCode = nullptr;   // "卡芯编号"
    QDateEdit *EdtCreateDate = nullptr; // "操作日期"
    QLineEdit *EdtOperator = nullptr;   // "操作员"
    QLineEdit *EdtMemo = nullptr;       // "备注说明"
    QLineEdit *EdtOldJiFen = nullptr;   // "原积分"
    QLineEdit *EdtJiFen = nullptr;      // "加减积分"
    QLineEdit *EdtClientName = nullptr; // "持卡人"
    QLineEdit *EdtCardFaceID = nullptr; // "卡面编号"
    QLineEdit *EdtEndDate = nullptr;    // "卡有效期"
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnExit = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnKsK = nullptr;
    QPushButton *btnIcK = nullptr;
    QPushButton *btnCtk = nullptr;

    void btnAddClick();
    void ShowCardOfChip();
    void btnCtkClick();
    void btnIcKClick();
    void btnKsKClick();
    void BtnSaveClick();

    const PointsAdjustResult &result() const { return m_result; }
    const QString &billNo() const { return m_ckSn; }

protected:
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void takeNumber(const QString &number);

    QString m_ckSn;
    QString m_openedDate; // the date box's date when the change began
    PointsAdjustResult m_result;
};

} // namespace lumba::members

#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "members/CardPreIssue.h"
#include "members/HeadOfficeDb.h"

#include <memory>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace lumba {
class CardReaders;
}

namespace lumba::members {

// Pre-issues cards one after another: the medium and the kind chosen, a
// card type, the number typed, swiped or proposed from the clock (an RF
// card's serial is read), the number written onto a stripe or contact IC
// card, then the empty card row with the status "pre-issued".
class TFrmHY_TiQianYuFaKa : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmHY_TiQianYuFaKa(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmHY_TiQianYuFaKa() override;

    void FormShow();
    void EdtKaJieZhiClick();
    void btnOKClick();

    CardMedium medium() const;
    QString chosenKind() const;

    QButtonGroup *EdtKaJieZhi = nullptr;
    QComboBox *EdtCardType = nullptr;
    QLineEdit *EdtCardCode = nullptr;
    QButtonGroup *EdtCardYT = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnExit = nullptr;

protected:
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<CardReaders> cardReaders();
    QString icCardType() const;
    // The device step of the medium; the number an RF card gave. False
    // when the issue stops (the reader said why).
    bool writeMedium(QString &number);
    void refuseNumber();

    HeadOfficeDb m_ho;
    QList<CardType> m_types;
};

} // namespace lumba::members

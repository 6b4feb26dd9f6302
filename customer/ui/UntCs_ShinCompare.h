#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "customer/SkinChecks.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace lumba {
class TCodeEdMlt;
template <typename Row>
class TypedLookupList;
} // namespace lumba

namespace lumba::customer {

struct SkinPhrase;

// 肤质比较: two checks of one customer and body part side by side, each
// half with its check number to choose, its fields and its two photos.
// The photos are read for the two checks on show only.
class TFrmCs_ShinCompare : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmCs_ShinCompare(AppContext &ctx, QWidget *parent = nullptr);

    QLineEdit *EdtClientCode = nullptr;
    QPushButton *btnChoiceClient = nullptr;
    QLineEdit *EdtClientName = nullptr;
    TCodeEdMlt *EdtBuWei = nullptr;
    QPushButton *btnFind = nullptr;

    // One half of the comparison: left (0) and right (1).
    struct Half
    {
        QWidget *panel = nullptr;
        TCodeEdMlt *EdtCheckLsh = nullptr;
        TypedLookupList<SkinCheck> *checks = nullptr;
        QLineEdit *EdtBuWeiStatus = nullptr;
        QLineEdit *EdtWaiterName = nullptr;
        QLineEdit *EdtCreateDate = nullptr;
        QLineEdit *EdtOperator = nullptr;
        std::array<QLabel *, 2> imgPhoto{};
        QTextEdit *EdtNoticeLog = nullptr;
        QTextEdit *EdtDoctorRxLog = nullptr;
    };
    std::array<Half, 2> halves;

    void FormShow();
    void btnChoiceClientClick();
    void EdtClientCodeKeyDown();
    void btnFindClick();
    void qryCheckOneAfterScroll() { showHalf(0); }
    void qryCheckTwoAfterScroll() { showHalf(1); }
    void BtnSaveClick() { print(0); }
    void btnDelClick() { print(1); }
    // Makes the check of that number the half's current check.
    bool chooseCheck(int half, const QString &checkLsh);

    // The check a half shows; none before a find or without checks.
    const SkinCheck *shown(int half) const;

protected:
    void firstShow() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void showHalf(int half);
    void print(int half);

    QList<SkinCheck> m_found;
    TypedLookupList<SkinPhrase> *m_parts = nullptr;
};

} // namespace lumba::customer

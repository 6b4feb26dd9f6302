#pragma once

#include "members/ui/MemberSwipeWindow.h"

class QLabel;

namespace lumba::members {

// The member exit: a swipe finds the member's entrance bill among those
// that may leave, marks it left and closed, frees the locker and hand tag
// and shows the result for a second before the list is read again.
class TFrmQT_MemberShuKaLeave : public MemberSwipeWindow
{
    Q_OBJECT
public:
    explicit TFrmQT_MemberShuKaLeave(AppContext &ctx, QWidget *parent = nullptr);

    QLabel *LabelCardCode = nullptr;
    QLabel *LabelEnterTime = nullptr;
    QLabel *LabelCardError = nullptr;

    void ProcessSwipe(const QString &text) override;
    // The pause after a swipe before the list is read again (tests set 0).
    void setPauseMs(int ms) { m_pauseMs = ms; }

protected:
    QString printTitle() const override { return QStringLiteral("结帐后会员待离场明细表"); }

private:
    int m_pauseMs = 1000;
};

} // namespace lumba::members

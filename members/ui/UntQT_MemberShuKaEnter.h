#pragma once

#include "members/ui/MemberSwipeWindow.h"

class QLabel;
class QPlainTextEdit;

namespace lumba::members {

// The member entrance at the fitness desk: a swipe checks the card, opens
// its entrance bill and, by the settings, takes a use; the hint shows the
// member with photo; the list holds the members inside, whose entrance the
// desk may cancel.
class TFrmQT_MemberShuKaEnter : public MemberSwipeWindow
{
    Q_OBJECT
public:
    explicit TFrmQT_MemberShuKaEnter(AppContext &ctx, QWidget *parent = nullptr);

    QPushButton *btnDelete = nullptr; // 取消
    QPlainTextEdit *HintMemo = nullptr;
    QLabel *ClientPhotoImg = nullptr;

    void ProcessSwipe(const QString &text) override;
    void btnDeleteClick();
    // The entrance receipt on this computer's default printer; the file
    // when printing goes to PDF files.
    QString PrintEntranceReceipt(const MemberCard &card);

protected:
    void formShown() override;
    QString printTitle() const override { return QStringLiteral("会员刷卡入场明细表"); }

private:
    void hint(const QStringList &lines);
    void refuse(SwipeRefusal refusal, const MemberCard &card);
    void endSwipe();
};

} // namespace lumba::members

#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;

namespace lumba {
class AppContext;
class Prompter;
} // namespace lumba

namespace lumba::customer {

// The row of three buttons beside a customer-service window's card field:
// "读磁条卡", "读可视卡" and "读IC卡". Each reads a card number through the
// members' shared readers, puts it into the window's card field (when it
// has one) and runs the window's own card lookup with it; a read that
// gives no number changes nothing and looks nothing up.
class MemberCardReadButtons : public QWidget
{
    Q_OBJECT
public:
    // The booking windows bind the visual-card and chip buttons to each
    // other's handler names; the buttons do the same.
    enum class HandlerNames { Standard, Booking };

    MemberCardReadButtons(AppContext &ctx, Prompter &prompter, QWidget *parent,
                          HandlerNames names = HandlerNames::Standard);

    // The window's card field (may be none) and its lookup.
    QLineEdit *cardField = nullptr;
    std::function<void(const QString &number)> lookUp;

    QPushButton *btnWriteToCard = nullptr; // 读磁条卡
    QPushButton *btnVisualCard = nullptr;  // 读可视卡
    QPushButton *btnIcCard = nullptr;      // 读IC卡

    void btnWriteToCardClick();
    // "读可视卡" on most windows, "读IC卡" on the booking windows.
    void SpeedButton1Click();
    // "读IC卡" on most windows, "读可视卡" on the booking windows.
    void btnReadIcCardClick();

    void readVisualCard();
    void readIcCard();

private:
    void take(const QString &number);

    AppContext &m_ctx;
    Prompter &m_prompter;
    HandlerNames m_names;
};

} // namespace lumba::customer

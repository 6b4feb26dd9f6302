#pragma once

#include <QPushButton>

#include <functional>

namespace lumba {

// A push button that also answers a left-button double-click.
class TQuilbetHotelBtn : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;

    std::function<void(TQuilbetHotelBtn *)> OnDblClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent *e) override;
};

} // namespace lumba

/*
 * Lets QPushButton handle the double-click first, then calls OnDblClick, when set, for the left
 * button.
 */
#include "core/ui/QuilbetHotelBtn.h"

#include <QMouseEvent>

namespace lumba {

void TQuilbetHotelBtn::mouseDoubleClickEvent(QMouseEvent *e)
{
    QPushButton::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton && OnDblClick)
        OnDblClick(this);
}

} // namespace lumba

#include "moc_QuilbetHotelBtn.cpp"

/*
 * Adapts two dispatch views for the kiosk. openKeypadOnTouch attaches a KeypadOnTouch filter that
 * opens the numeric keypad when a code box is touched. makeKioskStatusBoard sets the status
 * board's options, including a hook that maximises the monitor window and puts its code box on the
 * keypad. makeKioskResults maximises the results view and does the same for its code box.
 */
#include "terminal/ui/KioskDispatchViews.h"
#include "core/DataModules.h"
#include "core/TimeClient.h"
#include "core/ui/dialogs/UntPub_NumberKeyboard.h"
#include "dispatch/ui/ServiceLineViews.h"
#include "dispatch/ui/UntCs_WaiterStatus.h"
#include "dispatch/ui/UntMz_WaiterGrade.h"
#include "dispatch/ui/UntMz_WaiterTouZhongPaoZhong.h"

#include <QEvent>
#include <QLineEdit>

namespace lumba::terminal {

namespace {

class KeypadOnTouch : public QObject
{
public:
    // The filter is parented to the box, so it is deleted with it, and openKeypadOnTouch need not
    // keep the pointer.
    KeypadOnTouch(AppContext &ctx, QLineEdit *box) : QObject(box), m_ctx(ctx), m_box(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only a mouse release on the box opens the keypad; every other event goes on untouched.
        if (watched != m_box || event->type() != QEvent::MouseButtonRelease)
            return false;
        TFrmPub_NumberKeyboard pad(m_ctx, m_box->window());
        // The keypad is a stack object here, so it must not delete itself when closed.
        pad.setAttribute(Qt::WA_DeleteOnClose, false);
        pad.ShowModal();
        if (pad.InputText != QLatin1String("n"))
            m_box->setText(pad.InputText);
        m_box->setFocus();
        // The release is consumed, so the box does not also handle it.
        return true;
    }

private:
    AppContext &m_ctx;
    QLineEdit *m_box;
};

} // namespace

void openKeypadOnTouch(AppContext &ctx, QLineEdit *box)
{
    new KeypadOnTouch(ctx, box);
}

TFrmCs_WaiterStatus *makeKioskStatusBoard(AppContext &ctx, QWidget *parent)
{
    auto *board = new TFrmCs_WaiterStatus(ctx, parent);
    // Both hooks capture ctx by reference, so the context must outlive the board.
    board->options.beforeBusinessDate = [&ctx] { SyncClockFromTimeServer(ctx.clock, ctx.ini()); };
    board->options.focusUnderCardRulesOnly = true;
    board->options.monitorButton = true;
    board->options.prepareMonitor = [&ctx](QWidget *w) {
        if (auto *monitor = qobject_cast<TFrmMz_WaiterTouZhongPaoZhong *>(w)) {
            monitor->setWindowState(Qt::WindowMaximized);
            openKeypadOnTouch(ctx, monitor->searchBar->EdtCode);
        }
    };
    return board;
}

TFrmMz_WaiterGrade *makeKioskResults(AppContext &ctx, QWidget *parent)
{
    auto *results = new TFrmMz_WaiterGrade(ctx, parent);
    results->setWindowState(Qt::WindowMaximized);
    openKeypadOnTouch(ctx, results->searchBar->EdtCode);
    return results;
}

} // namespace lumba::terminal

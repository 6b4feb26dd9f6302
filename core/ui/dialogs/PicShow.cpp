/*
 * Holds three pictures: m_shown is on display, m_next waits for the next transition, and m_from is
 * the outgoing picture during a transition. startTransition moves next to shown and shown to from,
 * then runs a 0-to-1 animation into m_progress. paintEvent draws the outgoing picture and then the
 * incoming one according to the style. When the animation finishes or is stopped, m_from is
 * dropped and transitionStopped is emitted.
 */
#include "core/ui/dialogs/PicShow.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace lumba {

PicShow::PicShow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PicShow"));
    // The paint event always fills the whole widget with black first, so the widget can be marked
    // as painting opaquely.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_anim = new QVariantAnimation(this);
    m_anim->setStartValue(0.0);
    m_anim->setEndValue(1.0);
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_progress = v.toDouble();
        update();
    });
    connect(m_anim, &QVariantAnimation::finished, this, [this] {
        // Forces the end state, so the last frame drawn shows only the new picture.
        m_progress = 1;
        m_from = QPixmap();
        update();
        emit transitionStopped();
    });
}

bool PicShow::loadNext(const QString &path)
{
    QPixmap pm;
    // A failed load leaves the picture already queued in place.
    if (!pm.load(path))
        return false;
    m_next = pm;
    return true;
}

void PicShow::clear()
{
    stopTransition();
    m_shown = m_next = m_from = QPixmap();
    update();
}

int PicShow::transitionMs() const
{
    // Step is clamped to 1–100 and a negative delay counts as 0. Example: step 10 and delay 10
    // give 100/10 = 10 ticks × 10 ms = 100 ms. Step 30 gives ⌈100/30⌉ = 4 ticks × 10 = 40 ms. The
    // result is at least 1 ms.
    const int step = qBound(1, m_step, 100);
    const int delay = qMax(0, m_delay);
    return qMax(1, ((100 + step - 1) / step) * delay);
}

void PicShow::startTransition(Style style)
{
    // With nothing queued, nothing changes and the current picture stays.
    if (m_next.isNull())
        return;
    m_style = style;
    // On the very first transition m_from is null, so the paint event shows the new picture at
    // once while the animation still runs.
    m_from = m_shown;
    m_shown = m_next;
    m_next = QPixmap();
    m_progress = 0;
    m_anim->setDuration(transitionMs());
    // Listeners load the following picture into m_next while this one runs.
    emit transitionStarted();
    m_anim->start();
}

void PicShow::stopTransition()
{
    if (m_anim->state() == QAbstractAnimation::Running)
        m_anim->stop();
    // Emits transitionStopped only when a transition was still showing its outgoing picture. After
    // the animation's own finish, m_from is already null, so the signal is not emitted twice.
    if (!m_from.isNull()) {
        m_from = QPixmap();
        m_progress = 1;
        update();
        emit transitionStopped();
    }
}

bool PicShow::isBusy() const
{
    return m_anim->state() == QAbstractAnimation::Running;
}

QRect PicShow::fitted(const QPixmap &pm) const
{
    QSize s = pm.size();
    s.scale(size(), Qt::KeepAspectRatio);
    // Centres the scaled picture. For example, a 400×300 picture in an 800×400 widget becomes
    // 533×400 at x = 133, y = 0.
    return QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s);
}

void PicShow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(rect(), Qt::black);
    const double t = m_progress;
    // The outgoing picture is drawn under the incoming one until progress reaches 1.
    if (!m_from.isNull() && t < 1)
        p.drawPixmap(fitted(m_from), m_from);
    if (m_shown.isNull())
        return;
    const QRect target = fitted(m_shown);
    if (m_from.isNull() || t >= 1) {
        p.drawPixmap(target, m_shown);
        return;
    }
    const int w = width();
    const int h = height();
    switch (m_style) {
    case Style::Fade:
        p.setOpacity(t);
        p.drawPixmap(target, m_shown);
        break;
    case Style::SlideLeft:
        // Slides start one full widget width or height away and move to the target. At t = 0.25
        // with w = 800, the offset is 600.
        p.drawPixmap(target.translated(int((1 - t) * w), 0), m_shown);
        break;
    case Style::SlideRight:
        p.drawPixmap(target.translated(-int((1 - t) * w), 0), m_shown);
        break;
    case Style::SlideUp:
        p.drawPixmap(target.translated(0, int((1 - t) * h)), m_shown);
        break;
    case Style::SlideDown:
        p.drawPixmap(target.translated(0, -int((1 - t) * h)), m_shown);
        break;
    case Style::WipeLeft:
        // The wipes widen a clip rectangle from the top-left corner, revealing the new picture
        // over the old.
        p.setClipRect(QRect(0, 0, int(t * w), h));
        p.drawPixmap(target, m_shown);
        break;
    case Style::WipeDown:
        p.setClipRect(QRect(0, 0, w, int(t * h)));
        p.drawPixmap(target, m_shown);
        break;
    case Style::Zoom: {
        const QPointF c = target.center();
        // The zoom grows from at least 5% of full size, so the picture is never drawn at zero
        // size.
        const QSizeF s = QSizeF(target.size()) * qMax(0.05, t);
        p.drawPixmap(QRectF(c - QPointF(s.width() / 2, s.height() / 2), s).toRect(), m_shown);
        break;
    }
    }
}

void PicShow::mousePressEvent(QMouseEvent *e)
{
    emit clicked();
    e->accept();
}

} // namespace lumba

#include "moc_PicShow.cpp"

#pragma once

#include <QPixmap>
#include <QWidget>

class QVariantAnimation;

namespace lumba {

// The picture area of the lock screen: shows one picture, scaled to fit
// and centred, and changes to the next one with an animated transition
// (fade, slides, wipes, zoom). step and delay set the pace: the transition
// advances `step` percent every `delay` milliseconds.
class PicShow : public QWidget
{
    Q_OBJECT
public:
    enum class Style { Fade, SlideLeft, SlideRight, SlideUp, SlideDown, WipeLeft, WipeDown, Zoom };
    static constexpr int styleCount = 8;

    explicit PicShow(QWidget *parent = nullptr);

    void setStep(int step) { m_step = step; }
    void setDelay(int delay) { m_delay = delay; }
    // The picture the next transition brings; false when it cannot be read.
    bool loadNext(const QString &path);
    // The picture the next transition brings, read by the caller.
    void setNext(const QPixmap &picture) { m_next = picture; }
    void clear();
    void startTransition(Style style);
    void stopTransition();
    bool isBusy() const;
    int transitionMs() const;
    const QPixmap &shown() const { return m_shown; }

signals:
    void transitionStarted();
    void transitionStopped();
    void clicked();

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    QRect fitted(const QPixmap &pm) const;

    QPixmap m_shown;
    QPixmap m_next;
    QPixmap m_from;
    Style m_style = Style::Fade;
    double m_progress = 1;
    int m_step = 10;
    int m_delay = 10;
    QVariantAnimation *m_anim = nullptr;
};

} // namespace lumba

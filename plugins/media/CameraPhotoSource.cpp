// The camera of the photo dialog on Qt Multimedia: the PC's first video
// capture device.
#include "core/ui/devices/PhotoSource.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#include <type_traits>

namespace lumba {

namespace {

// A PhotoSource over the first video capture device; createView must run before start, since start
// refuses to run without a view, and grab copies the last frame the view has shown.
class CameraSource final : public PhotoSource
{
public:
    QWidget *createView(QWidget *parent) override
    {
        m_view = new QVideoWidget(parent);
        m_view->setAspectRatioMode(Qt::KeepAspectRatio);
        // Every frame the view's sink receives is kept in m_lastFrame, so grab needs no separate
        // capture request; the view is the connection's context, so the lambda stops being called
        // once the view is gone.
        QObject::connect(m_view->videoSink(), &QVideoSink::videoFrameChanged, m_view,
                         [this](const QVideoFrame &frame) { m_lastFrame = frame; });
        return m_view;
    }

    bool start() override
    {
        const auto inputs = QMediaDevices::videoInputs();
        // No device, or no view (never created or already destroyed, which the QPointer reports as
        // null), means no camera.
        if (inputs.isEmpty() || !m_view)
            return false;
        m_camera = std::make_unique<QCamera>(inputs.first());
        m_session.setCamera(m_camera.get());
        m_session.setVideoOutput(m_view.data());
        m_camera->start();
        // Reports whether the camera is usable right after the start request, not whether any
        // frame has arrived yet.
        return m_camera->isAvailable();
    }

    void stop() override
    {
        if (m_camera)
            m_camera->stop();
        // The camera is detached from the session before it is released, so the session never
        // holds a destroyed camera.
        m_session.setCamera(nullptr);
        m_camera.reset();
    }

    QImage grab() override
    {
        // After stop, or before the first frame arrives, grab returns a null image.
        if (!m_camera || !m_lastFrame.isValid())
            return {};
        return m_lastFrame.toImage();
    }

    ~CameraSource() override { stop(); }

private:
    QMediaCaptureSession m_session;
    std::unique_ptr<QCamera> m_camera;
    QPointer<QVideoWidget> m_view;
    QVideoFrame m_lastFrame;
};

} // namespace

} // namespace lumba

extern "C" lumba::PhotoSource *lumba_media_camera_source()
{
    static_assert(std::is_same_v<decltype(lumba_media_camera_source), lumba::MakeCameraSource>);
    return new lumba::CameraSource;
}

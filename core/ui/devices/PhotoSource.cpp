#include "core/ui/devices/PhotoSource.h"

#include <QCamera>
#include <QDir>
#include <QLabel>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

namespace lumba {

namespace {

class CameraSource : public PhotoSource
{
public:
    QWidget *createView(QWidget *parent) override
    {
        m_view = new QVideoWidget(parent);
        m_view->setAspectRatioMode(Qt::KeepAspectRatio);
        QObject::connect(m_view->videoSink(), &QVideoSink::videoFrameChanged, m_view,
                         [this](const QVideoFrame &frame) { m_lastFrame = frame; });
        return m_view;
    }

    bool start() override
    {
        const auto inputs = QMediaDevices::videoInputs();
        if (inputs.isEmpty() || !m_view)
            return false;
        m_camera = std::make_unique<QCamera>(inputs.first());
        m_session.setCamera(m_camera.get());
        m_session.setVideoOutput(m_view.data());
        m_camera->start();
        return m_camera->isAvailable();
    }

    void stop() override
    {
        if (m_camera)
            m_camera->stop();
        m_session.setCamera(nullptr);
        m_camera.reset();
    }

    QImage grab() override
    {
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

std::unique_ptr<PhotoSource> createCameraSource()
{
    return std::make_unique<CameraSource>();
}

StillPictureSource::StillPictureSource(const QString &file) : m_image(file) {}

QWidget *StillPictureSource::createView(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setScaledContents(false);
    if (!m_image.isNull())
        label->setPixmap(QPixmap::fromImage(m_image.scaled(320, 240, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return label;
}

std::unique_ptr<PhotoSource> createPhotoSource(const IniFile &ini, const QString &baseDir)
{
    const QString still = ini.read(QStringLiteral("Report"), QStringLiteral("CameraStillPicture")).trimmed();
    if (!still.isEmpty())
        return std::make_unique<StillPictureSource>(QDir(baseDir).absoluteFilePath(still));
    return createCameraSource();
}

} // namespace lumba

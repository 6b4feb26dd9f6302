/*
 * Chooses where photos come from: createPhotoSource uses a still picture named in the ini file
 * when one is set; otherwise createCameraSource builds a camera source from the media module
 * loaded on demand, or, when that fails, a source with no device.
 */
#include "core/ui/devices/PhotoSource.h"
#include "core/LoadOnUse.h"

#include <QDir>
#include <QLabel>

namespace lumba {

namespace {

// Stands in when the media module is missing: no device, an empty view.
class NoCameraSource final : public PhotoSource
{
public:
    // A blank view, a start that reports false and a grab that returns a null image.
    QWidget *createView(QWidget *parent) override { return new QWidget(parent); }
    bool start() override { return false; }
    void stop() override {}
    QImage grab() override { return {}; }
};

} // namespace

std::unique_ptr<PhotoSource> createCameraSource()
{
    // The factory is looked up in the media module when first needed; a null result falls through
    // to the no-device source, and the unique_ptr takes ownership of whatever make returns.
    if (auto *make = loadOnUse<MakeCameraSource>(kMediaModule, kMakeCameraSource))
        return std::unique_ptr<PhotoSource>(make());
    return std::make_unique<NoCameraSource>();
}

// The image is read once, at construction; an unreadable file gives a null image and an empty
// view.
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
    // The trimmed value is resolved against baseDir when relative; an absolute path is used as
    // given.
    const QString still = ini.read(QStringLiteral("Report"), QStringLiteral("CameraStillPicture")).trimmed();
    if (!still.isEmpty())
        return std::make_unique<StillPictureSource>(QDir(baseDir).absoluteFilePath(still));
    return createCameraSource();
}

} // namespace lumba

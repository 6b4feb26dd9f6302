#pragma once

#include "core/IniFile.h"

#include <QImage>
#include <QString>
#include <memory>

class QWidget;

namespace lumba {

// Where the camera dialog takes its pictures from: a live view to show and
// the current frame on request.
class PhotoSource
{
public:
    virtual ~PhotoSource() = default;
    // The live view, parented to the given panel.
    virtual QWidget *createView(QWidget *parent) = 0;
    // Connects to the device; false when there is none (the view stays empty).
    virtual bool start() = 0;
    virtual void stop() = 0;
    // The current frame; a null image when none is there yet.
    virtual QImage grab() = 0;
};

// The PC's first video-capture device through Qt Multimedia. The camera
// lives in the media module (plugins/media), loaded on the first call; the module
// exports the function that makes one (a new source the caller owns).
// Without the module the source acts as no device.
using MakeCameraSource = PhotoSource *();
inline constexpr char kMakeCameraSource[] = "lumba_media_camera_source";
std::unique_ptr<PhotoSource> createCameraSource();

// A fixed picture standing in for the camera: for machines without one,
// for demos and for tests. A picture that cannot be loaded acts as no device.
class StillPictureSource : public PhotoSource
{
public:
    explicit StillPictureSource(QImage image) : m_image(std::move(image)) {}
    explicit StillPictureSource(const QString &file);
    QWidget *createView(QWidget *parent) override;
    bool start() override { return !m_image.isNull(); }
    void stop() override {}
    QImage grab() override { return m_image; }

private:
    QImage m_image;
};

// The source this computer uses: ini "Report" key "CameraStillPicture"
// names a picture file (relative to the program folder) that stands in
// for the camera; without it, the camera.
std::unique_ptr<PhotoSource> createPhotoSource(const IniFile &ini, const QString &baseDir);

} // namespace lumba

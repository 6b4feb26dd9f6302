#pragma once

#include "core/ui/Pub_UntLogoForm.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;

namespace lumba {

class PhotoSource;

// The folder the camera stills go to: "Photo" in the program's folder,
// beside its ini file and embedded database.
QString photoFolder();

// Saves one still as a JPEG file named after the moment (yyyyMMdd then
// HHmmsszzz, ".Jpg"), in the folder (created when missing). A second still
// in the same millisecond gets the next free millisecond. Returns the full
// path, or empty when the picture could not be written (nothing is left
// behind then).
QString saveStillAsJpeg(const QImage &image, const QString &folder, const QDateTime &when);

// The camera dialog: the live picture, a still on request, kept as a JPEG
// file whose path the caller gets.
class TFrmPub_VideoCap : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    TFrmPub_VideoCap(AppContext &ctx, std::unique_ptr<PhotoSource> source, QString folder,
                     QWidget *parent = nullptr);
    ~TFrmPub_VideoCap() override;

    // The JPEG file of the last still, or "n" when none was taken (or the
    // window was abandoned, or the last still could not be saved).
    QString PhotoFile = QStringLiteral("n");

    bool hasDevice() const { return m_hasDevice; }
    QLabel *EndCapImage = nullptr;
    QPushButton *btnCapture = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnClose = nullptr;

    void btnCaptureClick();
    void btnOKClick();
    void btnCloseClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int r) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<PhotoSource> m_source;
    QString m_folder;
    QGroupBox *Panel1 = nullptr;
    QWidget *m_view = nullptr;
    bool m_started = false;
    bool m_hasDevice = false;
};

// Shows the camera dialog modally and returns the still's path, or "n".
QString TakeVideoPhoto(AppContext &ctx);

} // namespace lumba

/*
 * Runs the camera dialog: a PhotoSource supplies the live view and the frames, and a still is kept
 * as a JPEG file whose path ends up in PhotoFile. showEvent starts the source on the first show
 * only. Capture grabs a frame, saves it through saveStillAsJpeg and shows a scaled preview. OK
 * accepts only once PhotoFile holds a path. Every other way out resets PhotoFile to "n", and done
 * stops the source. The "0" and "+" keys that reach eventFilter act like the capture and OK
 * buttons. TakeVideoPhoto picks the source from the ini file, runs the dialog modally and returns
 * PhotoFile.
 */
#include "core/ui/devices/Pub_VideoCap.h"
#include "core/DataModules.h"
#include "core/Environment.h"
#include "core/ui/devices/PhotoSource.h"
#include "core/Prompter.h"
#include "core/Clock.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace lumba {

QString photoFolder()
{
    return QDir(programDir()).filePath(QStringLiteral("Photo"));
}

QString saveStillAsJpeg(const QImage &image, const QString &folder, const QDateTime &when)
{
    if (image.isNull() || !QDir().mkpath(folder))
        return {};
    const QDir dir(folder);
    QDateTime t = when;
    QString path;
    // Tries at most 1000 consecutive milliseconds, starting at when. If the name for a time ending
    // in 123 ms exists, the next try uses 124 ms, and the first name that does not exist is kept.
    for (int i = 0; i < 1000; ++i, t = t.addMSecs(1)) {
        // Date and time are joined with no separator: 8 digits for the date, then 9 for the time,
        // then ".Jpg".
        path = dir.filePath(t.toString(QStringLiteral("yyyyMMdd")) + t.toString(QStringLiteral("HHmmsszzz"))
                            + QStringLiteral(".Jpg"));
        if (!QFile::exists(path))
            break;
    }
    // Written through a temporary file that is renamed only when complete,
    // so a failed conversion leaves nothing behind.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(90);
    // The frame is converted to 24-bit RGB before it is written, which drops any alpha channel. On
    // a failed write, cancelWriting makes commit discard the temporary file.
    if (!writer.write(image.convertToFormat(QImage::Format_RGB888))) {
        file.cancelWriting();
        return {};
    }
    // commit puts the finished file at path. If that fails, the caller gets an empty string, the
    // same as for any other failure.
    return file.commit() ? path : QString();
}

TFrmPub_VideoCap::TFrmPub_VideoCap(AppContext &ctx, std::unique_ptr<PhotoSource> source, QString folder,
                                   QWidget *parent)
    : TFrmPub_UntLogoForm(ctx, parent), m_source(std::move(source)), m_folder(std::move(folder))
{
    setObjectName(QStringLiteral("FrmPub_VideoCap"));
    setWindowTitle(QStringLiteral("摄像头拍像"));
    setEscapeCloses(true);

    Panel1 = new QGroupBox(QStringLiteral("视频"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setMinimumSize(340, 270);
    auto *videoLayout = new QVBoxLayout(Panel1);
    // The view is made before start is called. With no source, or a source that makes no view, the
    // video panel stays empty.
    m_view = m_source ? m_source->createView(Panel1) : nullptr;
    if (m_view)
        videoLayout->addWidget(m_view);

    auto *result = new QGroupBox(QStringLiteral("效果"), this);
    result->setMinimumSize(340, 270);
    auto *resultLayout = new QVBoxLayout(result);
    EndCapImage = new QLabel(result);
    EndCapImage->setObjectName(QStringLiteral("EndCapImage"));
    EndCapImage->setAlignment(Qt::AlignCenter);
    EndCapImage->setMinimumSize(320, 240);
    resultLayout->addWidget(EndCapImage);

    btnCapture = new QPushButton(QStringLiteral("[0] 拍像"), this);
    btnCapture->setObjectName(QStringLiteral("btnCapture"));
    btnOK = new QPushButton(QStringLiteral("[+] 确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnClose = new QPushButton(QStringLiteral("[Esc] 放弃"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // With autoDefault off, a focused button does not become the default, so Enter does not act as
    // a click on it.
    for (QPushButton *b : {btnCapture, btnOK, btnClose}) {
        b->setAutoDefault(false);
        b->setMinimumHeight(40);
    }

    auto *pictures = new QHBoxLayout;
    pictures->addWidget(Panel1);
    pictures->addWidget(result);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnCapture);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(pictures);
    layout->addLayout(buttons);

    connect(btnCapture, &QPushButton::clicked, this, &TFrmPub_VideoCap::btnCaptureClick);
    connect(btnOK, &QPushButton::clicked, this, &TFrmPub_VideoCap::btnOKClick);
    connect(btnClose, &QPushButton::clicked, this, &TFrmPub_VideoCap::btnCloseClick);
}

TFrmPub_VideoCap::~TFrmPub_VideoCap()
{
    // Stops the source only if showEvent ever started it.
    if (m_source && m_started)
        m_source->stop();
}

void TFrmPub_VideoCap::showEvent(QShowEvent *event)
{
    TFrmPub_UntLogoForm::showEvent(event);
    // showEvent runs on every show, so the source is started, and PhotoFile reset, only the first
    // time.
    if (m_started)
        return;
    m_started = true;
    PhotoFile = QStringLiteral("n");
    // Capture needs all three: a source, its view and a successful start. A source that starts but
    // made no view still counts as no device.
    m_hasDevice = m_source && m_view && m_source->start();
}

void TFrmPub_VideoCap::btnCaptureClick()
{
    // With no device, a capture does nothing and PhotoFile keeps its value.
    if (!m_hasDevice)
        return;
    const QImage frame = m_source->grab();
    // The file name comes from the context's clock.
    const QString path = saveStillAsJpeg(frame, m_folder, context().clock.now());
    // A failed save forgets any earlier still: PhotoFile goes back to "n" and the preview is
    // cleared, so OK will not accept.
    if (path.isEmpty()) {
        PhotoFile = QStringLiteral("n");
        EndCapImage->clear();
        return;
    }
    PhotoFile = path;
    // The preview is scaled to the label's current size and keeps the frame's aspect ratio.
    EndCapImage->setPixmap(QPixmap::fromImage(
        frame.scaled(EndCapImage->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TFrmPub_VideoCap::btnOKClick()
{
    // OK accepts only after a still was saved; otherwise it asks the user to capture first.
    if (PhotoFile != QLatin1String("n")) {
        accept();
        return;
    }
    prompter().information(QStringLiteral("请先点击[0] 拍像!"));
}

void TFrmPub_VideoCap::btnCloseClick()
{
    // Calls QDialog::reject directly. The overridden reject calls this method, so calling it here
    // would loop forever.
    PhotoFile = QStringLiteral("n");
    QDialog::reject();
}

void TFrmPub_VideoCap::reject()
{
    // Sends every reject, such as the Esc key, through btnCloseClick, so every abandon path clears
    // PhotoFile.
    btnCloseClick();
}

void TFrmPub_VideoCap::done(int r)
{
    // Any result other than Accepted clears PhotoFile, whichever route closed the window.
    if (r != QDialog::Accepted)
        PhotoFile = QStringLiteral("n");
    // Disconnect the device as the window goes.
    if (m_source && m_started)
        m_source->stop();
    // Cleared so that a key press arriving after the window closes cannot grab or save a frame.
    m_hasDevice = false;
    TFrmPub_UntLogoForm::done(r);
}

bool TFrmPub_VideoCap::eventFilter(QObject *watched, QEvent *event)
{
    // Handles only key presses aimed at widgets of this window while it is visible. The key's text
    // is compared, so both "0" keys, on the main row and on the keypad, match.
    if (event->type() == QEvent::KeyPress && isVisible() && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->text() == QLatin1String("0")) {
            btnCaptureClick();
            // Returning true consumes the key so it goes no further.
            return true;
        }
        if (key->text() == QLatin1String("+")) {
            btnOKClick();
            return true;
        }
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

QString TakeVideoPhoto(AppContext &ctx)
{
    // The source is chosen from the ini file relative to the program folder, and stills go to the
    // Photo folder.
    TFrmPub_VideoCap dlg(ctx, createPhotoSource(ctx.ini(), programDir()), photoFolder());
    dlg.ShowModal();
    // Holds the still's path after OK, or "n" when the dialog was abandoned.
    return dlg.PhotoFile;
}

} // namespace lumba

#include "moc_Pub_VideoCap.cpp"

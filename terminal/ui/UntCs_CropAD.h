#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "core/ui/dialogs/SlideShow.h"

#include <QString>
#include <memory>

class QTimer;

namespace lumba {
class PicShow;
}

namespace lumba::terminal {

// The kiosk's advert page, docked by "公司广告": the pictures of the folder
// "公司广告" beside the program, one after another with a transition drawn
// at random, at the pace of the global settings. A touch shows the next
// one at once.
class TFrmCs_CropAD : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    // random(bound) gives a number from 0 to bound - 1: which picture comes
    // next and which transition brings it. Tests give a seeded one.
    explicit TFrmCs_CropAD(AppContext &ctx, QWidget *parent = nullptr, SlideShow::Random random = {});
    ~TFrmCs_CropAD() override;

    PicShow *picShow = nullptr;
    QTimer *Timer = nullptr;
    QString PictureFolder;
    QString CurPicture;
    QString ShownPicture;
    bool FirstActivation = false;

    // The folder the page lists when it opens (the program's "公司广告").
    static QString advertFolder();
    // For tests: another folder, set before the page is shown.
    void setFolder(const QString &folder) { m_folder = folder; }
    const QStringList &pictures() const { return m_slides->pictures(); }
    // The transition style of the last transition started, 1 to N.
    int lastStyle() const { return m_lastStyle; }

    void LoadRandomPicture();
    void ShowNextPicture();
    void UpdateTimerState();
    void PicShowClick();
    void FormActivate();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void FormShow();
    void PicShowStart();
    void PicShowStop();

    SlideShow::Random m_random;
    std::unique_ptr<SlideShow> m_slides;
    QString m_folder;
    bool m_shown = false;
    // The next picture is loaded in the viewer.
    bool m_nextReady = false;
    // A picture could not be read: the show waits for a touch.
    bool m_waitForTouch = false;
    int m_lastStyle = 0;
    bool m_starting = false;
};

} // namespace lumba::terminal

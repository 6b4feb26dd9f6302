#pragma once

#include "core/admin/GlobalSettings.h"
#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/admin/SettingsPages.h"

class QLabel;
class QPushButton;

namespace lumba {

// Global settings, valid for every computer of the store (right 71):
// bound to the open settings rows; the save validates, posts them and
// keeps the catalogue copies in step, all in one transaction.
class TFrmSys_System : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmSys_System(AppContext &ctx, QWidget *parent = nullptr);

    // The pages drawn from fields (the picture page "设置四" is built apart).
    static QList<Settings::Page> fieldPages();

    Settings::Binder *binder() const { return m_binder; }
    QLabel *imgLogo = nullptr;
    QLabel *imgCover = nullptr;
    QPushButton *btnLogoImg = nullptr;
    QPushButton *btnCoverImg = nullptr;
    QPushButton *btnClearFmImg = nullptr;
    QWidget *tsPicture = nullptr; // the page "设置四"

    void BtnSaveClick();
    void btnLogoImgClick();
    void btnCoverImgClick();
    void btnClearFmImgClick();
    // What the picture dialogs do once a file is chosen.
    void loadLogoFile(const QString &file);
    void loadCoverFile(const QString &file);

protected:
    void showEvent(QShowEvent *e) override;

private:
    QWidget *buildPicturePage();
    void showStoredPicture(QLabel *image, const QString &column, GlobalSettings::PictureChoice &choice);
    bool loadPictureFile(QLabel *image, const QString &file, GlobalSettings::PictureChoice &choice);

    Settings::Binder *m_binder = nullptr;
    GlobalSettings::PictureChoice m_logo;
    GlobalSettings::PictureChoice m_cover;
    bool m_shown = false;
};

} // namespace lumba

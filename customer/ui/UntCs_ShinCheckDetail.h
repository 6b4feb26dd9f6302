#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "customer/SkinChecks.h"

#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace lumba::customer {

class MemberCardReadButtons;

// 肤质检测: one skin check at a time, the check given by OpenCheckLsh or a
// new one. ">> 基本信息" holds the customer, the part, its state, the
// examiner, the notices and the methods (each with its phrase picker);
// ">> 部位照片" the two photos from the camera or a JPEG file. A new check
// is written only by "保存"; closing drops one never saved.
class TFrmCs_ShinCheckDetail : public TFrmPub_UntPopWin
{
    Q_OBJECT
public:
    explicit TFrmCs_ShinCheckDetail(AppContext &ctx, QWidget *parent = nullptr);

    QString EditMode = QStringLiteral("add"); // the window behaves the same for "mod"
    QString OpenCheckLsh;

    QPushButton *btnAdd = nullptr;
    QWidget *tbBase = nullptr;
    QWidget *tbPhoto = nullptr;
    QLineEdit *EdtCardCode = nullptr;
    QPushButton *btnChoiceClient = nullptr;
    MemberCardReadButtons *cardButtons = nullptr;
    QLineEdit *EdtClientName = nullptr;
    QComboBox *cbxBuWei = nullptr;
    QLineEdit *EdtBuWeiStatus = nullptr;
    QPushButton *btnBuWeiStatus = nullptr;
    QLineEdit *EdtWaiterName = nullptr;
    QPushButton *btnChoiceWaiter = nullptr;
    QLineEdit *EdtCreateDate = nullptr;
    QLineEdit *EdtOperator = nullptr;
    QTextEdit *EdtNoticeLog = nullptr;
    QPushButton *btnChoiceNotice = nullptr;
    QTextEdit *EdtDoctorRxLog = nullptr;
    QPushButton *btnChoiceMethod = nullptr;
    std::array<QLabel *, 2> imgPhoto{};
    std::array<QPushButton *, 2> btnCapImg{};
    std::array<QPushButton *, 2> btnAddImg{};
    std::array<QPushButton *, 2> btnDelImg{};

    // The file the open dialog gives for a photo slot (tests answer it).
    std::function<QString(int slot)> chooseJpegFile;
    // The phrases the picker gives for a type (tests answer it).
    std::function<QString(const QString &phraseType)> pickPhrases;

    void FormShow();
    void btnAddClick();
    void btnDelClick();
    void BtnSaveClick();
    void btnChoiceClientClick();
    void takeCard(const QString &number);
    void btnChoiceWaiterClick();
    void btnBuWeiStatusClick();
    void btnChoiceNoticeClick();
    void btnChoiceMethodClick();
    void btnCapOneImgClick() { capture(0); }
    void btnCapTwoImgClick() { capture(1); }
    void btnAddOneImgClick() { loadFile(0); }
    void btnAddTwoImgClick() { loadFile(1); }
    void btnDelOneImgClick() { clearPhoto(0); }
    void btnDelTwoImgClick() { clearPhoto(1); }

    const std::optional<SkinCheck> &check() const { return m_check; }
    // Whether the check is new or changed and not saved.
    bool pending() const;

protected:
    void firstShow() override;
    void closeEvent(QCloseEvent *e) override;

private:
    SkinChecks checks() const;
    void loadCheck();
    void showCheck();
    void edited();
    void takePhotoFile(int slot, const QString &file);
    void capture(int slot);
    void loadFile(int slot);
    void clearPhoto(int slot);

    std::optional<SkinCheck> m_check;
    std::array<QString, 2> m_photoFile;
    std::array<bool, 2> m_cleared{false, false};
    bool m_changed = false;
    bool m_filling = false;
};

} // namespace lumba::customer

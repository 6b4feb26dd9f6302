/*
 * Declares the card editor window and one thin subclass per card form, each of which only passes
 * its own CardForm value to the shared constructor. The window keeps the rows it pages through in
 * m_rows, with m_current as the index of the shown row. m_isNew and m_dirty together decide
 * isEditing. Widgets are public pointers that start as null, while the loading, saving, picture
 * and fingerprint state stays private.
 */
#pragma once

#include "core/ui/InputSnapshot.h"
#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "frontdesk/ui/FieldBinder.h"
#include "members/CardRecordForms.h"

#include <array>
#include <memory>

class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace lumba {
class FingerprintEngine;
class CardReaders;
} // namespace lumba

namespace lumba::members {

// The frame of the card record forms: a pop-up editor of one card among
// the rows its opener hands in (setCards; without rows it browses every
// card of its kind). OpenMode "add" starts a new card, anything else shows
// the current row; ActivateMode "y" sells a pre-issued card (its status
// becomes "n" with the save). The five forms are this frame with their
// description (CardFormInfo).
class CardRecordWindow : public TFrmPub_UntPopWin
{
    Q_OBJECT
public:
    // m_info is held as a reference, so the CardFormInfo chosen from the form value must outlive
    // the window.
    CardRecordWindow(AppContext &ctx, CardForm form, QWidget *parent = nullptr);
    ~CardRecordWindow() override;

    // The default "add" makes a window opened without further setup start a new card. An opener
    // that wants to show an existing row must change this before the window is shown.
    QString OpenMode = QStringLiteral("add");
    QString ActivateMode;

    CardForm form() const { return m_info.form; }
    // The list is taken by value, so later changes the opener makes to its own list do not reach
    // the window.
    void setCards(QList<MemberCard> rows, int current);
    const QList<MemberCard> &cards() const { return m_rows; }
    int currentIndex() const { return m_current; }
    // True while an unsaved new card is open or the shown card has been changed, whichever
    // applies.
    bool isEditing() const { return m_isNew || m_dirty; }
    // The written-card flag: "y" once a medium was written for the card.
    const QString &writtenFlag() const { return m_written; }
    const CardPictures &pictures() const { return m_pictures; }
    // This reads straight through m_itemModel, so it must not be called before the item model has
    // been created.
    const QList<CardItemRow> &items() const { return m_itemModel->rows(); }

    void FormShow();
    void NewCard();
    void LoadCardImages();
    void btnAddClick();
    void btnPreClick();
    void btnNextClick();
    void BtnSaveClick();
    void btnDelClick();
    void EdtCardCodeEnter();
    void cardTypePicked(int index);
    // The picture buttons; a file name given is taken instead of asking.
    void btnAddClientImgClick(const QString &file = {});
    void btnCapClientImgClick();
    void btnDelClientImgClick();
    void btnAddClientSignClick(const QString &file = {});
    void btnCapQmImgClick();
    void btnDelClientSignClick();
    void btnChoiceSalerClick();
    void btnChoiceAdviserClick();
    void btnChoiceKeFuClick();
    void btnWriteToCardClick();
    void btnIcWriteClick();
    void btnVisualCardClick();
    void btnWriteCpClick();
    void btnRecondClick();
    // The finger argument selects which fingerprint to enrol.
    void EdtZhiWenTypeClick(int finger);
    // Receives an enrolment outcome: whether it succeeded and the template as text.
    void ZKFpEngEnroll(bool ok, const QString &templateText);
    // The sub-card's main card.
    bool btnCheckSuperCardClick();
    void btnReadCiTiaoKaClick();
    void btnReadVisCardClick();
    void btnReadICClick();
    // The bound items.
    void btnAddItemClick();
    void btnDelItemClick();
    void btnSaveItemClick();
    // Returns the engine held by m_finger without giving up ownership, or null while no engine is
    // held.
    FingerprintEngine *fingerprintEngine() const { return m_finger.get(); }

    QPushButton *btnAdd = nullptr;
    QPushButton *btnPre = nullptr;
    QPushButton *btnNext = nullptr;
    QLineEdit *EdtCardCode = nullptr;
    QLineEdit *EdtClientName = nullptr;
    QLineEdit *EdtBirthday = nullptr;
    QLineEdit *EdtMoneyOrTimes = nullptr;
    QLineEdit *EdtPhone = nullptr;
    QLineEdit *EdtAddress = nullptr;
    QLineEdit *EdtPostCode = nullptr;
    QComboBox *EdtSex = nullptr;
    QLineEdit *EdtMemo = nullptr;
    QDoubleSpinBox *EdtNowJiFen = nullptr;
    QLineEdit *EdtPassword = nullptr;
    QDoubleSpinBox *EdtAgioRate = nullptr;
    QLineEdit *EdtCzSumMoney = nullptr;
    QDoubleSpinBox *EdtCzSumMoneyPoints = nullptr;
    QLineEdit *EdtCreateDate = nullptr;
    QLineEdit *EdtCardFaceID = nullptr;
    QComboBox *EdtIsBlankOut = nullptr;
    QComboBox *EdtCardType = nullptr;
    QButtonGroup *dbIsCalJiFenAndAgio = nullptr;
    QLineEdit *EdtEndDate = nullptr;
    QComboBox *EdtIsQianZhang = nullptr;
    QLineEdit *EdtSumJiFen = nullptr;
    QDoubleSpinBox *EdtSumJiFenPoints = nullptr;
    QLineEdit *EdtSalerName = nullptr;
    QLineEdit *EdtAdviserName = nullptr;
    QLineEdit *EdtKeFuName = nullptr;
    QPushButton *btnChoiceSaler = nullptr;
    QPushButton *btnChoiceAdviser = nullptr;
    QPushButton *btnChoiceKeFu = nullptr;
    QLineEdit *EdtPrvRealDate = nullptr;
    QLineEdit *EdtOperator = nullptr;
    QLineEdit *EdtEmailCode = nullptr;
    QLineEdit *EdtGdCardNo = nullptr;
    QLineEdit *EdtCzSumTimes = nullptr;
    QDoubleSpinBox *EdtGiveDays = nullptr;
    QComboBox *EdtTimesLimitMode = nullptr;
    QDoubleSpinBox *EdtTimesLimit = nullptr;
    QLineEdit *EdtSupCardCode = nullptr;
    QPushButton *btnCheckSuperCard = nullptr;
    QPushButton *btnReadCiTiaoKa = nullptr;
    QPushButton *btnReadVisCard = nullptr;
    QPushButton *btnReadIC = nullptr;
    QPushButton *btnWriteToCard = nullptr;
    QPushButton *btnIcWrite = nullptr;
    QPushButton *btnVisualCard = nullptr;
    QPushButton *btnWriteCp = nullptr;
    QGroupBox *grpItems = nullptr;
    QTableView *gridItems = nullptr;
    QLineEdit *EdtItemCalTimes = nullptr;
    QPushButton *btnAddItem = nullptr;
    QPushButton *btnDelItem = nullptr;
    QPushButton *btnSaveItem = nullptr;
    QLabel *imgClient = nullptr;
    QLabel *imgSign = nullptr;
    // The three finger picture labels, value-initialised to null like the other widget pointers.
    std::array<QLabel *, 3> imgFingers{};
    QButtonGroup *EdtZhiWenType = nullptr;
    QPushButton *btnRecond = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    // Typed or chosen since the card was shown or stored, a picture included.
    bool hasUnsavedInput() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Column positions of the bound-items grid, starting at 0 for ItemCode.
    enum ItemColumn { ItemCode, ItemName, CalTimes };
    void buildBasicPage();
    void buildPicturePages();
    void buildFingerPage();
    void loadTypes();
    void showCurrent();
    void loadItems();
    void edited();
    MemberCard shownCard() const;
    QString chosenTypeId() const;
    QString chosenTypeName() const;
    void moveTo(int row);
    void takePicture(int slot, const QByteArray &bytes);
    void clearPicture(int slot);
    // Takes pointers to a code member and a name member of MemberCard. This lets one routine fill
    // whichever pair a caller names, such as the saler, adviser or customer-service fields.
    void pickEmployee(QString MemberCard::*code, QString MemberCard::*name);
    // The caller owns the returned readers, and they are released when the pointer goes out of
    // scope.
    std::unique_ptr<CardReaders> cardReaders();
    QString setting(const QString &column) const;
    QString systemSetting(const QString &column) const;
    bool iniYes(const QString &key) const;
    void readMainCard(const QString &number);
    bool pendingItemEdit(CardItemRow *row) const;
    void endFingerprint();
    void focusField(CardField field);

    // Refers to the description of this window's form. It is a reference, so the form cannot
    // change after construction.
    const CardFormInfo &m_info;
    HeadOfficeDb m_ho;
    frontdesk::FieldBinder<MemberCard> m_fields;
    QList<MemberCard> m_rows;
    // -1 means no row is current, which is the state before any rows are given.
    int m_current = -1;
    // Distinguishes rows handed in through setCards from browsing every card of the form's kind.
    bool m_rowsGiven = false;
    bool m_isNew = false;
    bool m_dirty = false;
    bool m_shown = false;
    MemberCard m_asRead;
    // Starts as "n". writtenFlag exposes it, and it turns "y" once a medium is written.
    QString m_written = QStringLiteral("n");
    QList<CardType> m_types;
    CardPictures m_pictures;
    // Five change flags, all false at start, one per picture slot.
    std::array<bool, 5> m_pictureChanged{};
    InputSnapshot m_shownInput;
    QString m_pictureCode;
    QStringList m_itemsCodes;
    RowTableModel<CardItemRow> *m_itemModel = nullptr;
    std::unique_ptr<FingerprintEngine> m_finger;
    // Both fingerprint counters start at 0.
    int m_fingerCache = 0;
    int m_fingerChoice = 0;
    // Only set for the two setting values named here, so fingerprint features stay off otherwise.
    bool m_fingerprints = false; // sys_system.isLsMemberInFd "m" or "k"
};

// The five forms, registered by these names.
class TFrmHy_MemberDetail : public CardRecordWindow
{
    Q_OBJECT
public:
    // Each subclass fixes the form and adds nothing else, so all behaviour lives in
    // CardRecordWindow.
    explicit TFrmHy_MemberDetail(AppContext &ctx, QWidget *parent = nullptr)
        : CardRecordWindow(ctx, CardForm::StoredValue, parent) {}
};
class TFrmHY_AttachCardDetail : public CardRecordWindow
{
    Q_OBJECT
public:
    explicit TFrmHY_AttachCardDetail(AppContext &ctx, QWidget *parent = nullptr)
        : CardRecordWindow(ctx, CardForm::SubCard, parent) {}
};
class TFrmHY_JFAgioCardDetail : public CardRecordWindow
{
    Q_OBJECT
public:
    explicit TFrmHY_JFAgioCardDetail(AppContext &ctx, QWidget *parent = nullptr)
        : CardRecordWindow(ctx, CardForm::Points, parent) {}
};
class TFrmHY_JiCiCardDetail : public CardRecordWindow
{
    Q_OBJECT
public:
    explicit TFrmHY_JiCiCardDetail(AppContext &ctx, QWidget *parent = nullptr)
        : CardRecordWindow(ctx, CardForm::Count, parent) {}
};
class TFrmHY_ShiDuanCardDetail : public CardRecordWindow
{
    Q_OBJECT
public:
    explicit TFrmHY_ShiDuanCardDetail(AppContext &ctx, QWidget *parent = nullptr)
        : CardRecordWindow(ctx, CardForm::TimePeriod, parent) {}
};

} // namespace lumba::members

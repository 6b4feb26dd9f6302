/*
 * Declares the record window of an on-account client. The caller hands in rows with setClients,
 * shows the window, then reads clients() and currentIndex() back. m_rows and m_current carry the
 * list state between those calls. m_isNew and m_dirty together decide isEditing(). Two Picture
 * values, m_photo and m_signature, each hold one picture page's label, chosen file and cleared
 * flag, and pictureChange turns each into a PictureChange.
 */
#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "frontdesk/ui/FieldBinder.h"
#include "members/OnAccountClients.h"

class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumba::members {

// The record window of an on-account client: opened by the client list
// with EditMode "add" (a new client) or "mod" (the list's current row),
// on the rows the list shows (setClients). Without rows handed in it
// browses every client.
class TFrmHY_GuazhangDetail : public TFrmPub_UntPopWin
{
    Q_OBJECT
public:
    explicit TFrmHY_GuazhangDetail(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmHY_GuazhangDetail() override;

    // Defaults to "add" when the caller never sets it.
    QString EditMode = QStringLiteral("add");
    // The list's rows and its current row; read back after the window
    // closed, they hold what was saved and deleted.
    void setClients(QList<OnAccountClientRecord> rows, int current);
    // Returns a reference to m_rows itself, so it reflects later changes and must not outlive the
    // window.
    const QList<OnAccountClientRecord> &clients() const { return m_rows; }
    // Starts at -1.
    int currentIndex() const { return m_current; }

    void FormShow();
    void NewClient();
    void LoadClientImages();
    void btnAddClick();
    void btnDelClick();
    void BtnSaveClick();
    void btnPreClick();
    void btnNextClick();
    void btnAdviserNameClick();
    // The file argument is optional and defaults to empty, so a caller can pass a path directly.
    void btnOpenClientImgClick(const QString &file = {});
    void btnClearClientImgClick();
    void btnCapClientImgClick();
    void btnOpenQmImgClick(const QString &file = {});
    void btnClearQmImgClick();
    void btnCapQmImgClick();

    // True both while a new record is unsaved and after an existing one was edited.
    bool isEditing() const { return m_isNew || m_dirty; }

    // These widget pointers all start null and are filled by the window's own code.
    QPushButton *btnAdd = nullptr;
    QPushButton *btnPre = nullptr;
    QPushButton *btnNext = nullptr;
    QLineEdit *EdtCardCode = nullptr;
    QLineEdit *EdtUnitName = nullptr;
    QLineEdit *EdtGuaZhangMoney = nullptr;
    QDoubleSpinBox *EdtLimitMoney = nullptr;
    QLineEdit *EdtCzSumMoney = nullptr;
    QLineEdit *EdtNowJiFen = nullptr;
    QDoubleSpinBox *EdtAgioRate = nullptr;
    QButtonGroup *dbIsCalJiFenAndAgio = nullptr;
    QLineEdit *EdtCreateDate = nullptr;
    QLineEdit *EdtBirthday = nullptr;
    QLineEdit *EdtLinkman = nullptr;
    QLineEdit *EdtPhone = nullptr;
    QLineEdit *EdtFax = nullptr;
    QLineEdit *EdtAddress = nullptr;
    QLineEdit *EdtPostCode = nullptr;
    QLineEdit *EdtEmail = nullptr;
    QLineEdit *EdtBankName = nullptr;
    QLineEdit *EdtBankAccount = nullptr;
    QLineEdit *EdtMoneyInOut = nullptr;
    QLineEdit *EdtShuihao = nullptr;
    QLineEdit *EdtMoneyType = nullptr;
    QLineEdit *EdtGdCardNo = nullptr;
    QLineEdit *EdtMemo = nullptr;
    QLineEdit *EdtPrvRealDate = nullptr;
    QLineEdit *EdtOperator = nullptr;
    QLineEdit *EdtAdviserName = nullptr;
    QPushButton *btnAdviserName = nullptr;
    QLabel *imgClient = nullptr;
    QLabel *imgQm = nullptr;
    QPushButton *btnOpenClientImg = nullptr;
    QPushButton *btnClearClientImg = nullptr;
    QPushButton *btnCapClientImg = nullptr;
    QPushButton *btnOpenQmImg = nullptr;
    QPushButton *btnClearQmImg = nullptr;
    QPushButton *btnCapQmImg = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    // Per-page picture state: the label showing it, a file picked or captured here, and whether it
    // was cleared.
    struct Picture
    {
        QLabel *box = nullptr;
        QString file;      // chosen or taken in this window
        bool cleared = false;
    };
    void buildBasicPage();
    // The widget arguments are references to pointers, so building a page fills the matching
    // public members.
    void buildPicturePage(const QString &caption, Picture &picture, QLabel *&box, QPushButton *&open, QPushButton *&clear,
                          QPushButton *&capture, const char *prefix);
    void buildRelatedPage();
    void showCurrent();
    void setPictureFile(Picture &picture, const QString &file);
    void clearPicture(Picture &picture);
    PictureChange pictureChange(const Picture &picture) const;
    void moveTo(int row);
    void edited();

    HeadOfficeDb m_ho;
    frontdesk::FieldBinder<OnAccountClientRecord> m_fields;
    QList<OnAccountClientRecord> m_rows;
    int m_current = -1;
    // Records whether setClients handed rows in, which the class comment ties to browsing every
    // client otherwise.
    bool m_rowsGiven = false;
    bool m_isNew = false;
    bool m_dirty = false;
    bool m_shown = false;
    Picture m_photo;
    Picture m_signature;
};

} // namespace lumba::members

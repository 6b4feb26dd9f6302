#pragma once

#include "core/dialogs/SupervisorAudit.h"
#include "core/ui/Pub_UntLogoForm.h"
#include "core/ui/RowTableModel.h"
#include "members/MemberEntrance.h"

#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class QTimer;

namespace lumba {
class CardReaders;
}

namespace lumba::members {

// The dialogs the swipe windows open. The program shows the real dialogs;
// tests answer them from a script.
class SwipeDialogs
{
public:
    virtual ~SwipeDialogs() = default;
    // The on-screen keyboard: its text, empty when left with Exit.
    virtual QString keyboard(AppContext &ctx, QWidget *parent, const QString &title);
    // A supervisor's authorisation of `code`.
    virtual AuditOutcome authorise(AppContext &ctx, QWidget *parent, const QString &code);
    // The cancel-reason dialog: its reason, "n" or empty when abandoned.
    virtual QString cancelReason(AppContext &ctx, QWidget *parent);
    // The count-card deduction dialog, shown modally.
    virtual void deduction(AppContext &ctx, QWidget *parent);
};

// What the entrance and the exit window share: the card-number box with
// the three readers, the list of entrance bills with its find box, print
// and export, the result panel over the list, the half-hour refresh kept
// off while a swipe runs, the two sounds and the count-card deduction.
class MemberSwipeWindow : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    MemberSwipeWindow(AppContext &ctx, EntranceListKind list, const QString &title, QWidget *parent);
    ~MemberSwipeWindow() override;

    QLineEdit *EdtMemberCode = nullptr;
    QPushButton *btnCtk = nullptr;
    QPushButton *btnIcK = nullptr;
    QPushButton *btnKsK = nullptr;
    QPushButton *btnRefresh = nullptr;
    QPushButton *btnFind = nullptr;
    QPushButton *BtnSave = nullptr; // 打印
    QPushButton *btnDel = nullptr;  // 导出
    QPushButton *btnReduceCiCard = nullptr;
    QPushButton *BtnExit = nullptr;
    QTableView *DataGrid = nullptr;
    QLabel *lblFooter = nullptr;
    QWidget *ErrorPanel = nullptr;
    QGroupBox *GFindOpenBillBox = nullptr;
    QComboBox *EdtHandType = nullptr;
    QComboBox *EdtCardGroup = nullptr;
    QComboBox *EdtCardType = nullptr;
    QLineEdit *EdtCabinetCode = nullptr;
    QLineEdit *EdtRoomDetailSN = nullptr;
    QLineEdit *EdtCardFaceID = nullptr;
    QPushButton *btnFindOpenBill = nullptr;
    QPushButton *btnCancel = nullptr;
    QTimer *ShuXinTimer = nullptr;
    // "y" while idle, "n" while a swipe or a cancel runs.
    QString busy = QStringLiteral("y");

    void ShuXinTimerTimer();
    void btnCtkClick();
    void btnIcKClick();
    void btnKsKClick();
    void btnDelClick();
    void BtnSaveClick();
    void btnFindClick();
    void btnFindOpenBillClick();
    void btnCancelClick();
    void btnReduceCiCardClick();
    void BtnExitClick();
    virtual void ProcessSwipe(const QString &text) = 0;
    // "OK" or "Faile": the success or failure sound, when this computer
    // plays it.
    void PlaySwipeSound(const QString &kind);

    const QList<EntranceBill> &bills() const { return m_model->rows(); }
    bool panelShown() const;
    // Tests: what would be heard, and the dialogs' answers.
    void setSoundPlayer(std::function<void(const QString &path)> player) { m_player = std::move(player); }
    void setDialogs(std::unique_ptr<SwipeDialogs> dialogs);

protected:
    void firstShow() override;
    void keyPressEvent(QKeyEvent *e) override;
    virtual void formShown() {}
    virtual QString printTitle() const = 0;

    void showPanel(bool shown);
    void reloadList(const EntranceFind &find);
    void appendBill(const EntranceBill &bill);
    int currentRow() const;
    void focusCardBox();
    EntranceHands *hands() const;
    SwipeDialogs &dialogs() { return *m_dialogs; }
    EntranceSettings settings() const;
    QString frontSetting(const QString &column) const; // SN_config
    QString localSetting(const QString &column) const; // SN_LocalConfig
    QString systemSetting(const QString &column) const; // sys_system
    // The number read by a reader into the card box, handled as typed.
    void takeNumber(const QString &number);

    QWidget *panelPage = nullptr;         // the subclass fills it
    QHBoxLayout *commandRow = nullptr;    // the row of commands

private:
    void buildFrame(const QString &title);
    std::unique_ptr<CardReaders> cardReaders(Prompter &messages);

    EntranceListKind m_list;
    RowTableModel<EntranceBill> *m_model = nullptr;
    QStackedWidget *m_stack = nullptr;
    QList<HandTagClass> m_tagClasses;
    QList<CardType> m_cardTypes;
    std::function<void(const QString &)> m_player;
    std::unique_ptr<SwipeDialogs> m_dialogs;
};

} // namespace lumba::members

#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "core/ui/RowTableModel.h"
#include "frontdesk/ItemButtons.h"
#include "frontdesk/OrderEntry.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumba::dispatch {
class ServiceLineDialogs;
}

namespace lumba::frontdesk {

// "下单": the cashier's order screen for one bill. It lists the bill's
// hands, shows the lines of the current hand, offers the catalogue as touch
// buttons and a code entry, and adds lines through the order adders. The
// opener sets OpenKTSN (and OpenRoomDetailSN to make that place's hand
// current), shows it modally; the bill's lock is cleared whenever it closes.
class TFrmMz_BuyItem : public TFrmPub_UntLogoForm, private OrderHost
{
    Q_OBJECT
public:
    explicit TFrmMz_BuyItem(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmMz_BuyItem() override;

    // Inputs.
    QString OpenKTSN;
    QString OpenRoomDetailSN;

    // Window state.
    QString CurYKSN, CurDishCardSn, CurRoomDetailSN, CurRoomDetailName, CurDiningRoomSN, CurHandStatus;
    QString CurPosName;
    QString CurKind = QStringLiteral("NOR");
    QString CurTypeCode;
    QList<ButtonEntry> TypeEntries;
    QList<ButtonEntry> ItemEntries;
    int TypePage = 1;
    int ItemPage = 1;
    double KeypadValue = 0;
    QStringList PrinterNames;
    // The adders with the dialog results and the last added item.
    OrderAdders &adders() { return m_adders; }
    QString &DialogResult() { return m_adders.DialogResult; }
    QString &DialogPersonName() { return m_adders.DialogPersonName; }

    // Controls.
    QLabel *lblTitle = nullptr;
    QLabel *lblNoWarehouse = nullptr; // shown while this computer has no bar warehouse
    QGroupBox *LeftHandTree = nullptr;
    QTreeWidget *Tv = nullptr;
    QList<QPushButton *> T; // T1 ... T12
    QList<QPushButton *> D; // D1 ... D36
    QWidget *MidInputPanel = nullptr;
    QLineEdit *EdtItemCode = nullptr;
    QLineEdit *EdtChangeNumber = nullptr;
    QGroupBox *GItembox = nullptr;
    QTableView *BuyitemGrid = nullptr;
    QGroupBox *GboxItem = nullptr;
    QTableView *ChoiceGrid = nullptr;
    QPushButton *btnChoiceItem = nullptr;
    QPushButton *btnCancelItem = nullptr;
    QPushButton *btnUpItem = nullptr;
    QPushButton *btnDownItem = nullptr;
    QPushButton *btnCheckOut = nullptr;
    QPushButton *btnClose = nullptr;
    // Every command button by its name (btnChangeWaiter, btnGiveItem, ...).
    QPushButton *command(const QString &name) const;

    // The lines listed for the current hand, as the grid shows them.
    const QList<orders::OrderLine> &lines() const { return m_lines->rows(); }
    // The grid's selected line, or nullptr.
    const orders::OrderLine *selectedLine() const;
    void selectLine(const QString &buyItemLsh);
    const QList<ButtonEntry> &matches() const { return m_matches->rows(); }
    bool choiceVisible() const;

    // Operations the commands use.
    void LoadHands();
    void LoadLines();
    void ShowHandTotals();
    void ShowCardItems();
    void chooseHand(int index);
    // On a line of the grid (written by the choice), or on a new line whose
    // claim the adder writes with it.
    QString ChooseTechnician(orders::OrderLine &line, std::optional<dispatch::TechnicianClaim> *newLineClaim = nullptr);
    void ChooseEmployee(const QString &prompt);
    void AskNumber();
    void AskSupervisor(const QString &code);
    void AskCancelReason();
    // The selected line to the new quantity.
    void SetLineQuantity(double quantity);

    // Commands on the selected line, the current hand and the bill
    // (UntMz_BuyItemLines.cpp).
    void btnGiveItemClick();
    void btnChangeNumberClick();
    void EdtChangeNumberKeyPress(); // Enter in the quantity edit
    void btnBillCancelClick();
    void btnHandCancelClick();
    void btnChangeItemClick();
    void btnWaiterPrintClick();
    void btnChoieSalerClick();
    void btnAddHandClick();
    void btnChangeWaiterClick();
    void btnChangeShiftClick();
    void btnTransferItemClick();
    void btnTimePrintClick();
    void btnFeeMoneyClick();
    void btnSpiltBillClick();

    // Item choice.
    void ShowTypePage(int page);
    void SelectType(const ButtonEntry &entry, int page);
    void ShowItemPage(int page);
    void TClick(int index); // 0-based
    void DClick(int index);
    void EdtItemCodeEnter();
    void btnChoiceItemClick();
    void btnCancelItemClick();
    void btnUpItemClick();
    void btnDownItemClick();

    void btnCheckOutClick();
    void btnCloseClick();

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // OrderHost.
    QString chooseTechnician(orders::OrderLine &line, std::optional<dispatch::TechnicianClaim> &claim) override
    {
        return ChooseTechnician(line, &claim);
    }
    PersonChoice chooseEmployee(const QString &prompt) override;
    void information(const QString &text) override;

    void buildLayout();
    QWidget *buildItemPanel();
    QWidget *buildInputStrip();
    QWidget *buildCommandBar();
    QWidget *buildChoiceBox();
    QPushButton *addCommand(QWidget *parent, const char *name, const QString &caption);
    // Every command button runs the handler registered under its object
    // name; a button with none says the function is not yet available.
    // The handlers are registered by installCommands(), one group per
    // source file of this window.
    void installCommands();
    // The service clock: start, stop, add clock and the time changes.
    void installClockCommands();
    void btnNowTimeClick();
    void btnHandEndTimeClick();
    void btnAddTimeClick();
    void btnChangeTimeClick();
    void btnChangeEndTimeClick();
    // The parts of a set line in their own window.
    void installSetCommands();
    void btnModTaoCaiClick();
    // Opens the time dialog on the selected line after the checks: its
    // start, or (endTime) its end.
    void changeLineTime(bool endTime);
    void installLineCommands();
    // The selected line as the line commands check it; nullopt (and the
    // focus back on the code edit) when the grid has none.
    std::optional<orders::OrderLine> commandLine();
    // A command refused: the message, the focus back on the code edit.
    void refuseCommand(const QString &text, const QString &title = QStringLiteral("提示"));
    // The right, read afresh; false after the common refusal.
    bool holdsRight(int moduleId);
    // After a command changed lines: the grid again, the totals when this
    // computer shows them, the focus on the code edit.
    void afterLineCommand();
    // Opens one of the service-line dialogs (told "not yet available" by its
    // caption when none is installed); the lines reload when it changed the
    // line; the focus goes back to the code edit.
    void changeInLineDialog(const QString &caption, const std::function<bool(dispatch::ServiceLineDialogs &)> &open);
    void onCommand(const QString &buttonName, std::function<void()> handler);
    void notYetAvailable(const QString &caption);
    void afterAdd(bool added);
    void addChosenMatch(bool silentFailure);
    void closeChoice();
    bool calcItemMoney() const;
    bool owns(QObject *watched) const;
    void setButton(QPushButton *b, const ButtonSlot &slot, const QList<ButtonEntry> &entries);
    void focusCode();

    OrderAdders m_adders;
    QHash<QString, std::function<void()>> m_commands;
    QList<OrderHand> m_hands;
    RowTableModel<orders::OrderLine> *m_lines = nullptr;
    RowTableModel<ButtonEntry> *m_matches = nullptr;
    QList<ButtonSlot> m_typeSlots;
    QList<ButtonSlot> m_itemSlots;
    bool m_loadingTree = false;
    bool m_shown = false;
    bool m_closed = false;
};

} // namespace lumba::frontdesk

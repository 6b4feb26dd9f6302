#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "core/ui/RowTableModel.h"
#include "frontdesk/PlaceChoice.h"

class QLineEdit;
class QPushButton;
class QTableView;
class QTreeWidget;

namespace lumba::frontdesk {

class TTouchLabel;

// "位置选择": picks a place by area and room, with the mouse, the row
// buttons or a typed code. In "ChangeHand" it lists the free places and
// moves the open hand there itself; in "TransferItem" it lists the open
// hands and gives the chosen one back. ChoiceResult is "y" when a choice
// was made (and carried out), "n" when abandoned.
class TFrmMz_HandChoice : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmMz_HandChoice(AppContext &ctx, QWidget *parent = nullptr);

    QString ChoiceMode; // "ChangeHand" or "TransferItem"
    QString HandKTSN;
    QString HandYKSN;
    QString HandRoomDetailSN;
    QString HandRoomDetailName;
    QString HandDishCardSN;
    QString HandDiningRoomSN;
    QString ChoiceResult = QStringLiteral("n");

    QTreeWidget *tv = nullptr;
    QTableView *RoomGrid = nullptr;
    QTableView *OpenRoomGrid = nullptr;
    TTouchLabel *lblRoomCode = nullptr;
    QLineEdit *EdtRoomCode = nullptr;
    QPushButton *btnDownType = nullptr;
    QPushButton *btnUpType = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnClose = nullptr;

    bool changingHand() const { return ChoiceMode == QLatin1String("ChangeHand"); }
    const QList<PickerPlace> &places() const { return m_places->rows(); }
    const QList<PickerHand> &hands() const { return m_hands->rows(); }
    // Lists the area of the tree's node (0-based).
    void listArea(int index);
    void btnOkClick();
    void btnCloseClick();
    void btnDownTypeClick();
    void btnUpTypeClick();
    void RoomCodeLabelClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableView *shownList() const;
    void clearOutputs();
    void chooseChangeHand();
    void chooseTransferItem();

    RowTableModel<PickerPlace> *m_places = nullptr;
    RowTableModel<PickerHand> *m_hands = nullptr;
    QList<PickerArea> m_areas;
    // The inputs as given when the picker was shown.
    QString m_ktsn, m_yksn, m_roomDetailSN, m_roomDetailName;
    bool m_shown = false;
};

} // namespace lumba::frontdesk

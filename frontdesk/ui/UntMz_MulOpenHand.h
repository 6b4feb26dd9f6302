#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "frontdesk/GroupOpening.h"
#include "frontdesk/PlaceChoice.h"

class QLineEdit;
class QPushButton;
class QTableView;

namespace lumba {
class TCodeEdMlt;
template <typename Row>
class RowTableModel;
template <typename Row>
class TypedLookupList;
} // namespace lumba

namespace lumba::frontdesk {

// "团体开单": one bill for a group, each place a hand of its own. Places are
// gathered from the places of a room type or by the quick add; the hands
// stay drafts in the dialog until "PgUp 开单" or "PgDn 下单" writes the
// whole group at once. The caller reads GroupResult: "y" when opened, "n"
// when abandoned.
class TFrmMz_MulOpenHand : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmMz_MulOpenHand(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmMz_MulOpenHand() override;

    QString GroupKTSN;
    QString CurRoomTypeSN;
    QString GroupResult;

    // Top.
    QLineEdit *EdtLinkman = nullptr;
    QPushButton *btnClientChoice = nullptr;
    QLineEdit *EdtMemo = nullptr;
    QLineEdit *EdtDeliver = nullptr;
    QPushButton *btnZiKeChoice = nullptr;
    // "待选择" and "已选择".
    TCodeEdMlt *EdtRoomType = nullptr;
    QTableView *PlaceGrid = nullptr;
    QPushButton *btnChoiced = nullptr;
    QPushButton *btnNotChoiced = nullptr;
    QTableView *ChoicedGrid = nullptr;
    // "快捷开单".
    QLineEdit *EdtRoomCode = nullptr;
    QLineEdit *EdtFreeBeds = nullptr;
    QLineEdit *EdtPersonNum = nullptr;
    QLineEdit *EdtDishCardSn = nullptr;
    // Commands.
    QPushButton *btnOpenHand = nullptr;
    QPushButton *btnOpenDesk = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnBindItem = nullptr;

    const GroupDraft &draft() const { return m_draft; }
    const QList<OpeningPlace> &places() const;

    void btnClientChoiceClick();
    void btnZiKeChoiceClick();
    // Adds the current place of the places grid.
    void AddCurrentPlace();
    void btnNotChoicedClick();
    void EdtRoomTypeChange();
    void EdtRoomCodeEnter();
    void EdtPersonNumEnter();
    // Enter in the bill card number box.
    void QuickAdd();
    void btnBindItemClick();
    void btnOpenHandClick();
    void btnOpenDeskClick();
    void btnCancelClick();
    // Writes the group; true when it was opened.
    bool SaveGroupOpening();

protected:
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool FormShow();
    void loadPlaces(int keepRow = 0);
    OpeningContext openingContext();
    // The hand of a place for the group, with a new hand number; false after
    // a message when the number could not be drawn.
    bool addPlace(const OpeningPlace &place, int persons, const QString &dishCardSn);
    std::optional<OpeningPlace> placeOfCode(const QString &code);
    // The place of the code box with its free beds shown; nullopt after a
    // message.
    std::optional<OpeningPlace> takeTypedPlace();

    GroupDraft m_draft;
    TypedLookupList<PickerArea> *m_roomTypes = nullptr;
    RowTableModel<OpeningPlace> *m_places = nullptr;
    RowTableModel<Hand> *m_hands = nullptr;
    int m_freeBeds = 0;
};

} // namespace lumba::frontdesk

#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "customer/LockerBoard.h"
#include "frontdesk/Lockers.h"

#include <QIcon>
#include <QList>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QTableView;
class QTimer;
class QToolButton;

namespace lumba::customer {

// 储物柜状态: the lockers of one type as 72 picture buttons a page (8 to a
// row, three pages at most), each showing its state and the current
// hire's note. F8 sets a locker free and F9 occupied (right 51); Enter in
// the number field says what state a locker is in. Every three minutes,
// and after each change, the board marks the lockers of hires in force as
// hired and draws itself again.
class TFrmST_CabinetStatus : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmST_CabinetStatus(AppContext &ctx, QWidget *parent = nullptr);

    QTableView *DBGridEh3 = nullptr;
    QLineEdit *EdtCabinetCode = nullptr;
    QPlainTextEdit *StatusMemo = nullptr;
    QPushButton *btnUpArr = nullptr;
    QPushButton *btnDownArr = nullptr;
    QList<QToolButton *> D; // D1 to D72
    QTimer *TimerStatus = nullptr;

    int CabinetCount = 0;
    int CurPage = 1;

    void FormShow();
    void TimerStatusTimer();
    void LoadCabinetList();
    void ShowCabinetPage(int page);
    void SetCabinetButton(int k, const QString &key, const QString &caption);
    void ClearCabinetButtons(int k);
    void btnUpArrClick();
    void btnDownArrClick();
    void btnDelClick(); // F8 改空闲
    void btnAddClick(); // F9 改占用
    void EdtCabinetCodeKeyDown();
    void qryCabinetTypeAfterScroll();

    // The picture of a state ("KX", "ZY", "YD", "TY"), and of an empty place.
    QIcon statePicture(const QString &state) const { return m_pictures.value(state); }
    QIcon emptyPlacePicture() const { return m_emptyPlace; }
    // How the status dialog is run (tests answer it so that nothing blocks).
    std::function<int(TFrmPub_UntLogoForm *)> runModal = [](TFrmPub_UntLogoForm *f) { return f->ShowModal(); };

protected:
    void firstShow() override;
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    // Enter in the number field looks the locker up, and nothing else.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Sets the place's caption out to fit the place.
    static void fitCaption(QToolButton *b);
    void openStatusDialog(const QString &target);
    QString currentTypeId() const;

    RowTableModel<frontdesk::LockerTypeRow> *m_types = nullptr;
    QList<LockerBoardEntry> m_entries;
    QHash<QString, QIcon> m_pictures;
    QIcon m_emptyPlace;
    bool m_loadingTypes = false;
};

} // namespace lumba::customer

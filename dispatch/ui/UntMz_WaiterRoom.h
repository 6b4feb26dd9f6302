#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "core/ui/RowTableModel.h"
#include "dispatch/WaiterLevels.h"
#include "dispatch/WaiterSetup.h"

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace lumba {

// "休闲室生活照": each technician's sex, native place, measurements, phone
// and rest room, his life photo and life video file; and the rest rooms
// themselves. Saving a technician renews the memo his roster rows and
// plates show.
class TFrmMz_WaiterRoom : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmMz_WaiterRoom(AppContext &ctx, QWidget *parent = nullptr);

    // How a file is chosen (tests replace it): the caption and filter of
    // the file dialog; empty when abandoned.
    std::function<QString(const QString &caption, const QString &filter)> chooseFile;

    QTabWidget *pgc = nullptr;
    QTableView *gridWaiter = nullptr;
    QComboBox *cboSex = nullptr;
    QLineEdit *EdtJiGuan = nullptr;
    QLineEdit *EdtMemo = nullptr;
    QLineEdit *EdtPhone = nullptr;
    QComboBox *cboWaiterRoom = nullptr;
    QGroupBox *grpPicture = nullptr;
    QLabel *imgLifePicture = nullptr;
    QPushButton *btnLoadPicture = nullptr; // "装入技师生活照片"
    QLineEdit *EdtAviFile = nullptr;
    QPushButton *btnAviFile = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnExit = nullptr;
    QTableView *gridRoom = nullptr;
    QLineEdit *EdtWaiterRoomName = nullptr;
    QPushButton *btnRoomAdd = nullptr;
    QPushButton *btnRoomDel = nullptr;
    QPushButton *btnRoomSave = nullptr;
    QPushButton *btnAllInOneRoom = nullptr;

    RowTableModel<dispatch::RestRoomWaiter> *waiters = nullptr;
    RowTableModel<dispatch::WaiterRoom> *rooms = nullptr;

    // The photo file chosen for the current technician; empty when none.
    QString chosenPicture() const { return m_pictureFile; }

    void btnLoadPictureClick();
    void btnAviFileClick();
    void btnSaveClick();
    void btnRoomAddClick();
    void btnRoomDelClick();
    void btnRoomSaveClick();
    void btnAllInOneRoomClick();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void loadWaiters(const QString &current = {});
    void loadRooms(const QString &current = {});
    void waiterChanged();
    void roomChanged();
    // The fields of the current technician as a row.
    dispatch::RestRoomWaiter edited() const;
    // Writes edited fields of the current technician (no photo); quiet.
    void postWaiter();
    // Writes an edited room name; false when that failed (and said so).
    bool postRoom();
    void showPicture(const QByteArray &jpeg);

    int m_waiterRow = -1;
    int m_roomRow = -1;
    QString m_pictureFile;
    bool m_shown = false;
};

} // namespace lumba

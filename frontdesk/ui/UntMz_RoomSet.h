/*
 * Declares the place-list window. Its public fields hold the type whose places are shown and the
 * tree and grid widgets built in the constructor. runModal is how the window runs its editor; it
 * is an assignable std::function that defaults to ShowModal, so a caller can replace it. m_data is
 * the FrontdeskData shared with the editor.
 */
#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "frontdesk/RoomSetup.h"
#include "core/ui/RowTableModel.h"

#include <functional>

class QGroupBox;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumba::frontdesk {

struct FrontdeskData;

// 房床设置 (right 24): the places of one place type; the editor opens on the
// grid's row.
class TFrmMz_RoomSet : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmMz_RoomSet(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmMz_RoomSet() override;

    // Set by RoomTypeTree to the first type and by tvChange to the picked node; ShowRoomList loads
    // the places of this id.
    QString CurTypeID;
    QString CurTypeName;
    QTreeWidget *tv = nullptr;
    QGroupBox *gbRooms = nullptr;
    QTableView *gridRoom = nullptr;

    // ShowDetailForm deletes the form right after this returns, so any replacement must finish
    // with the form before returning.
    std::function<void(TFrmPub_UntLogoForm *)> runModal = [](TFrmPub_UntLogoForm *f) { f->ShowModal(); };

    void FormShow();
    void RoomTypeTree();
    void tvChange(QTreeWidgetItem *node);
    void ShowRoomList();
    void btnAddClick();
    void BtnSaveClick(); // 编辑
    void ShowDetailForm(const QString &mode);

protected:
    void firstShow() override { FormShow(); }
    void closeEvent(QCloseEvent *e) override;

private:
    void showCurrent();

    // A reference, not a copy: the editor changes the same qrySN_Room this window displays.
    FrontdeskData &m_data;
    RowTableModel<RoomRow> *m_model = nullptr;
};

} // namespace lumba::frontdesk

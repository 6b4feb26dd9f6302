#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "dispatch/QueueRoster.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumba::dispatch {

class RosterGridModel;

// The roster editor ("分组分班"): which technicians belong to which queue in
// which technician shift, and their drop order. Left the tree of shifts and
// their queues, in the middle the roster of the queue and shift chosen
// (the drop order can be typed over), right the technicians who can be
// added; the arrows add and remove.
class TFrmMz_WaterGroupBanCi : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmMz_WaterGroupBanCi(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmMz_WaterGroupBanCi() override;

    QTreeWidget *Tv = nullptr;
    QGroupBox *grpRoster = nullptr;
    QTableView *DataGrid = nullptr;
    QLineEdit *EdtWaiterCode = nullptr;
    QPushButton *btnLeft = nullptr;
    QPushButton *btnRight = nullptr;
    QTableView *DBGridEh1 = nullptr;
    QLabel *lblHint = nullptr;

    // The current choice: empty when none (after a shift node was chosen).
    QString CurBanCiID, CurBanCiName, CurWaiterGroupID, CurWaiterGroupName;

    void LoadTree();
    void LoadRoster();
    void LoadCandidates();
    void TvChange(QTreeWidgetItem *node);
    void btnLeftClick();
    void EdtWaiterCodeKeyDown();
    void btnRightClick();
    void btnAddClick(); // 打印
    void btnDelClick(); // 导出

    RosterGridModel *rosterModel() const { return m_roster; }
    RowTableModel<RosterCandidate> *candidateModel() const { return m_candidates; }

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void commitRosterEdit();
    bool hasChoice() const { return !CurBanCiID.isEmpty() && !CurWaiterGroupID.isEmpty(); }
    void warnNoChoice(const QString &text);

    RosterGridModel *m_roster = nullptr;
    RowTableModel<RosterCandidate> *m_candidates = nullptr;
    bool m_shown = false;
};

// The roster grid: its drop order column is typed over and saved through
// the roster logic; the other columns are read-only.
class RosterGridModel : public RowTableModel<RosterRow>
{
    Q_OBJECT
public:
    enum Column { Code, Name, Sex, Status, DropOrder };
    using Save = std::function<bool(const RosterRow &row, int dropOrder)>;

    explicit RosterGridModel(Save save, QObject *parent = nullptr);
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    Save m_save;
};

} // namespace lumba::dispatch

#pragma once

#include "core/ui/Pub_UntDoubleTable.h"
#include "frontdesk/FrontdeskData.h"
#include "frontdesk/SetItems.h"
#include "frontdesk/ui/EditGridModel.h"
#include "frontdesk/ui/FieldBinder.h"

class QComboBox;
class QTableView;

namespace lumba::frontdesk {

// 套餐项目: the editor of one set on the list's rows (SetQuery), with its
// parts. OpenMode "add" starts a new set. 保存 checks and stores the set
// with its parts; a set that was stored before carries a changed code,
// name and unit into its parts and special prices. 加项 stores the set
// (after the same checks) before it picks a part.
class TFrmPub_TaoCaiItemDetail : public TFrmPub_UntDoubleTable
{
    Q_OBJECT
public:
    explicit TFrmPub_TaoCaiItemDetail(AppContext &ctx, QWidget *parent = nullptr);

    WorkingList<SetRow> *SetQuery = nullptr;
    QString OpenMode;
    QString OldCode;
    QString OldName;

    QPushButton *btnNew = nullptr;   // 新增
    QPushButton *btnPrior = nullptr; // 前项
    QPushButton *btnNext = nullptr;  // 后项
    QPushButton *btnAddPart = nullptr; // 加项
    QPushButton *btnDelPart = nullptr; // 删项
    QPushButton *btnKeMu = nullptr;
    QLineEdit *EdtTaoCaiID = nullptr;
    QLineEdit *EdtTaoCaiName = nullptr;
    QComboBox *cbUnit = nullptr;
    QTableView *gridParts = nullptr;
    QWidget *TabSheet2 = nullptr;

    void FormShow();
    void NewSet();
    void LoadSetParts();
    void btnNewClick();
    void btnPriorClick();
    void btnNextClick();
    void BtnSaveClick();
    void btnDelClick();
    void btnAddPartClick();
    void btnDelPartClick();
    void btnKeMuClick();
    // The save's checks and the store; quiet: no "保存成功!".
    bool save(bool quiet);

    const SetRow &set() const { return m_set; }
    const QList<SetPartRow> &parts() const { return m_parts->rows(); }
    bool isEditing() const { return m_state != State::Browse || m_pendingParts.any(); }

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    enum class State { Browse, Edit, Insert };

    void edited();
    void showSet();
    void move(int step);
    SetItems setItems();

    FieldBinder<SetRow> m_fields;
    EditGridModel<SetPartRow> *m_parts = nullptr;
    PendingRows m_pendingParts;
    SetRow m_set;
    State m_state = State::Browse;
    bool m_shown = false;
};

} // namespace lumba::frontdesk

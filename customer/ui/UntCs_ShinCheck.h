#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "customer/SkinChecks.h"

#include <array>
#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTextEdit;

namespace lumba {
class TCodeEdMlt;
template <typename Row>
class TypedLookupList;
} // namespace lumba

namespace lumba::customer {

struct SkinPhrase;
class TFrmCs_ShinCheckDetail;

// 肤质检测: the checks of the last eight days (or of the search) with the
// current check's photos, notices and methods beside them. The photos are
// read for the check on show only. "肤质检测" and "编辑" open the check
// entry and search again after it; "印检测单" prints the check sheet.
class TFrmCs_ShinCheck : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmCs_ShinCheck(AppContext &ctx, QWidget *parent = nullptr);

    QTableView *DbCheckGrid = nullptr;
    std::array<QLabel *, 2> imgPhoto{};
    QTextEdit *EdtNoticeLog = nullptr;
    QTextEdit *EdtDoctorRxLog = nullptr;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnQuery = nullptr;
    QWidget *pnlQuery = nullptr;
    QLineEdit *EdtCardCode = nullptr;
    QLineEdit *EdtClientName = nullptr;
    QLineEdit *EdtWaiter = nullptr;
    TCodeEdMlt *EdtBuWei = nullptr;
    TCodeEdMlt *EdtBuWeiStatus = nullptr;
    QDateEdit *EdtStartDate = nullptr;
    QDateEdit *EdtEndDate = nullptr;
    QPushButton *btnFind = nullptr;
    QPushButton *btnClose = nullptr;

    // How the check entry is shown (tests drive it without blocking).
    std::function<void(TFrmCs_ShinCheckDetail *)> runDetail;

    void FormShow();
    void btnAddClick();
    void DbCheckGridDblClick();
    void qrySkinCheckAfterScroll();
    void btnDeleteClick();
    void BtnSaveClick();
    void btnQueryClick();
    void btnFindClick();
    void btnCloseClick();

    const QList<SkinCheck> &rows() const { return m_rows->rows(); }
    int currentRow() const;

protected:
    void firstShow() override;

private:
    void openDetail(const QString &mode);

    RowTableModel<SkinCheck> *m_rows = nullptr;
    TypedLookupList<SkinPhrase> *m_parts = nullptr;
    TypedLookupList<SkinPhrase> *m_states = nullptr;
};

} // namespace lumba::customer

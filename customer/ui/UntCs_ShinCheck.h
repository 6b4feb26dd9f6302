#pragma once

#include "core/ui/RowTableModel.h"
#include "customer/SkinChecks.h"
#include "customer/ui/SkinListWindow.h"

#include <array>

class QLabel;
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
class TFrmCs_ShinCheck : public SkinListWindow
{
    Q_OBJECT
public:
    explicit TFrmCs_ShinCheck(AppContext &ctx, QWidget *parent = nullptr);

    std::array<QLabel *, 2> imgPhoto{};
    QTextEdit *EdtNoticeLog = nullptr;
    QTextEdit *EdtDoctorRxLog = nullptr;
    // The search panel's part and state.
    TCodeEdMlt *EdtBuWei = nullptr;
    TCodeEdMlt *EdtBuWeiStatus = nullptr;

    // How the check entry is shown (tests drive it without blocking).
    std::function<void(TFrmCs_ShinCheckDetail *)> runDetail;

    void FormShow();
    void btnAddClick();
    void DbCheckGridDblClick();
    void qrySkinCheckAfterScroll();
    void btnDeleteClick();
    void BtnSaveClick();
    void btnFindClick() override;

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

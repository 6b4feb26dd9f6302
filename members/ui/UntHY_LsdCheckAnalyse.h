#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "members/ChainSettlement.h"
#include "members/HeadOfficeDb.h"

#include <functional>

class QDateEdit;
class QPrintPreviewWidget;

namespace lumba {
class ReportPreview;
}

namespace lumba::members {

// The chain-store settlement of stored-value cards over a range of
// business days, in two reports on two pages: what this store settles with
// the other stores for their cards used here, and what the other stores
// settle with this store for its cards used there. "打印" and "导出" take
// the page shown; there is no template designer.
class TFrmHY_LsdCheckAnalyse : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmHY_LsdCheckAnalyse(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmHY_LsdCheckAnalyse() override;

    QDateEdit *EdtStartDate = nullptr;
    QDateEdit *EdtEndDate = nullptr;
    QPushButton *btnFind = nullptr;
    QWidget *TabSheet2 = nullptr;
    QPrintPreviewWidget *FrxPrvBenDian = nullptr;
    QPrintPreviewWidget *FrxPrvQiTaDian = nullptr;

    // What opens an exported document; the program's desktop by default
    // (tests put a recorder here).
    std::function<void(const QString &path)> openExported;

    void FormShow();
    void btnFindClick();
    void btnDelClick(); // "打印"
    void BtnSaveClick(); // "导出"
    // Builds both reports of the dates chosen and shows them; a head
    // office out of reach or a database failure says so and leaves the
    // reports shown as they were. True when built.
    bool BuildSettlement(bool search);

    const ChainSettlement &settlement() const { return m_settlement; }
    ReportPreview *preview(int page) const { return page == 0 ? m_benDian : m_qiTaDian; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    HeadOfficeDb m_ho;
    ReportPreview *m_benDian = nullptr;
    ReportPreview *m_qiTaDian = nullptr;
    ChainSettlement m_settlement;
    bool m_shown = false;
};

} // namespace lumba::members

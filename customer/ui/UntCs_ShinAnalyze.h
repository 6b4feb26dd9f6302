#pragma once

#include "core/ui/RowTableModel.h"
#include "customer/SkinAnalysis.h"
#include "customer/ui/SkinListWindow.h"

class QTextEdit;

namespace lumba::customer {

class TFrmCs_ShinAnalyzeDetail;

// 皮肤分析: the analyses of the last eight days (or of the search), with
// the current one's answer log, care design and result text beside them;
// "皮肤分析" and "编辑" open the questionnaire on this list's rows, the two
// report buttons print the current analysis's care reports.
class TFrmCs_ShinAnalyze : public SkinListWindow
{
    Q_OBJECT
public:
    explicit TFrmCs_ShinAnalyze(AppContext &ctx, QWidget *parent = nullptr);

    QTextEdit *EdtFieldLog = nullptr;
    QTextEdit *EdtHuLiSheJiLog = nullptr;
    QTextEdit *EdtFieldFxLog = nullptr;

    // How the questionnaire is shown (tests drive it without blocking).
    std::function<void(TFrmCs_ShinAnalyzeDetail *)> runDetail;

    void FormShow();
    void btnAddClick();
    void DbCheckGridDblClick();
    void btnDeleteClick();
    void BtnSaveClick();
    void btnDelClick();
    void btnFindClick() override;

    const QList<SkinAnalysis> &rows() const { return m_rows->rows(); }
    int currentRow() const;

protected:
    void firstShow() override;

private:
    void openDetail(const QString &mode);
    void showCurrent();

    RowTableModel<SkinAnalysis> *m_rows = nullptr;
};

} // namespace lumba::customer

#pragma once

#include "checkout/TakingsCharts.h"
#include "core/ui/Pub_BaseWindows.h"

#include <optional>

class QButtonGroup;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lumba {

class TCodeEdMlt;
template <typename Row>
class TypedLookupList;

// "项目统计分析": the conditions of the item sales chart. With QueryMode
// "CheckTypeXS" it shows the page "项目记帐分析": the dates, and the sales
// of an accounting subject (chosen in the finance area's chooser) or of an
// item category. "查找" takes the conditions (Query) with the chosen
// subject's or category's code and name; OK does the same and closes;
// exit closes and leaves Query empty unless "查找" was pressed.
class TFrmTx_ChartQryHlp : public TFrmPub_UntQryWin
{
    Q_OBJECT
public:
    explicit TFrmTx_ChartQryHlp(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmTx_ChartQryHlp() override;

    QString QueryMode;
    std::optional<checkout::ItemCheckFilter> Query;
    QString FilterCode;
    QString FilterName;

    QWidget *tbCheckTypeXS = nullptr;
    QDateEdit *EdtStartDate = nullptr;
    QDateEdit *EdtEndDate = nullptr;
    QButtonGroup *rgMode = nullptr;
    QRadioButton *rbKeMu = nullptr;
    QRadioButton *rbDishType = nullptr;
    QLineEdit *EdtKMName = nullptr;
    QPushButton *btnKMChoice = nullptr;
    TCodeEdMlt *edtDishType = nullptr;
    QPushButton *BtnFind = nullptr;

    // The chosen subject's code and name.
    void btnKMChoiceClick();
    void BtnFindClick();
    void BtnSaveClick();

protected:
    void firstShow() override;

private:
    TypedLookupList<checkout::ChartCategory> *m_categories = nullptr;
    QString m_subjectCode, m_subjectName;
};

} // namespace lumba

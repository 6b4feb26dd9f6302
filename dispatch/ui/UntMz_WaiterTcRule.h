#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "dispatch/SalesCommission.h"

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace lumba {

template <typename Row>
class RowTableModel;

// The sales commission rules: the list of rules, and for the current rule
// its name, mode, floor and bands. Band changes of a stored rule are
// written at once; a new rule is written with its bands by 保存.
class TFrmMz_WaiterTcRule : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmMz_WaiterTcRule(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmMz_WaiterTcRule() override;

    void btnAddClick();
    void btnDelClick();
    void BtnSaveClick();
    void btnAddBandClick();
    void btnDelBandClick();
    // Shows the rule of the grid row (and keeps what was typed for the one before).
    void selectRule(int row);

    QTableView *gridRule = nullptr;
    QLineEdit *EdtTcRuleName = nullptr;
    QRadioButton *rbQD = nullptr;
    QRadioButton *rbFD = nullptr;
    QDoubleSpinBox *EdtBaoDi = nullptr;
    QTableView *gridBand = nullptr;
    QPushButton *btnAddBand = nullptr;
    QPushButton *btnDelBand = nullptr;

    // The rule on screen with its bands as they stand in the editor.
    struct EditedRule
    {
        dispatch::CommissionRule rule;
        QList<dispatch::CommissionBand> bands;
        bool stored = false;
    };
    const QList<EditedRule> &editedRules() const { return m_rules; }
    int currentRule() const { return m_current; }

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void loadRules();
    void commitBandEditor();
    void showRule();
    void keepTypedRule();
    void showBands();
    QList<dispatch::CommissionBand> bandsOnScreen() const;
    void bandsChanged();
    void refreshGrid();

    QList<EditedRule> m_rules;
    int m_current = -1;
    bool m_filling = false;
    bool m_shown = false;
    RowTableModel<EditedRule> *m_model = nullptr;
    RowTableModel<dispatch::CommissionBand> *m_bandModel = nullptr;
};

} // namespace lumba

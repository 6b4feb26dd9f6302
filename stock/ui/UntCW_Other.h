#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "stock/FinanceSettings.h"

#include <QSet>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumba::stock {

// The finance settings ("基础资料"): the subjects tree, the summaries
// tree, the income and expense types and the settlement types, each on
// its page, with the system rows protected.
class TFrmCW_Other : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmCW_Other(AppContext &ctx, QWidget *parent = nullptr);

    enum Page { KeMuPage, ZhaiYaoPage, TypePage, CheckTypePage };

    // The codes of the subject and summary nodes last chosen or added:
    // the parents of the next new node.
    QString CurrentKeMuTreeID;
    QString CurrentZhaiYaoID;

    QPushButton *btnAddParent = nullptr;
    // 记帐科目
    QTreeWidget *TvKeMu = nullptr;
    QLineEdit *EdtKeMuName = nullptr;
    QLineEdit *EdtKeMuID = nullptr;
    QComboBox *cbYeFxFlag = nullptr;
    QLabel *lblYeFxFlag = nullptr;
    QCheckBox *chkLastNode = nullptr;
    QCheckBox *chkKeMuStop = nullptr;
    // 摘要记录
    QTreeWidget *TvZhaiYao = nullptr;
    QLineEdit *EdtZhaiYaoName = nullptr;
    QLineEdit *EdtZhaiYaoID = nullptr;
    // 收支单据类别
    QTableView *gridType = nullptr;
    QLineEdit *EdtTypeName = nullptr;
    QLineEdit *EdtTypeID = nullptr;
    QLineEdit *EdtTypeMemo = nullptr;
    QSpinBox *spnTypeOrder = nullptr;
    QCheckBox *chkTypeStop = nullptr;
    // 结算方式
    QTableView *gridCheckType = nullptr;

    RowTableModel<InOutTypeRow> &types() { return *m_types; }
    RowTableModel<CheckTypeRow> &checkTypes() { return *m_checkTypes; }

    // The tree code of a new node under the parent; the new code becomes
    // current. Nothing (after the refusal) below the fourth level or past 9999.
    std::optional<QString> FindMaxkuID(const QString &parent);
    std::optional<QString> FindMaxzhaiyaoID(const QString &parent);

    void TvKeMuChange(QTreeWidgetItem *item);
    void TvZhaiYaoChange(QTreeWidgetItem *item);
    void typeRowChanged();
    void btnAddClick();
    void btnAddParentClick();
    void btnDelClick();
    void BtnSaveClick();
    // Stores the settlement types edited in the grid (closing does it too).
    bool postCheckTypes(bool tell);
    void reject() override;

protected:
    void firstShow() override;

private:
    void pageChanged(int page);
    void loadKeMuTree(const QString &select = {});
    void loadZhaiYaoTree(const QString &select = {});
    void loadTypes(const QString &select = {});
    void loadCheckTypes();
    void showSubject(const SubjectRow &s);
    void showDirection();
    void saveSubject();
    void saveSummary();
    void saveType();
    FinanceSettings settings();

    RowTableModel<InOutTypeRow> *m_types = nullptr;
    RowTableModel<CheckTypeRow> *m_checkTypes = nullptr;
    std::optional<SubjectRow> m_subject; // the subject on the page (loaded or new)
    std::optional<SummaryRow> m_summary;
    bool m_typeInserting = false;
    QSet<QString> m_changedCheckTypes; // keys edited since the last save
    QSet<QString> m_newCheckTypes;     // keys added and not stored yet
};

} // namespace lumba::stock

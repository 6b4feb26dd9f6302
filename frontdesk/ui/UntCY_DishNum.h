#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "frontdesk/Ingredients.h"
#include "frontdesk/ui/EditGridModel.h"
#include "core/ui/RowTableModel.h"

#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumba::frontdesk {

// 项目配料设置: the ingredients of the consumed service items, by
// category. 增加 picks a good, 保存 stores the current ingredient with the
// unit chosen; an ingredient is never stored without its unit.
class TFrmCY_DishNum : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmCY_DishNum(AppContext &ctx, QWidget *parent = nullptr);

    QTreeWidget *TV = nullptr;
    QGroupBox *gbItems = nullptr;
    QTableView *gridItem = nullptr;
    QGroupBox *gbDatum = nullptr;
    QTableView *gridDatum = nullptr;
    QLineEdit *EdtGoodsName = nullptr;
    QComboBox *cbUnit = nullptr;
    QDoubleSpinBox *EdtMatchNum = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnDel = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnReport = nullptr;
    QPushButton *btnExit = nullptr;

    // How the report preview is shown; tests replace it.
    std::function<void(TFrmPub_UntLogoForm *)> runModal = [](TFrmPub_UntLogoForm *f) { f->ShowModal(); };

    void FormShow();
    void TVChange(QTreeWidgetItem *node);
    void ShowItems(const QString &category);
    void ShowDatum();
    void btnAddClick();
    void btnDelClick();
    void btnSaveClick();
    void btnReportClick();
    void btnExitClick();
    // Stores the current ingredient when it has changes; false when it was
    // refused (no unit) or the database refused it.
    bool postPending(bool withMessage);

    const QList<IngredientItem> &items() const { return m_items->rows(); }
    const QList<IngredientRow> &datum() const { return m_datum->rows(); }

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    int currentItem() const;
    int currentDatum() const;
    void showCurrentDatum();
    void panelEdited();
    Ingredients ingredients();

    RowTableModel<IngredientItem> *m_items = nullptr;
    EditGridModel<IngredientRow> *m_datum = nullptr;
    RowTableModel<UnitTransformRow> *m_units = nullptr;
    PendingRows m_pending;
    QString m_kind = QStringLiteral("NOR");
    QString m_category;
    int m_shownDatum = -1;
    bool m_loading = false;
    bool m_shown = false;
};

} // namespace lumba::frontdesk

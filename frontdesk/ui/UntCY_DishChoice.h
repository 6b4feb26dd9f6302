#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "frontdesk/ItemPicker.h"
#include "core/ui/RowTableModel.h"

class QPushButton;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumba::frontdesk {

// 项目选择: the modal picker of one sellable item. The caller sets
// ChoiceMode, shows the dialog modally and reads the answers; the choice
// is made when ItemID, ItemName and ItemKind are not empty.
class TFrmCY_DishChoice : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmCY_DishChoice(AppContext &ctx, QWidget *parent = nullptr);

    QString ChoiceMode;
    QString ItemID;
    QString ItemName;
    double ItemPrice = 0;
    QString ItemKind;
    QString UnitID;

    QTreeWidget *tv = nullptr;
    QTableView *gridItem = nullptr;
    QPushButton *btnPrior = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnExit = nullptr;

    // Builds the tree for ChoiceMode and lists the first category (done
    // when the dialog first shows).
    void FormShow();
    void tvChange(QTreeWidgetItem *node);
    void btnOkClick();
    void btnExitClick();
    void btnPriorClick();
    void btnNextClick();

    const QList<PickerItem> &items() const { return m_model->rows(); }

protected:
    void showEvent(QShowEvent *e) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void listItems(const PickerNode &node);

    QList<PickerNode> m_tree;
    RowTableModel<PickerItem> *m_model = nullptr;
    QString m_listKind; // the kind of the node whose items are listed
    bool m_shown = false;
};

} // namespace lumba::frontdesk

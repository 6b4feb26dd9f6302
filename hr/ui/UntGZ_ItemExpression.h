#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "hr/WageItems.h"

class QButtonGroup;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTableView;

namespace lumba::hr {

// The wage items: each item is a money column of the base wage standard
// and of the payroll. Saving an item makes sure its columns exist;
// deleting it drops them, unless amounts are stored there.
class TFrmGZ_ItemExpression : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmGZ_ItemExpression(AppContext &ctx, QWidget *parent = nullptr);

    QTableView *grid = nullptr;
    QLineEdit *EdtFieldName = nullptr;
    QRadioButton *rbAdd = nullptr;
    QRadioButton *rbSub = nullptr;
    QRadioButton *rbUseYes = nullptr;
    QRadioButton *rbUseNo = nullptr;
    QSpinBox *EdtShowOrder = nullptr;
    RowTableModel<WageItem> *model() const { return m_model; }

    void btnAddClick();
    void btnDelClick();
    void BtnSaveClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void reload(const QString &select = {});
    void showItem();
    int currentRow() const;

    RowTableModel<WageItem> *m_model = nullptr;
    bool m_pendingNew = false;
    bool m_shown = false;
};

} // namespace lumba::hr

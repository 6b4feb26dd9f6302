#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "frontdesk/SpecialPrices.h"
#include "frontdesk/ui/EditGridModel.h"

#include <QSet>

class QGroupBox;
class QLabel;
class QTableView;

namespace lumba::frontdesk {

// 特价出品: the front desk's special prices in one grid edited in place.
// 新增 picks an item and adds a row for it; 保存 stores the rows changed
// since (their times checked and written "HH:mm"); closing stores them too.
class TFrmMz_PushItemGl : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmMz_PushItemGl(AppContext &ctx, QWidget *parent = nullptr);

    QGroupBox *gbItems = nullptr;
    QTableView *gridItem = nullptr;
    QLabel *lblHint = nullptr;

    void FormShow();
    void btnAddClick();
    void BtnSaveClick();
    void btnDelClick();
    // Stores the changed and new rows; false when one was refused (it is
    // then the current row). quiet: no "保存成功!".
    bool postPending(bool quiet);

    const QList<SpecialPriceRow> &rows() const { return m_model->rows(); }
    bool hasPending() const { return !m_edited.isEmpty() || !m_new.isEmpty(); }

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    int currentRow() const;

    EditGridModel<SpecialPriceRow> *m_model = nullptr;
    QSet<QString> m_edited;
    QSet<QString> m_new;
    bool m_shown = false;
};

} // namespace lumba::frontdesk

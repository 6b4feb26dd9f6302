/*
 * Declares the modal editor for one supplier. It holds a pointer to the supplier list whose rows
 * it edits. When that pointer is null, it always starts on a new supplier, cannot step, and
 * reports no saves or deletes. The caller sets EditMode between construction and ShowModal,
 * because firstShow reads it.
 */
#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "stock/Partners.h"

class QComboBox;
class QLineEdit;

namespace lumba::stock {

class TFrmCK_Provider;

// The supplier editor ("供应商管理"): one supplier of the supplier list.
class TFrmCK_ProviderDetail : public TFrmPub_UntPopWin
{
    Q_OBJECT
public:
    TFrmCK_ProviderDetail(AppContext &ctx, TFrmCK_Provider *list, QWidget *parent = nullptr);

    // firstShow only tests for "add"; any other value shows the list's current row.
    QString EditMode; // "add" or "mod"

    QPushButton *btnAdd = nullptr;
    QPushButton *btnPrior = nullptr;
    QPushButton *btnNext = nullptr;
    QLineEdit *EdtProviderID = nullptr;
    QLineEdit *EdtProviderName = nullptr;
    QComboBox *cbProviderTypeName = nullptr;
    QLineEdit *EdtlinkMan = nullptr;
    QLineEdit *EdtHandset = nullptr;
    QLineEdit *EdtFax = nullptr;
    QLineEdit *EdtEmail = nullptr;
    QLineEdit *Edthttp = nullptr;
    QLineEdit *EdtAddress = nullptr;
    QLineEdit *EdtPostCode = nullptr;
    QLineEdit *EdtbankName = nullptr;
    QLineEdit *EdtOpenUserName = nullptr;
    QLineEdit *EdtbankAccount = nullptr;
    QLineEdit *EdtcreateDate = nullptr;
    QLineEdit *Edtmemo = nullptr;
    QLineEdit *EdtNowMoney = nullptr;
    QLineEdit *EdtBuyMoney = nullptr;
    QLineEdit *EdtCreditMoney = nullptr;
    QLineEdit *EdtBuyTimes = nullptr;

    // True while the form holds changes that have not been saved.
    bool editing() const { return m_editing; }

    void btnAddClick();
    void BtnSaveClick();
    void btnDelClick();
    void btnPriorClick();
    void btnNextClick();

protected:
    void firstShow() override;
    void closeEvent(QCloseEvent *e) override;

private:
    void newSupplier();
    void showSupplier(const SupplierRow &row, bool stored);
    bool save(bool withMessage);
    void step(int delta);
    void markEdited();

    TFrmCK_Provider *m_list;
    SupplierRow m_loaded;
    // Empty while the shown supplier has never been stored.
    QString m_storedID;
    bool m_editing = false;
    // Set while showSupplier fills the form, so markEdited ignores those changes.
    bool m_loading = false;
};

} // namespace lumba::stock

#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "customer/ComePhoneLog.h"

#include <QSet>

class QDateEdit;
class QGroupBox;
class QLineEdit;
class QTableView;

namespace lumba::customer {

// "来电提醒": the calls that reached the store between two days, with the
// caller's number and, for a recognised customer, kind and name; "明细"
// (or a double click) opens the caller's analysis window while the
// operator talks. Only the remark is edited, written when the row is left.
class TFrmCs_ComePhoneTx : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmCs_ComePhoneTx(AppContext &ctx, QWidget *parent = nullptr);

    enum class Column { Phone, ClientTypeID, ClientName, Operator, CreateDate, Memo };

    QDateEdit *EdtStartDate = nullptr;
    QDateEdit *EdtEndDate = nullptr;
    QLineEdit *EdtClientPhone = nullptr;
    QPushButton *btnFind = nullptr;
    QGroupBox *GroupBox1 = nullptr; // 来电提醒
    QTableView *DataGrid = nullptr;

    void FormShow();
    void btnFindClick();
    void btnAddClick();
    // "打印": the PDF file when printing goes to files.
    QString btnDelClick();
    void BtnSaveClick();

    RowTableModel<IncomingCall> *rows() const { return m_rows; }

protected:
    void firstShow() override { FormShow(); }
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Writes the row's remark when it was edited.
    void saveMemo(int row);

    RowTableModel<IncomingCall> *m_rows = nullptr;
    QSet<qint64> m_edited;
};

} // namespace lumba::customer

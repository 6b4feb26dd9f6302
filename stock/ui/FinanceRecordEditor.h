#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "stock/FinanceBook.h"

#include <QList>
#include <QStringList>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace lumba::stock {

// What the record editor and the loan editor share: the record they work
// on (the current row of the list's records, or of the hub's AuditDataSet
// in mode "DBXAudit"), the fields every record has, and new, delete, save
// and audit, voucher and the arrows. A draft is editable; an audited
// record shows its stamp with every field and button disabled.
class FinanceRecordEditor : public TFrmPub_UntPopWin
{
    Q_OBJECT
public:
    explicit FinanceRecordEditor(AppContext &ctx, QWidget *parent = nullptr);

    // "add", "mod" or "DBXAudit".
    QString EditMode;
    // The hub's records and its current row, for "DBXAudit".
    QList<InOutRecord> *AuditDataSet = nullptr;
    int AuditRow = 0;

    QPushButton *btnAdd = nullptr;
    QPushButton *btnAudit = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnPrior = nullptr;
    QPushButton *btnNext = nullptr;
    QLabel *lblStamp = nullptr;

    QLineEdit *EdtBillID = nullptr;
    QDateEdit *dtpCreateDate = nullptr;
    QComboBox *cbAccount = nullptr;
    QLineEdit *EdtSumMoney = nullptr;
    QLineEdit *EdtKeMu = nullptr;
    QPushButton *btnKeMu = nullptr;
    QLineEdit *EdtZhaiYao = nullptr;
    QPushButton *btnZhaiYao = nullptr;
    QLineEdit *EdtClient = nullptr;
    QPushButton *btnClient = nullptr;
    QLineEdit *EdtMemo = nullptr;
    QLineEdit *EdtYSDH = nullptr;
    QLineEdit *EdtAuditor = nullptr;
    QLineEdit *EdtAssessor = nullptr;
    QDateEdit *dtpAuditDate = nullptr;
    QLineEdit *EdtOperator = nullptr;

    // The record on screen as it is stored (or as it was made, not stored yet).
    const InOutRecord &current() const;
    bool editing() const { return m_dirty; }

    // What the subject chooser and the partner's picker write into the
    // record being edited.
    void setSubject(const QString &treeId, const QString &name);
    void setClient(const QString &id, const QString &name);

    void btnAddClick();
    void btnDelClick();
    // "暂存" and "审核": the checks, then with right 207 the audit question.
    void BtnSaveClick();
    void btnKeMuClick();
    void btnZhaiYaoClick();
    void btnPrintClick();
    // The voucher, printed on the default printer; the PDF's path when
    // printing goes to files.
    QString PrintVoucher();
    void moveBy(int step);
    // Closing cancels what was not saved.
    void reject() override;

protected:
    void firstShow() override;
    // The record's own parts: a new record, the checks, the question, what
    // the audit posts, the voucher, the partner's button and the fields
    // beside the shared ones.
    virtual InOutRecord newRow(FinanceBook &book) = 0;
    virtual QString refusal(const InOutRecord &r) const = 0;
    virtual QString auditQuestion() const = 0;
    virtual AuditKind auditKind() const = 0;
    virtual QString voucherTitle() const = 0;
    virtual QStringList voucherLines() const = 0;
    virtual void pickClient() = 0;
    virtual bool clientButtonShown(const InOutRecord &) const { return true; }
    // Reads the fields of its own into the record; shows them; enables them.
    virtual void readOwnFields(InOutRecord &) const {}
    virtual void showOwnFields(const InOutRecord &) {}
    virtual void enableOwnFields(bool) {}
    // What "新增" says while the record on screen is being edited.
    virtual QString saveFirstText() const { return QStringLiteral("请先保存，再新增!"); }
    // The type text the journal's OpLog starts with.
    virtual QString typeShown() const { return current().InOutTypeName; }

    // The account list, filled on show with every account.
    void loadAccounts();
    // Marks the record as changed by the operator.
    void edited();
    // The field grid the editors lay their fields out in.
    QGridLayout *fields = nullptr;
    void addField(const QString &caption, QWidget *field, int row, int column, int columnSpan = 1);
    // The amount's field with its unit "元" beside it.
    QWidget *amountWithUnit();
    // The record with the fields as typed.
    InOutRecord typed() const;
    void showCurrent();
    // The record being edited: the stored one with the choices made since
    // it was shown (subject, summary, partner, type).
    InOutRecord &editRecord() { return m_edit; }

private:
    QList<InOutRecord> &rows();
    int &row();
    void reload(const QString &billId);
    // Takes the record on screen off the editor's rows: deleted here, or
    // found deleted by another workstation.
    void dropDeleted();
    bool audit(InOutRecord &r);
    InOutRecord m_edit;
    bool m_isNew = false;
    bool m_dirty = false;
    int m_auditRow = 0;
    bool m_loading = false;
};

} // namespace lumba::stock

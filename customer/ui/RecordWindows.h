#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/Prompter.h"
#include "core/ui/RowTableModel.h"
#include "core/ui/ScreenAction.h"
#include "customer/CustomerRecords.h"

#include <QLineEdit>
#include <QStringList>
#include <functional>
#include <optional>

class QAbstractItemModel;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QTableView;
class QTextEdit;

namespace lumba {
struct ClientChoice;
}

namespace lumba::customer {


// The refusals of the lists for records already audited (handled), which
// are final.
inline const QString kAuditedNoEdit = QStringLiteral("已审核的记录不能编辑!");
inline const QString kAuditedNoDelete = QStringLiteral("已审核的记录不能删除!");

// The list of one kind of customer-service record (complaints, leave, body
// checks, fitness plans): the bar "新增", "删除", "编辑", "导出", "打印",
// "退出"; the search by "日期" from-to and "会员号"; the grid. The record
// window it opens works on the list's own rows, so a saved record shows
// at once without a new search.
class TFrmCs_RecordList : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    TFrmCs_RecordList(AppContext &ctx, QWidget *parent, const QString &objectName, const QString &title,
                      const QString &printTitle);

    QTableView *DataGrid = nullptr;
    QPushButton *btnExport = nullptr; // 导出
    QPushButton *btnPrint = nullptr;  // 打印
    QGroupBox *GBoxFind = nullptr;
    QDateEdit *dtpStart = nullptr;
    QDateEdit *dtpEnd = nullptr;
    QLineEdit *EdtMemberCode = nullptr; // 会员号
    QPushButton *btnSearch = nullptr;

    virtual void FormShow() = 0;
    virtual void btnSearchClick() = 0;
    // "新增": the record window on a new record.
    void btnAddClick();
    // "编辑" (and a double click): the record window on the current row,
    // unless it was audited.
    void BtnSaveClick();
    // "删除": the current row after "确认要删除吗?", unless it was audited.
    void btnDelClick();
    QString btnPrintClick();
    void btnExportClick();

    // How the record window is run (tests drive it so that nothing blocks).
    std::function<int(TFrmPub_UntLogoForm *)> runModal = [](TFrmPub_UntLogoForm *f) { return f->ShowModal(); };

protected:
    void firstShow() override { FormShow(); }
    // Makes the record window and runs it in the mode ("add" or "edit").
    virtual void openDetail(const QString &mode) = 0;
    // Runs a record window on the list's current row.
    void runDetail(class TFrmCs_RecordDetail &detail, const QString &mode);
    // Whether the row was audited (final).
    virtual bool isAuditedRow(int) const { return false; }
    // Deletes the row from the database and from the list; false when it
    // was gone already. Throws DbError.
    virtual bool removeRow(int row) = 0;
    // The grid's model, with the widths of its columns.
    void setGridModel(QAbstractItemModel *model, const QList<int> &widths);
    // The current row of the grid, or -1.
    int currentRow() const;
    void selectRow(int row);
    // The search the operator set.
    RecordSearch search() const;
    // Both date pickers on today.
    void datesToToday();

private:
    QString m_printTitle;
};

// The record window of such a list ("新增", "删除", "保存", "退出", "前项",
// "后项"): it shows one row of the list's rows at a time, begins new ones,
// and refuses to move or begin another while the record shown has unsaved
// changes or is a new one not yet saved. Closing drops what is unsaved.
class TFrmCs_RecordDetail : public TFrmPub_UntPopWin
{
    Q_OBJECT
public:
    TFrmCs_RecordDetail(AppContext &ctx, QWidget *parent, const QString &objectName, const QString &title);

    QString EditMode; // "add": a new record on show; "edit": the list's current row
    int ListRow = -1; // the list's current row for "edit"

    QPushButton *btnAdd = nullptr;   // 新增
    QPushButton *btnPriov = nullptr; // 前项
    QPushButton *btnNext = nullptr;  // 后项

    void btnAddClick();
    void btnPriovClick();
    void btnNextClick();
    void btnDelClick();
    virtual void BtnSaveClick() = 0;

    // The list row shown (-1 while a new record is shown).
    int shownRow() const { return m_row; }
    // A new record shown, or a change made to the one shown.
    bool isPending() const { return m_pending; }

protected:
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The rows of the list.
    virtual int rowCount() const = 0;
    // Puts the list's row into the fields.
    virtual void showRow(int row) = 0;
    // Puts a new record into the fields.
    virtual void showNewRecord() = 0;
    // Deletes the list's row from the database and from the list; false
    // when nothing was deleted.
    virtual bool deleteRow(int row) = 0;

    // Fields whose edits make the record pending; Enter in them runs
    // `enter` when it is set, else moves to the next field.
    void watch(QLineEdit *field);
    void watch(QTextEdit *field);
    std::function<void(QLineEdit *field)> enter;
    void markPending() { if (!m_loading) m_pending = true; }
    // After a save: the record shown is the list's row `row` and unchanged.
    void savedAs(int row);
    // A label and a field in the form's grid.
    static QLineEdit *addField(QGridLayout *grid, QWidget *parent, int row, int column, const QString &caption,
                               const char *objectName);
    // The record page's grid.
    QGridLayout *formGrid() const { return m_grid; }
    // After a save: the record into the list's rows (appended when it is
    // new), shown as saved, and "保存成功!".
    template <typename Row>
    void keepSaved(RowTableModel<Row> &rows, const Row &saved)
    {
        int row = m_row;
        if (rows.isRow(row))
            rows.setRow(row, saved);
        else
            row = rows.appendRow(saved);
        savedAs(row);
        tellSaved();
    }

    // Looks the field's number up among the member cards on the head
    // office: "会员卡不存在!" with the focus back in the field when there is
    // none, the head office's message when it cannot be reached.
    std::optional<CardHolder> lookUpMember(QLineEdit *cardField);
    // The customer picker in the mode: the chosen customer into `choice`;
    // false when the operator chose nobody.
    bool pickCustomer(const QString &mode, ClientChoice *choice);
    // The card records' picker ("JiFenProduct"): the chosen customer's
    // number into the card field; false when the operator chose nobody.
    bool pickCardInto(QLineEdit *cardField);
    // The card field's member into the record: its card code and kind, the
    // face number into the field and the holder into the name field; false
    // (and said) when there is none.
    template <typename Row>
    bool takeMember(Row &record, QLineEdit *cardField, QLineEdit *nameField)
    {
        const auto found = lookUpMember(cardField);
        if (!found)
            return false;
        record.CardCode = found->CardCode;
        record.CardGroupID = found->CardGroupID;
        cardField->setText(found->CardFaceID);
        nameField->setText(found->ClientName);
        markPending();
        return true;
    }
    // The save of a record window: the check's refusal, else the store's
    // save of the edited record (its refusal, "保存失败!" on a database
    // error); a stored record becomes the one shown and the list's row.
    template <typename Row, typename Save>
    void saveChecked(RowTableModel<Row> &rows, Row &shown, Row edited, const QString &refusal, Save save)
    {
        if (!refusal.isEmpty()) {
            prompter().information(refusal);
            return;
        }
        const std::optional<QString> refused =
            screenResult(prompter(), QStringLiteral("保存失败!"), [&] { return save(edited); });
        if (!refused)
            return;
        if (!refused->isEmpty()) {
            prompter().information(*refused);
            return;
        }
        shown = edited;
        keepSaved(rows, shown);
    }
    // The list's row goes when the store removed its record.
    template <typename Row>
    static bool dropRow(RowTableModel<Row> &rows, int row, bool removed)
    {
        if (removed)
            rows.removeRowAt(row);
        return removed;
    }

private:
    void showAt(int row);
    void beginNew();
    void tellSaved();

    QGridLayout *m_grid = nullptr;
    int m_row = -1;
    bool m_pending = false;
    bool m_loading = false;
};

// A stored rich text (HTML, or plain text kept before) into its field.
void setRichText(QTextEdit *field, const QString &stored);
// The field's rich text as stored: none when nothing but blanks was typed.
QString richTextOf(const QTextEdit *field);

} // namespace lumba::customer

#pragma once

#include "core/ui/Pub_UntDoubleTable.h"
#include "core/ui/RowTableModel.h"
#include "stock/StockBillEditor.h"

#include <QHash>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QPushButton;
class QTableView;

namespace lumba::stock {

// The window every house stock bill is edited in: the bill header above
// with the kind's fields and pickers, the quick entry, and the lines below;
// the keys F1 to F7 and Esc, and the buttons of the bar. What differs
// between the kinds comes from their StockBillKind; the steps are the
// editor's.
class StockBillWindow : public TFrmPub_UntDoubleTable
{
    Q_OBJECT
    Q_PROPERTY(QString OpenBillID MEMBER OpenBillID)
public:
    StockBillWindow(AppContext &ctx, const StockBillKind &kind, QWidget *parent = nullptr);
    ~StockBillWindow() override;

    // The bill to show first (set by the opener before the window shows).
    QString OpenBillID;

    StockBillEditor &editor() { return *m_editor; }
    const StockBillKind &kind() const { return m_kind; }

    QPushButton *btnAddGoods = nullptr;  // F1 加货
    QPushButton *btnDelGoods = nullptr;  // F2 减货
    QPushButton *btnSum = nullptr;       // F3 合计
    QPushButton *btnNew = nullptr;       // F4 新增
    QPushButton *btnPrint = nullptr;     // F7 打印
    QPushButton *btnAudit = nullptr;     // F12 审核
    QPushButton *SpeedButton1 = nullptr; // the hidden 保存
    QPushButton *btnPriceTrack = nullptr; // F9 价格跟踪
    QPushButton *btnPrior = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnPrintCpdb = nullptr; // F11 印初盘表 (stock-taking)
    QLabel *EndFlag = nullptr;
    QLabel *StartImg = nullptr;
    QLineEdit *dbBillID = nullptr;
    QLineEdit *dbCreateDate = nullptr;
    QLineEdit *dbOperator = nullptr;
    QLineEdit *dbYsBillID = nullptr;
    QLineEdit *dbMemo = nullptr;
    QLineEdit *EdtGoodsCode = nullptr;   // 编码/拼音码/品名
    QLineEdit *EdtRealNumber = nullptr;  // quantity box (none on the adjustment)
    QLineEdit *EdtPrice = nullptr;
    QTableView *grid = nullptr;
    // The supplier's settlement, on purchases and returns.
    QComboBox *cbBzOperator = nullptr;    // 业务员
    QLineEdit *dbLimitDate = nullptr;     // 付款期限 (purchase)
    QLineEdit *EdtCashMoney = nullptr;    // 金额折扣 (purchase)
    QLineEdit *dbSumMoney = nullptr;      // 应付金额 / 总金额
    QPushButton *lblSumMoney = nullptr;   // the caption "应付金额", clicked to price a single line
    QComboBox *cbCheckOutType = nullptr;  // 付款方式 / 收款方式
    QComboBox *cbInvoiceType = nullptr;   // 发票类型 (purchase)
    QComboBox *cbAccount = nullptr;       // 付款帐户 / 收款帐户
    QLineEdit *EdtCheckOutMoney = nullptr; // 已付金额 (purchase)
    QLineEdit *dbCwBillID = nullptr;      // 票号 (return)
    QRadioButton *rbRefundCash = nullptr; // 货款处理方式 (return)
    QRadioButton *rbRefundCredit = nullptr;
    QLineEdit *dbBzDate = nullptr;        // 到货时间 (order)
    QLineEdit *dbBzAddress = nullptr;     // 到货地点
    QLineEdit *dbLinkOperator = nullptr;  // 联系人
    QLineEdit *dbBzPhone = nullptr;       // 联系电话
    QPushButton *btnImportOrder = nullptr; // F11 导入订单 (purchase)
    // The kind's header boxes and picker buttons by their control names.
    QLineEdit *headerBox(const QString &name) const { return m_boxes.value(name); }
    QPushButton *headerButton(const QString &name) const { return m_buttons.value(name); }

    void ApplyBillState();
    void btnAddGoodsClick();
    void btnDelGoodsClick();
    void btnSumClick();
    void btnNewClick();
    void btnDelClick();
    void BtnSaveClick();
    void btnPrintClick();
    void btnPrintCpdbClick();
    void btnPriceTrackClick();
    void btnPriorClick();
    void btnNextClick();
    void chooseHeaderField(StockBillKind::Field field);
    void lblSumMoneyClick();
    void btnImportOrderClick();
    void EdtCashMoneyEnter();
    void EdtGoodsCodeEnter();
    void EdtRealNumberEnter();
    void EdtPriceEnter();
    // Adds the goods as a line, or on a stock-taking selects the line it
    // already has; false (after the kind's text) when it is not found.
    bool addGoods(const QString &goodsId);

protected:
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The quantity box's text after a goods is entered or a quantity set.
    QString quantityBoxText() const;
    // Runs a step of the editor through the one error path; a bill audited
    // or deleted elsewhere is said so and shown as it now is.
    // A grid edit does not refresh the grid it comes from (the view is still
    // committing); a bill gone meanwhile is shown once the edit is over.
    bool step(const QString &failureText, const std::function<void()> &action, bool refresh = true);
    void showBill();
    QList<RowTableModel<BillLineRow>::Column> lineColumns();
    void showHeader();
    void buildHeader();
    void buildSettlement(QWidget *area, const std::function<QLabel *(const QString &, QWidget *)> &place);
    void showSettlement();
    // The typed money boxes of the settlement into the editor; false (after
    // the message) when one is not a number.
    bool takeSettlementNumbers();
    int currentRow() const;
    void print(const QString &subKind);
    bool handleKey(int key);

    const StockBillKind &m_kind;
    std::unique_ptr<StockBillEditor> m_editor;
    RowTableModel<BillLineRow> *m_model = nullptr;
    QLabel *m_title = nullptr;
    QHash<QString, QLineEdit *> m_boxes;
    QHash<QString, QPushButton *> m_buttons;
    bool m_auditRight = false;
    QList<QWidget *> m_cashRefundOnly; // shown only while the return is refunded in cash
};

} // namespace lumba::stock

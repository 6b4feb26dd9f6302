#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "customer/CustomerAnalysis.h"

#include <QList>
#include <QString>

class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class QAbstractItemModel;

namespace lumba {
class RowModelBase;
}

namespace lumba::customer {

// One customer on one screen: the record with photo and signature, and
// what the customer did between two days (card value, bills with their
// items, introduced cards, complaints, redemptions, messages, and for
// count and time-period cards the visits and leave). One window per kind
// of customer, all built on this plan; they only read. The opener sets
// CustomerCode (also as the property "CustomerCode") before showing it.
class CustomerAnalysisWindow : public TFrmPub_UntPopWin
{
    Q_OBJECT
    Q_PROPERTY(QString CustomerCode MEMBER CustomerCode)
public:
    CustomerAnalysisWindow(AppContext &ctx, QWidget *parent, AnalysisKind kind);
    ~CustomerAnalysisWindow() override;

    // The customer's key: CardCode, WldwID, the business card's CardCode or
    // ClientServiceID.
    QString CustomerCode;

    QDateEdit *EdtStartDate = nullptr;
    QDateEdit *EdtEndDate = nullptr;
    QPushButton *btnFind = nullptr;
    QTabWidget *PgcCard = nullptr; // the first page's sub-pages, where the kind has them
    QLabel *ClientPhotoImg = nullptr;
    QLabel *ClientSignImg = nullptr;
    QMenu *PopMenu = nullptr;

    // The grids the kind has (the others stay null).
    QTableView *DataGrid = nullptr;  // arrivals
    QTableView *DBGridEh1 = nullptr; // leave
    QTableView *DBCzGrid = nullptr;
    QTableView *DbCheckGrid = nullptr;
    QTableView *DbItemGrid = nullptr;
    QTableView *DbNetClientGrid = nullptr;
    QTableView *DbTsGrid = nullptr;
    QTableView *DbJiDhGrid = nullptr;
    QTableView *DbSendGrid = nullptr;
    QTableView *DbReceiveGrid = nullptr;

    AnalysisKind kind() const { return m_kind; }
    // Reads the customer and the lists for the dates as they stand.
    void LoadAnalysis();
    void btnFindClick() { LoadAnalysis(); }
    // The print preview of the grid that last had the focus, under its
    // title; nothing before a grid had it. The PDF file when printing goes
    // to files, else empty.
    QString btnPrintClick();
    // Exports the grid that last had the focus; nothing before one had it.
    void btnExportClick();
    // The object name of the grid print and export act on, or empty.
    QString rememberedGrid() const;
    // The text a field of the record shows, by its column (tests look).
    QString fieldText(const QString &column) const;

protected:
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Field;
    struct Grid;
    void buildFields(QWidget *page, const QList<Field> &fields);
    QWidget *buildFirstPage();
    QTableView *addGrid(QWidget *page, const char *name, RowModelBase *model, const QString &printTitle);
    QWidget *addPage(const char *name, const QString &caption);
    void showRecord();
    void showPicture(QLabel *box, const std::optional<QByteArray> &bytes);
    void qryBillHeadAfterScroll();

    AnalysisKind m_kind;
    CustomerAnalysis m_analysis;
    QList<Field> m_fields;
    QList<QPair<QWidget *, int>> m_fieldWidgets; // widget and its index in m_fields
    QList<Grid> m_grids;
    QString m_remembered;
    bool m_itemsOn = true;
    RowModelBase *m_cardLog = nullptr;
    RowModelBase *m_bills = nullptr;
    RowModelBase *m_items = nullptr;
    RowModelBase *m_introduced = nullptr;
    RowModelBase *m_complaints = nullptr;
    RowModelBase *m_redemptions = nullptr;
    RowModelBase *m_sent = nullptr;
    RowModelBase *m_received = nullptr;
    RowModelBase *m_arrivals = nullptr;
    RowModelBase *m_leaves = nullptr;
};

// Stored-value cards.
class TFrmCs_MemberFx : public CustomerAnalysisWindow
{
    Q_OBJECT
public:
    explicit TFrmCs_MemberFx(AppContext &ctx, QWidget *parent = nullptr);
};

// Count and time-period cards.
class TFrmCs_JiCiCardFx : public CustomerAnalysisWindow
{
    Q_OBJECT
public:
    explicit TFrmCs_JiCiCardFx(AppContext &ctx, QWidget *parent = nullptr);
};

// Points cards.
class TFrmCs_JiFenCardFx : public CustomerAnalysisWindow
{
    Q_OBJECT
public:
    explicit TFrmCs_JiFenCardFx(AppContext &ctx, QWidget *parent = nullptr);
};

// On-account clients.
class TFrmCs_GuaZhangFx : public CustomerAnalysisWindow
{
    Q_OBJECT
public:
    explicit TFrmCs_GuaZhangFx(AppContext &ctx, QWidget *parent = nullptr);
};

// Business-card contacts.
class TFrmCs_CallingCardFx : public CustomerAnalysisWindow
{
    Q_OBJECT
public:
    explicit TFrmCs_CallingCardFx(AppContext &ctx, QWidget *parent = nullptr);
};

// Non-member clients.
class TFrmCs_ClientServiceFx : public CustomerAnalysisWindow
{
    Q_OBJECT
public:
    explicit TFrmCs_ClientServiceFx(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lumba::customer

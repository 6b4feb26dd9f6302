#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "members/CardLists.h"
#include "members/HeadOfficeDb.h"

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class QTableView;

namespace lumba::members {

class CardListFilter;

// The grid columns of the card lists.
enum class CardColumn {
    CardFaceID, CardCode, ClientName, Sex, Birthday, AgioRate, MoneyOrTimes, TimesLeft, NowJiFen, Phone, CreateDate,
    CzSumMoney, CzSumTimes, PrvRealDate, EndDate, StartDate, AdviserName, SalerName, CardTypeName, SupCardFaceID,
    TimesLimit,
};
// The grid columns of the on-account clients.
enum class ClientColumn {
    WldwID, UnitName, Birthday, Phone, Linkman, LimitMoney, GuazhangMoney, NowJiFen, AgioRate, CzSumMoney, CreateDate,
};

// What the six lists of cards and clients share: the grid over the rows
// the list loaded (one typed model, which the record forms' changes go
// back into), the filter box that narrows those rows as it is typed into,
// the sort by a title click (ascending, descending, as loaded), the bar's
// "新增", "编辑", "删除", "查询", "打印", "导出" and "退出".
class CardListWindow : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    CardListWindow(AppContext &ctx, CardList list, QWidget *parent);
    ~CardListWindow() override;

    const CardListInfo &info() const { return m_info; }

    // How the record forms and the query dialog are run (tests replace it
    // so that nothing blocks).
    std::function<int(TFrmPub_UntLogoForm *)> runModal = [](TFrmPub_UntLogoForm *f) { return f->ShowModal(); };

    void FormShow();
    // The list's own rows again (its SELECT), or the query dialog's.
    void ReloadList(const std::optional<CardQueryFilter> &query = std::nullopt);
    void OpenRecordForm(const QString &mode);
    void btnAddClick();
    void btnEditClick();
    void btnDelClick();
    void BtnSaveClick(); // print
    void btnExportClick();
    void btnFindClick();
    void EdtCardCodeChange();
    void DataGridTitleClick(int column);

    QLabel *lblFilter = nullptr;
    QLineEdit *EdtCardCode = nullptr;
    QTableView *DataGrid = nullptr;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnExport = nullptr;
    QPushButton *btnFind = nullptr;

    // The rows the grid shows, in its order (filtered and sorted).
    int shownCount() const;
    // The key of a row shown (CardCode or WldwID).
    QString shownKey(int row) const;
    QString shownText(int row, int column) const;
    // The shown row of a key, or -1; making it current.
    int shownRowOf(const QString &key) const;
    void selectKey(const QString &key);
    // The source row of the grid's current row, or -1.
    int currentRow() const;

protected:
    void showEvent(QShowEvent *e) override;
    virtual RowModelBase *model() const = 0;
    virtual bool rowPasses(int row, const QString &typed) const = 0;
    // Loads the rows (throws DbError).
    virtual void loadRows(const std::optional<CardQueryFilter> &query) = 0;
    // Runs the record form on the rows and takes them back; the key of the
    // row it ended on.
    virtual QString runRecordForm(const QString &mode, int row) = 0;
    // The list's delete of one row, with its checks and questions.
    virtual void deleteRow(int row) = 0;
    void buildGrid(RowModelBase *model);
    void refilter();

    HeadOfficeDb m_ho;

private:
    const CardListInfo &m_info;
    CardListFilter *m_proxy = nullptr;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_shown = false;
};

// The five lists of cards.
class CardKindListWindow : public CardListWindow
{
    Q_OBJECT
public:
    CardKindListWindow(AppContext &ctx, CardList list, QWidget *parent);
    RowTableModel<MemberCard> &cards() { return *m_model; }

protected:
    RowModelBase *model() const override { return m_model; }
    bool rowPasses(int row, const QString &typed) const override;
    void loadRows(const std::optional<CardQueryFilter> &query) override;
    QString runRecordForm(const QString &mode, int row) override;
    void deleteRow(int row) override;

private:
    RowTableModel<MemberCard> *m_model = nullptr;
};

class TFrmHY_Member : public CardKindListWindow
{
    Q_OBJECT
public:
    explicit TFrmHY_Member(AppContext &ctx, QWidget *parent = nullptr) : CardKindListWindow(ctx, CardList::StoredValue, parent) {}
};
class TFrmHY_AttachCard : public CardKindListWindow
{
    Q_OBJECT
public:
    explicit TFrmHY_AttachCard(AppContext &ctx, QWidget *parent = nullptr) : CardKindListWindow(ctx, CardList::SubCard, parent) {}
};
class TFrmHY_JFAgioCard : public CardKindListWindow
{
    Q_OBJECT
public:
    explicit TFrmHY_JFAgioCard(AppContext &ctx, QWidget *parent = nullptr) : CardKindListWindow(ctx, CardList::Points, parent) {}
};
class TFrmHY_JiCiCard : public CardKindListWindow
{
    Q_OBJECT
public:
    explicit TFrmHY_JiCiCard(AppContext &ctx, QWidget *parent = nullptr) : CardKindListWindow(ctx, CardList::Count, parent) {}
};
class TFrmHY_ShiDuanCard : public CardKindListWindow
{
    Q_OBJECT
public:
    explicit TFrmHY_ShiDuanCard(AppContext &ctx, QWidget *parent = nullptr) : CardKindListWindow(ctx, CardList::TimePeriod, parent) {}
};

// The on-account clients.
class TFrmHY_Guazhang : public CardListWindow
{
    Q_OBJECT
public:
    explicit TFrmHY_Guazhang(AppContext &ctx, QWidget *parent = nullptr);
    RowTableModel<OnAccountClientRecord> &clients() { return *m_model; }

protected:
    RowModelBase *model() const override { return m_model; }
    bool rowPasses(int row, const QString &typed) const override;
    void loadRows(const std::optional<CardQueryFilter> &query) override;
    QString runRecordForm(const QString &mode, int row) override;
    void deleteRow(int row) override;

private:
    RowTableModel<OnAccountClientRecord> *m_model = nullptr;
};

} // namespace lumba::members

#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "customer/ClientCentre.h"

#include <QHash>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QTableView;

namespace lumba {
class GridFooter;
}

namespace lumba::customer {

// "客户综合分析": every customer the house knows, one page per register
// (the four card kinds, on-account clients, non-members, business cards),
// all read from the head office. The quick search narrows every list at
// once; the query box narrows the card page shown; "明细" (or a double
// click) opens the customer's analysis window. Only the non-member list is
// edited in place: the cells changed in a row are written when the cursor
// leaves it.
class TFrmCs_ClientInfoCenter : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmCs_ClientInfoCenter(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmCs_ClientInfoCenter() override;

    QPushButton *btnFind = nullptr; // 查询
    QLineEdit *EdtCardCode = nullptr; // the quick search
    // One grid per page, in tab order, and the footers of the five that
    // have one (null for the others).
    QTableView *DbIdCardGrid = nullptr;
    QTableView *DbJiFenCardGrid = nullptr;
    QTableView *DbGuaZhangCardGrid = nullptr;
    QTableView *DbJiCiCardGrid = nullptr;
    QTableView *DbCsClientGrid = nullptr;
    QTableView *DbCallCardGrid = nullptr;
    QTableView *DbTimeCardGrid = nullptr;

    // The query box.
    QGroupBox *GFindBox = nullptr;
    QLineEdit *EdtCardFaceID = nullptr;
    QLineEdit *EdtClientName = nullptr;
    QLineEdit *EdtAdviserName = nullptr;
    QLineEdit *EdtSaleName = nullptr;
    QLineEdit *EdtPhone = nullptr;
    QButtonGroup *EdtSex = nullptr;      // 0 All, 1 男, 2 女
    QComboBox *EdtCardType = nullptr;    // an empty entry, then the types by name
    QButtonGroup *EdtKaStatus = nullptr; // 0 全部, 1 禁用, 2 使用, 3 挂失, 4 待发卡
    QCheckBox *chkFk = nullptr;
    QDateEdit *EdtFkStartDate = nullptr;
    QDateEdit *EdtFkEndDate = nullptr;
    QCheckBox *chkQ = nullptr;
    QDateEdit *EdtQStartDate = nullptr;
    QDateEdit *EdtQEndDate = nullptr;
    QCheckBox *chkE = nullptr;
    QDateEdit *EdtEStartDate = nullptr;
    QDateEdit *EdtEEndDate = nullptr;
    QPushButton *btnQuery = nullptr;
    QPushButton *btnClose = nullptr;

    void FormShow();
    void pgcChange();
    void EdtCardCodeChange();
    void btnAddClick();
    void btnFindClick();
    void btnQueryClick();
    void btnCloseClick();
    // "打印": the page's grid with its title; the PDF file when printing
    // goes to files.
    QString btnDelClick();
    void BtnSaveClick();
    // The non-member grid's find: the next row from the current one on that
    // holds the text in a cell; false when none does.
    bool findNonMember(const QString &text);

    CentrePage currentPage() const;
    QTableView *grid(CentrePage page) const;
    GridFooter *footer(CentrePage page) const;
    RowModelBase *model(CentrePage page) const;
    // The query box's choices as the card query takes them.
    CentreCardQuery queryOfBox() const;

protected:
    void firstShow() override { FormShow(); }
    void hideEvent(QHideEvent *e) override;

private:
    void buildQueryBox(QWidget *page);
    void loadCards(const CentreCardQuery &query);
    void applyQuickSearch();
    void showFooters();
    // Writes the non-member row's changed cells (when it has any).
    void saveNonMemberRow(int row);
    ClientCentre centre() const;

    RowTableModel<members::MemberCard> *m_cardModels[4] = {};
    RowTableModel<members::OnAccountClientRecord> *m_clients = nullptr;
    RowTableModel<members::NonMemberClient> *m_nonMembers = nullptr;
    RowTableModel<members::CallingCard> *m_callingCards = nullptr;
    GridFooter *m_footers[7] = {};
    // The lists as read; the grids show what the quick search keeps.
    QList<members::MemberCard> m_cardRows;
    QList<members::OnAccountClientRecord> m_clientRows;
    QList<members::NonMemberClient> m_nonMemberRows;
    QList<members::CallingCard> m_callingCardRows;
    QList<members::CardType> m_cardTypes;
    // The cells changed in each non-member row, by its key.
    QHash<QString, QList<QString members::NonMemberClient::*>> m_changed;
    // Each edited non-member row as it was read, shown again when its
    // edit is not stored.
    QHash<QString, members::NonMemberClient> m_beforeEdit;
    void showNonMemberAsRead(const QString &clientServiceId);
    bool m_loaded = false;
};

} // namespace lumba::customer

#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "frontdesk/ui/CodeListPage.h"
#include "frontdesk/ui/EditGridModel.h"
#include "members/CardBaseData.h"

#include <memory>

class QButtonGroup;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTableView;

namespace lumba::members {

// The card base data: discount cards, points and points-discount bands,
// gift-voucher bands, card types with their bonus bands, seller commission
// bands, member-price items and category rates per card type, with the
// points and voucher rules of the settings row. Eight pages; the window's
// add, delete and save act on the page shown.
class TFrmHY_Other : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    enum Page { YhkPage, PointsPage, PointsAgioPage, GiftsPage, CardTypePage, SaleTcPage, CardItemPage, CardAgioPage };

    explicit TFrmHY_Other(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmHY_Other() override;

    void FormShow();
    void pgcChange();
    void btnAddClick();
    void btnDelClick();
    void BtnSaveClick();
    void dbIsJiFenNormClick(int index);
    void dbIsGiftsNormClick(int index);
    void qryCardTypeAfterScroll();
    void fcShapeBtn1Click(); // 添加: an item from the item picker
    void fcShapeBtn3Click(); // 删除: the current item
    // The bonus-band grid's navigator.
    void btnZsInsertClick();
    void btnZsDeleteClick();
    void btnZsPostClick();

    // Page 0
    QLineEdit *EdtYhkName = nullptr;
    QDoubleSpinBox *EdtYhkAgioRate = nullptr;
    QTableView *gridYhk = nullptr;
    // Page 1
    QButtonGroup *dbIsJiFenNorm = nullptr;
    QDoubleSpinBox *EdtJiFenPercent = nullptr;
    QGroupBox *gbJiFen = nullptr;
    QDoubleSpinBox *EdtJfDownLimit = nullptr;
    QDoubleSpinBox *EdtJfUpLimit = nullptr;
    QDoubleSpinBox *EdtJiFen = nullptr;
    QTableView *gridJiFen = nullptr;
    // Page 2
    QDoubleSpinBox *EdtJFDownLimit = nullptr;
    QDoubleSpinBox *EdtJFUpLimit = nullptr;
    QDoubleSpinBox *EdtJFAgioRate = nullptr;
    QTableView *gridJiFenAgio = nullptr;
    // Page 3
    QButtonGroup *dbIsGiftsNorm = nullptr;
    QGroupBox *gbGiftsPercent = nullptr;
    QDoubleSpinBox *EdtGiftsNormPercent = nullptr;
    QGroupBox *gbGifts = nullptr;
    QDoubleSpinBox *EdtGiftsDownLimit = nullptr;
    QDoubleSpinBox *EdtGiftsUpLimit = nullptr;
    QDoubleSpinBox *EdtGiftsMoney = nullptr;
    QTableView *gridGifts = nullptr;
    // Page 4
    QLineEdit *EdtCardTypeID = nullptr;
    QLineEdit *EdtCardTypeName = nullptr;
    QSpinBox *EdtShowOrder = nullptr;
    QTableView *gridCardType = nullptr;
    QTableView *gridZsRate = nullptr;
    QPushButton *btnZsInsert = nullptr;
    QPushButton *btnZsDelete = nullptr;
    QPushButton *btnZsPost = nullptr;
    // Page 5
    QDoubleSpinBox *EdtTcEndMoney = nullptr;
    QDoubleSpinBox *EdtTcRate = nullptr;
    QDoubleSpinBox *EdtTcMoney = nullptr;
    QTableView *gridSaleTc = nullptr;
    QButtonGroup *dbIsEmpTxTcOne = nullptr;
    // Page 6
    QTableView *gridItemCardType = nullptr;
    QGroupBox *gbCardItem = nullptr;
    QTableView *gridCardItem = nullptr;
    QPushButton *fcShapeBtn1 = nullptr;
    QPushButton *fcShapeBtn3 = nullptr;
    // Page 7
    QTableView *gridAgioCardType = nullptr;
    QGroupBox *gbCardAgio = nullptr;
    QTableView *gridCardAgio = nullptr;

    frontdesk::CodeListPage<YhkRow> &yhkPage() { return *m_yhk; }
    frontdesk::CodeListPage<PointsBand> &pointsPage() { return *m_points; }
    frontdesk::CodeListPage<PointsAgioBand> &pointsAgioPage() { return *m_pointsAgio; }
    frontdesk::CodeListPage<GiftBand> &giftsPage() { return *m_gifts; }
    frontdesk::CodeListPage<CardTypeRow> &cardTypePage() { return *m_cardTypes; }
    frontdesk::CodeListPage<SaleTcBand> &saleTcPage() { return *m_saleTc; }
    frontdesk::EditGridModel<BonusBand> &bonusModel() { return *m_bonus; }
    frontdesk::EditGridModel<CardTypeRow> &itemTypesModel() { return *m_itemTypes; }
    frontdesk::EditGridModel<CardTypeItemRow> &itemsModel() { return *m_items; }
    frontdesk::EditGridModel<CardTypeRow> &agioTypesModel() { return *m_agioTypes; }
    frontdesk::EditGridModel<CardTypeAgioRow> &agioModel() { return *m_agio; }

    // The word-wrapped notes would make the window ask for a height for its
    // width; the main window's scroll frame then sizes it by the preferred
    // height of its tallest page (every page counts, shown or not) and
    // scrolls on a 768-line screen. Without that the window takes the
    // frame's height, down to its minimum; the notes still wrap inside.
    bool hasHeightForWidth() const override { return false; }

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void buildYhkPage();
    void buildPointsPage();
    void buildPointsAgioPage();
    void buildGiftsPage();
    void buildCardTypePage();
    void buildSaleTcPage();
    void buildCardItemPage();
    void buildCardAgioPage();
    QWidget *newPage(const QString &caption);
    void showRules();
    void readRules();
    bool writeSettingsOnly();
    QString currentTypeName() const;
    // Page 4's grid chose another type.
    void typePageScrolled();
    void loadTypeRows();
    void reloadTypeGrids(bool lastCurrent);
    template <class F>
    void onListPage(F &&f);
    template <class Row>
    void storeRow(const Row &row, bool inserting, QList<Pending<Row>> BaseDataEdits::*member);

    CardBaseData m_data;
    CardRuleSettings m_rules;
    qint64 m_settingsRowId = 0;
    bool m_withSettings = false;
    bool m_shown = false;
    // The card type whose bonus bands, items and rates the pages show; one
    // for pages 4, 6 and 7, as the type grids share their current row.
    QString m_currentTypeId;
    QList<bool> m_bonusNew;
    std::unique_ptr<frontdesk::CodeListPage<YhkRow>> m_yhk;
    std::unique_ptr<frontdesk::CodeListPage<PointsBand>> m_points;
    std::unique_ptr<frontdesk::CodeListPage<PointsAgioBand>> m_pointsAgio;
    std::unique_ptr<frontdesk::CodeListPage<GiftBand>> m_gifts;
    std::unique_ptr<frontdesk::CodeListPage<CardTypeRow>> m_cardTypes;
    std::unique_ptr<frontdesk::CodeListPage<SaleTcBand>> m_saleTc;
    frontdesk::EditGridModel<BonusBand> *m_bonus = nullptr;
    frontdesk::EditGridModel<CardTypeRow> *m_itemTypes = nullptr;
    frontdesk::EditGridModel<CardTypeItemRow> *m_items = nullptr;
    frontdesk::EditGridModel<CardTypeRow> *m_agioTypes = nullptr;
    frontdesk::EditGridModel<CardTypeAgioRow> *m_agio = nullptr;
};

} // namespace lumba::members

#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "frontdesk/TimedItems.h"
#include "frontdesk/ui/EditGridModel.h"
#include "frontdesk/ui/FieldBinder.h"

#include <QSet>

class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTableView;

namespace lumba::frontdesk {

// 计时计价项目设置: the timed items on the left; on the right the current
// item with its price mode, its hour bands, its clock-time bands and its
// duration rules. 保存 checks and stores the item with all its rows at
// once; moving to another item stores pending edits first.
class TFrmQp_ItemDetail : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmQp_ItemDetail(AppContext &ctx, QWidget *parent = nullptr);

    QTableView *gridItem = nullptr;
    QLineEdit *EdtDishSN = nullptr;
    QLineEdit *EdtDishName = nullptr;
    QList<QRadioButton *> rbPriceMode; // s, m, t
    QDoubleSpinBox *EdtPrice = nullptr;
    QTableView *gridHour = nullptr;
    QTableView *gridTime = nullptr;
    QPushButton *fcShapeBtn1 = nullptr; // time bands: 新增
    QPushButton *fcShapeBtn2 = nullptr; // 保存
    QPushButton *fcShapeBtn3 = nullptr; // 删除
    QPushButton *fcShapeBtn4 = nullptr; // hour bands: 新增
    QPushButton *fcShapeBtn5 = nullptr; // 保存
    QPushButton *fcShapeBtn6 = nullptr; // 删除
    QCheckBox *chkLower = nullptr;
    QSpinBox *EdtLower = nullptr;
    QCheckBox *chkHigh = nullptr;
    QSpinBox *EdtHigh = nullptr;
    QCheckBox *chkGive = nullptr;
    QSpinBox *EdtGive = nullptr;
    QList<QRadioButton *> rbRemainder; // 0 to 3
    QCheckBox *chkCal1 = nullptr;
    QSpinBox *EdtCal10 = nullptr;
    QCheckBox *chkCal2 = nullptr;
    QSpinBox *EdtCal20 = nullptr;
    QSpinBox *EdtCal21 = nullptr;
    QCheckBox *chkCal3 = nullptr;
    QSpinBox *EdtCal30 = nullptr;
    QCheckBox *chkServerMoney = nullptr;
    QCheckBox *chkGifts = nullptr;
    QCheckBox *chkStop = nullptr;
    QCheckBox *chkJiFen = nullptr;
    QCheckBox *chkAgio = nullptr;
    QDoubleSpinBox *EdtAgioRate = nullptr;
    QDoubleSpinBox *EdtLowerAgioRate = nullptr;
    QLineEdit *EdtReportTypeID = nullptr;
    QLineEdit *EdtReportTypeName = nullptr;
    QPushButton *btnKeMu = nullptr;

    void FormShow();
    void LoadRules();
    void btnAddClick();
    void btnDelClick();
    void BtnSaveClick();
    void btnKeMuClick();
    void fcShapeBtn4Click(); // hour band 新增
    void fcShapeBtn5Click();
    void fcShapeBtn6Click();
    void fcShapeBtn1Click(); // time band 新增
    void fcShapeBtn2Click();
    void fcShapeBtn3Click();

    // Checks and stores the item shown; quiet: no "保存成功!".
    bool save(bool quiet);

    const QList<TimedItemRow> &items() const { return m_items->rows(); }
    const TimedItemSetup &setup() const { return m_setup; }
    bool isEditing() const { return m_state != State::Browse; }
    bool isInserting() const { return m_state == State::Insert; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    enum class State { Browse, Edit, Insert };

    void buildEditor(QWidget *host);
    void edited();
    void showSetup();
    void readSetup();
    void reloadList(const QString &selectCode);
    void itemChosen(int row);
    TimedItems timedItems();

    RowTableModel<TimedItemRow> *m_items = nullptr;
    EditGridModel<HourBand> *m_hours = nullptr;
    EditGridModel<TimeBand> *m_times = nullptr;
    FieldBinder<TimedItemRow> m_itemFields;
    FieldBinder<TimedRule> m_ruleFields;
    TimedItemSetup m_setup;
    QString m_oldCode;
    QSet<QString> m_storedBands;
    int m_current = -1;
    State m_state = State::Browse;
    bool m_loading = false;
    bool m_shown = false;
};

} // namespace lumba::frontdesk

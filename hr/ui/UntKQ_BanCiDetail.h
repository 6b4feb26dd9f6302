#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "hr/Shifts.h"

#include <array>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace lumba::hr {

// The shift editor ("班次设置"): code, name, minutes and the three periods
// with their punch boxes; the night-shift box in period three. In mode
// "add" it starts a new shift with a fresh code; in mode "mod" it shows
// Original. Only 保存 stores; closing otherwise leaves every shift as it
// was. A double-click on the minutes proposes the periods' sum.
class TFrmKQ_BanCiDetail : public TFrmPub_UntPopWin
{
    Q_OBJECT
public:
    explicit TFrmKQ_BanCiDetail(AppContext &ctx, QWidget *parent = nullptr);

    QString EditMode = QStringLiteral("add");
    std::optional<Shift> Original; // the shift shown in mode "mod"

    QLabel *lblNote = nullptr;
    QLineEdit *EdtBc_no = nullptr;
    QLineEdit *EdtBc_nm = nullptr;
    QLineEdit *EdtBc_times = nullptr;
    struct PeriodControls
    {
        QGroupBox *box = nullptr;
        QLineEdit *itime = nullptr;
        QLineEdit *otime = nullptr;
        QCheckBox *lit = nullptr;
        QCheckBox *lot = nullptr;
    };
    std::array<PeriodControls, 3> periods;
    QCheckBox *chkIsPass = nullptr;

    void BtnSaveClick();
    void EdtBc_timesDblClick();
    // The shift as the controls hold it.
    Shift shownShift() const;
    // The code of the shift stored by 保存; empty while nothing was stored.
    QString savedCode() const { return m_savedCode; }

protected:
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showShift(const Shift &s);
    QLineEdit *timeEdit(int index) const;

    Shift m_start;
    QString m_savedCode;
};

} // namespace lumba::hr

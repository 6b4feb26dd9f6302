#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "hr/Rosters.h"

#include <QMap>
#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lumba::hr {

// The change dialog ("考勤改班"): one employee's roster of one month day by
// day; each day's button picks its shift. 保存 stores the days changed
// here and nothing else, silently; closing without it changes nothing.
class TFrmKQ_GaiBanDetail : public TFrmPub_UntPopWin
{
    Q_OBJECT
public:
    explicit TFrmKQ_GaiBanDetail(AppContext &ctx, QWidget *parent = nullptr);

    QString Yymm;
    QString EmployeSN;

    QLineEdit *EdtYymm = nullptr;
    QLineEdit *EdtEmployeName = nullptr;
    struct DayControls
    {
        QWidget *box = nullptr;
        QLabel *day = nullptr;
        QLabel *weekday = nullptr;
        QLineEdit *shift = nullptr;
        QPushButton *button = nullptr;
    };
    std::array<DayControls, kRosterDays> days;

    void BtnSaveClick();
    void dayButtonClick(int day);
    // The day's code as it stands in the dialog.
    QString dayCode(int day) const { return m_codes[day - 1]; }
    // The days changed since the dialog opened, by number.
    const QMap<int, QString> &changedDays() const { return m_changed; }

protected:
    void firstShow() override;

private:
    std::optional<RosterRow> m_row;
    std::array<QString, kRosterDays> m_codes;
    QMap<int, QString> m_changed;
    bool m_saved = false;
};

} // namespace lumba::hr

#pragma once

#include "dispatch/ServiceMonitor.h"
#include "core/ui/RowTableModel.h"

#include <QWidget>
#include <optional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace lumba {

class AppContext;
class Prompter;

// The parts that the service-time monitor and the service lines view share:
// the grids over service lines and the search bar above them.
namespace dispatch {

using ServiceLineModel = RowTableModel<ServiceLineRow>;

// A monitor grid: the line columns with the list's minutes column.
ServiceLineModel *newMonitorModel(MonitorList which, QObject *parent);
// The service lines grid, with commission, tip and remark.
ServiceLineModel *newServiceLinesModel(QObject *parent);
// A read-only grid of whole rows over the model.
QTableView *newLineGrid(QAbstractItemModel *model, const QString &objectName, QWidget *parent);
// A button of the windows' top rows.
QPushButton *newBarButton(const QString &caption, const char *objectName, QWidget *parent, int minWidth = 90);
// Fits the grid's columns to what they show after a search.
void fitLineColumns(QTableView *grid);

// "营业日" from and to, the code box labelled by the code mode ("工号" for
// employee numbers, "卡号" for shift cards) and the search button; Enter in
// the code box presses it.
class ServiceSearchBar : public QWidget
{
    Q_OBJECT
public:
    explicit ServiceSearchBar(QWidget *parent = nullptr);

    QDateEdit *dtpFrom = nullptr;
    QDateEdit *dtpTo = nullptr;
    QLabel *lblCode = nullptr;
    QLineEdit *EdtCode = nullptr;
    QPushButton *btnSearch = nullptr;

    // "WaiterCode": the box takes employee numbers; anything else: shift cards.
    void setCodeMode(const QString &codeMode);
    bool takesShiftCards() const { return m_cards; }
    void setDates(const QDate &from, const QDate &to);

    // The search as typed. In card mode the card is looked up (an empty box
    // too when lookUpEmpty); an unknown card says "没有对应卡号的技师!" and
    // answers nothing. DbError passes on.
    std::optional<ServiceSearch> search(Db &db, Prompter &prompter, bool lookUpEmpty) const;

private:
    bool m_cards = false;
};

} // namespace dispatch
} // namespace lumba

#pragma once

#include "core/ui/LookupList.h"
#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "customer/TicketRows.h"

class QLabel;
class QLineEdit;

namespace lumba {
class TCodeEdMlt;
}

namespace lumba::customer {

// "套票登记": registers a single ticket number or a range of numbers of
// one ticket type, for sale. The ticket list opens it with "新增"; the
// tickets registered join the list's grid at once (TicketQuery). The
// dialog stays open for the next range.
class TFrmTP_TaoPiaoDetail : public TFrmPub_UntPopWin
{
    Q_OBJECT
public:
    explicit TFrmTP_TaoPiaoDetail(AppContext &ctx, QWidget *parent = nullptr);

    // In: "add" prepares the fields for a new entry on show; the list's
    // grid, to which the registered tickets are added.
    QString EditMode;
    RowTableModel<Ticket> *TicketQuery = nullptr;

    QLineEdit *EdtStartCode = nullptr;
    QLineEdit *EdtEndCode = nullptr;
    TCodeEdMlt *EdtType = nullptr;
    QLineEdit *EdtStartDate = nullptr;
    QLineEdit *EdtEndDate = nullptr;
    QPushButton *SpeedButton2 = nullptr;

    void BtnSaveClick();
    void SpeedButton2Click();

    TypedLookupList<TicketType> *typeQuery() const { return m_typeQuery; }

protected:
    void firstShow() override;

private:
    void FormShow();
    void clearFields();

    TypedLookupList<TicketType> *m_typeQuery = nullptr;
};

} // namespace lumba::customer

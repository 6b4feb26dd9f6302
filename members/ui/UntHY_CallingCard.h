/*
 * Declares the business-card list window. It owns the CallingCard model and overrides the loading,
 * counting and deleting hooks PeopleListWindow calls, plus the method that opens the detail
 * dialog.
 */
#pragma once

#include "members/ui/PeopleListWindow.h"

#include "core/ui/RowTableModel.h"

namespace lumba::members {

// The business-card folder by card type.
class TFrmHY_CallingCard : public PeopleListWindow
{
    Q_OBJECT
public:
    explicit TFrmHY_CallingCard(AppContext &ctx, QWidget *parent = nullptr);
    RowTableModel<CallingCard> &cardsModel() { return *m_cards; }
    void MakeMpCardTypeTree() { MakeTypeTree(); }
    void ShowDetailFrom(const QString &mode) override;

protected:
    void loadRecords(const QString &typeCode) override;
    int recordCount() const override { return m_cards->rowCount(); }
    void deleteRecord(int row) override;

private:
    RowTableModel<CallingCard> *m_cards = nullptr;
};

} // namespace lumba::members

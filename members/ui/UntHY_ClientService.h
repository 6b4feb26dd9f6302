/*
 * Declares the non-member client list: a PeopleListWindow for PeopleList::Clients whose
 * NonMemberClient table model answers the base's count, delete and detail hooks.
 */
#pragma once

#include "members/ui/PeopleListWindow.h"

#include "core/ui/RowTableModel.h"

namespace lumba::members {

// The list of non-member clients by their FHY type.
class TFrmHY_ClientService : public PeopleListWindow
{
    Q_OBJECT
public:
    explicit TFrmHY_ClientService(AppContext &ctx, QWidget *parent = nullptr);
    RowTableModel<NonMemberClient> &clientsModel() { return *m_clients; }

protected:
    void loadRecords(const QString &typeCode) override;
    int recordCount() const override { return m_clients->rowCount(); }
    void deleteRecord(int row) override;
    void ShowDetailFrom(const QString &mode) override;

private:
    RowTableModel<NonMemberClient> *m_clients = nullptr;
};

} // namespace lumba::members

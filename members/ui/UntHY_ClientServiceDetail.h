/*
 * A record window for non-member clients, built on PeopleDetailWindow. It holds the client rows in
 * m_rows, and the protected overrides answer the base window's per-row hooks by reading and
 * changing that list. setRecords gives the window its rows and the row to start on, and records()
 * hands the list back afterwards.
 */
#pragma once

#include "members/ui/PeopleDetailWindow.h"

class QComboBox;
class QLineEdit;

namespace lumba::members {

// The record window of one non-member client.
class TFrmHY_ClientServiceDetail : public PeopleDetailWindow
{
    Q_OBJECT
public:
    explicit TFrmHY_ClientServiceDetail(AppContext &ctx, QWidget *parent = nullptr);
    void setRecords(QList<NonMemberClient> rows, int current);
    const QList<NonMemberClient> &records() const { return m_rows; }

    QLineEdit *EdtClientServiceID = nullptr;
    QLineEdit *EdtClientName = nullptr;
    QComboBox *cbxSex = nullptr;
    QComboBox *cbxClientLevel = nullptr;
    QComboBox *cbxClientServiceType = nullptr;
    QLineEdit *EdtCardNumber = nullptr;
    QLineEdit *EdtZhiWei = nullptr;
    QLineEdit *EdtMobile = nullptr;
    QLineEdit *EdtPhone = nullptr;
    QLineEdit *EdtFax = nullptr;
    QLineEdit *EdtEmail = nullptr;
    QLineEdit *EdtAddress = nullptr;
    QLineEdit *EdtPostCode = nullptr;
    QLineEdit *EdtBirthday = nullptr;
    QLineEdit *EdtCreateDateTime = nullptr;
    QLineEdit *EdtMemo = nullptr;

protected:
    // The count is the size of the in-memory list, cast to int to match the base class's
    // signature.
    int count() const override { return int(m_rows.size()); }
    void appendNew() override;
    void showRecord(int row) override;
    bool saveRecord(int row, bool isNew) override;
    void deleteRecord(int row) override;
    // Removes the row from the in-memory list only. The row must be a valid index, as
    // QList::removeAt requires.
    void dropRecord(int row) override { m_rows.removeAt(row); }

private:
    QList<NonMemberClient> m_rows;
};

} // namespace lumba::members

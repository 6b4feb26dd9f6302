#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "frontdesk/ui/EditGridModel.h"
#include "members/NonMemberClients.h"

class QTableView;
class QTreeWidget;

namespace lumba::members {

// What the two lists of people have in common: a type tree beside the grid
// of the chosen type's records on the first page, the editable grid of the
// type names on the second; "新增", "删除", "编辑" (and a double click) act
// on the page shown, "保存" stores the type names.
class PeopleListWindow : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    PeopleListWindow(AppContext &ctx, PeopleList list, QWidget *parent);
    ~PeopleListWindow() override;

    void FormShow();
    void pgcChange();
    void tvChange();
    void btnAddClick();
    void btnDelClick();
    void BtnSaveClick();
    void btnSaveTypeClick();

    QTreeWidget *tv = nullptr;
    QTableView *gridRecords = nullptr;
    QTableView *gridTypes = nullptr;
    QPushButton *btnSaveType = nullptr;
    frontdesk::EditGridModel<NamedType> &typesModel() { return *m_types; }
    QString currentTypeCode() const { return m_typeCode; }

protected:
    void showEvent(QShowEvent *e) override;
    // The records of a type into the grid (throws DbError).
    virtual void loadRecords(const QString &typeCode) = 0;
    virtual int recordCount() const = 0;
    virtual int currentRecord() const;
    // Deletes the current record at once (throws DbError).
    virtual void deleteRecord(int row) = 0;
    // Opens the record window in "add" or "mod".
    virtual void ShowDetailFrom(const QString &mode) = 0;
    void buildPages(const QString &firstCaption, const QString &secondCaption, const QString &typeCaption);
    void MakeTypeTree();
    void ShowTypeDetail();
    HeadOfficeDb m_ho;

private:
    PeopleList m_list;
    QString m_typeCode;
    frontdesk::EditGridModel<NamedType> *m_types = nullptr;
    QList<bool> m_typeNew;
    QSet<int> m_typeEdited;
    bool m_shown = false;
};

} // namespace lumba::members

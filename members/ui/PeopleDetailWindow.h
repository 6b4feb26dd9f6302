#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "members/NonMemberClients.h"

class QComboBox;
class QGridLayout;
class QLineEdit;

namespace lumba::members {

// What the record windows of the two lists of people share: "F5 新增",
// "F6 删除", "F7 保存", "Esc 退出" with their keys, previous and next over
// the rows the list shows, a new record while nothing is pending, and
// closing that drops unsaved changes.
class PeopleDetailWindow : public TFrmPub_UntPopWin
{
    Q_OBJECT
public:
    PeopleDetailWindow(AppContext &ctx, PeopleList list, QWidget *parent);
    ~PeopleDetailWindow() override;

    QString EditMode = QStringLiteral("add");

    void btnAddClick();
    void btnDelClick();
    void BtnSaveClick();
    void btnPreClick();
    void btnNextClick();

    QPushButton *btnAdd = nullptr;
    QPushButton *btnPre = nullptr;
    QPushButton *btnNext = nullptr;
    QComboBox *cbxType = nullptr;
    bool isEditing() const { return m_isNew || m_dirty; }

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    virtual int count() const = 0;
    virtual void appendNew() = 0;   // a new record at the end (throws DbError)
    virtual void showRecord(int row) = 0;
    // The save's checks and the store; false when refused or failed (the
    // window said why).
    virtual bool saveRecord(int row, bool isNew) = 0;
    virtual void deleteRecord(int row) = 0; // throws DbError
    virtual void dropRecord(int row) = 0;
    void loadTypes();
    QString chosenType() const;
    void showType(const QString &code);
    QLineEdit *field(QGridLayout *grid, int row, int col, const QString &caption, const char *name);
    void edited() { if (m_current >= 0 && !m_showing) m_dirty = true; }
    // The date boxes hold "yyyy-MM-dd" or nothing; the first that does not
    // is refused with a message and chosen.
    bool datesValid(const QList<QLineEdit *> &boxes);
    HeadOfficeDb m_ho;
    PeopleList m_list;
    int m_current = -1;
    bool m_isNew = false;
    bool m_dirty = false;
    bool m_showing = false;

private:
    void NewRecord();
    bool m_shown = false;
};

} // namespace lumba::members

#pragma once

#include "core/ui/InputSnapshot.h"
#include "core/ui/Pub_BaseWindows.h"
#include "frontdesk/FrontdeskData.h"
#include "frontdesk/ServiceItems.h"

#include <functional>

class QLineEdit;

namespace lumba {
class AppContext;
}

namespace lumba::frontdesk {

class BindPage;

// The pop-up editor of one row of a set-up list (items, goods, places):
// OpenMode "add" opens a new row, "mod" the list's current one. 新增, 前项
// and 后项 refuse while the row shown has unsaved edits ("请先保存，再新增
// 项目!", "请先保存，再操作!"); leaving with edits typed asks first, and
// then drops them.
class TFrmCatalogueEditor : public TFrmPub_UntPopWin
{
    Q_OBJECT
public:
    explicit TFrmCatalogueEditor(AppContext &ctx, QWidget *parent = nullptr);

    QString OpenMode;
    // The code and name of the row as stored: a save that renames it moves
    // what refers to the old ones.
    QString OldCode;
    QString OldName;
    QPushButton *SpeedButton2 = nullptr; // 新增
    QPushButton *SpeedButton4 = nullptr; // 前项
    QPushButton *SpeedButton5 = nullptr; // 后项

    void SpeedButton2Click();
    void SpeedButton4Click();
    void SpeedButton5Click();

    bool isEditing() const { return m_state != State::Browse; }
    bool isInserting() const { return m_state == State::Insert; }

protected:
    enum class State { Browse, Edit, Insert };

    // What the editor does when it first shows, when 新增 is allowed, and
    // when 前项/后项 moved the list's current row (the new row is shown).
    virtual void FormShow() = 0;
    virtual void NewItem() = 0;
    // Moves the list's current row by the step; false at either end.
    virtual bool moveCurrent(int step) = 0;
    virtual void showCurrent() = 0;

    void setState(State s);
    // The operator changed a control.
    void edited();
    // The finance subject chooser fills the two boxes.
    void chooseSubjectInto(QLineEdit *code, QLineEdit *name);
    void rememberOldNames(const QString &code, const QString &name);

    // Saves an item with the bound items of its page. A database failure or
    // a refusal says "保存失败,可能项目编码重复!" (a refused bound item
    // leaves the page); true when it stored.
    bool saveWithBindings(BindPage &bind, const QString &title, const std::function<CatalogueSaveResult()> &save);
    // After such a save, with the stored row shown: the bound items are read
    // again, the next rename starts from what is stored, "保存成功!".
    void finishSave(BindPage &bind, const QString &code, const QString &name, const QString &title);

    void firstShow() override;
    void closeEvent(QCloseEvent *e) override;
    bool hasUnsavedInput() const override;

private:
    void moveBy(int step);

    State m_state = State::Browse;
    // The controls as the row was shown or stored.
    InputSnapshot m_shownInput;
};

// A setting of the store's system row ("HotelID", "PinyinmaMode").
QString storeSetting(AppContext &ctx, const char *column);

// Moves a working list's current row; false when it is empty or at the end.
template <class Row>
bool stepList(WorkingList<Row> &list, int step)
{
    if (list.isEmpty() || (step < 0 && list.atFirst()) || (step > 0 && list.atLast()))
        return false;
    list.current += step;
    return true;
}

// Puts a saved row into the list: a new one at its end (and current), an
// edited one in place.
template <class Row>
void storeInList(WorkingList<Row> &list, const Row &row, bool inserting)
{
    if (inserting || !list.hasCurrent()) {
        list.rows.append(row);
        list.current = int(list.rows.size()) - 1;
    } else {
        list.rows[list.current] = row;
    }
}

} // namespace lumba::frontdesk

#pragma once

#include "frontdesk/RoomSetup.h"
#include "frontdesk/ui/CatalogueEditor.h"
#include "frontdesk/ui/FieldBinder.h"
#include "frontdesk/ui/ItemChoice.h"

#include <functional>
#include <memory>

namespace Ui {
class RoomSetPage;
}

namespace lumba::frontdesk {

struct FrontdeskData;

// 房床/卡座/场地/手牌设置: the editor of one place, on the current row of
// the place list ("mod") or a new place ("add").
class TFrmMz_RoomSetDetail : public TFrmCatalogueEditor
{
    Q_OBJECT
public:
    explicit TFrmMz_RoomSetDetail(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmMz_RoomSetDetail() override;

    // The item picker; tests answer it themselves.
    std::function<ItemChoice(const QString &mode)> pickItem;

    Ui::RoomSetPage *ui() const { return m_ui.get(); }
    void FormShow() override;
    void NewItem() override;
    void btnChoiceItemClick();
    void dbIsBindItemClick();
    void BtnSaveClick();

    RoomRow shownPlace() const;

protected:
    bool moveCurrent(int step) override;
    void showCurrent() override;

private:
    void bindFields();
    void showPlace(const RoomRow &row);

    std::unique_ptr<Ui::RoomSetPage> m_ui;
    FrontdeskData &m_data;
    RoomSetup m_rooms;
    FieldBinder<RoomRow> m_fields;
    RoomRow m_row;
    QString m_oldNumber;
};

} // namespace lumba::frontdesk

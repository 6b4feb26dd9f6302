#pragma once

#include "core/ui/InputSnapshot.h"
#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "hr/EmployeeRecords.h"

#include <memory>

class QLabel;

namespace Ui {
class UntHR_EmployeDetail;
}

namespace lumba::hr {

// The employee editor ("员工管理") on the rows of the employee list:
// personal data, department and type, the technician's settings and two
// photos. EditMode "add" starts a new employee, anything else edits the
// list's current row. A save also keeps the base wage row and the
// technician's queue rows in step, all or nothing.
class TFrmHR_EmployeDetail : public TFrmPub_UntPopWin
{
    Q_OBJECT
public:
    TFrmHR_EmployeDetail(AppContext &ctx, RowTableModel<Employee> &rows, int currentRow, QWidget *parent = nullptr);
    ~TFrmHR_EmployeDetail() override;

    QString EditMode;

    QPushButton *btnAdd = nullptr;
    QPushButton *btnPrior = nullptr;
    QPushButton *btnNext = nullptr;
    Ui::UntHR_EmployeDetail *ui() const { return m_ui.get(); }

    // The list row shown; -1 while a new employee is being entered.
    int currentRow() const { return m_row; }
    // True while the shown record has changes not yet saved.
    bool isEditing() const { return m_editing; }
    // The file chosen or captured for a photo page since the record was shown.
    QString cardImageFile() const { return m_card.file; }
    QString lifePictureFile() const { return m_life.file; }

    void NewEmployee();
    void ShowPhotos();
    void btnAddClick();
    void btnPriorClick();
    void btnNextClick();
    void BtnSaveClick();
    void btnDepartmentClick();
    // A photo page's buttons; `file` empty asks with the open dialog.
    void loadPhoto(bool cardImage, const QString &file = {});
    void cameraPhoto(bool cardImage);
    void clearPhoto(bool cardImage);
    // The résumé in the larger rich-text editor (a double-click on it).
    void editResume();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Typed or chosen since the record was shown or stored, a photo included.
    bool hasUnsavedInput() const override;

private:
    struct PhotoPage
    {
        QLabel *frame = nullptr;
        QString file;
        bool cleared = false;
    };

    void fillLookups();
    void showRecord(const Employee &e);
    Employee editedEmployee() const;
    void moveTo(int row);
    void markEditing();
    void setPhotoFile(PhotoPage &page, const QString &file);
    std::optional<PhotoChange> photoChange(const PhotoPage &page) const;
    PhotoPage &photoPage(bool cardImage) { return cardImage ? m_card : m_life; }

    std::unique_ptr<Ui::UntHR_EmployeDetail> m_ui;
    RowTableModel<Employee> &m_rows;
    int m_row;
    QString m_shownSN;
    bool m_editing = false;
    bool m_filling = false;
    bool m_shown = false;
    PhotoPage m_card;
    PhotoPage m_life;
    InputSnapshot m_shownInput;
};

} // namespace lumba::hr

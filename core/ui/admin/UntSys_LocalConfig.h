#pragma once

#include "core/admin/LocalConfigEditor.h"
#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "core/ui/admin/SettingsPages.h"

#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QTableView;

namespace lumba {

// Settings of this computer (right 14): its SN_LocalConfig row and the
// printers that print the dispatch slips of each technician rest room here.
class TFrmSys_LocalConfig : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmSys_LocalConfig(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmSys_LocalConfig() override;

    static QList<Settings::Page> fieldPages();
    Settings::Binder *binder() const { return m_binder; }

    QTableView *gridPrinter = nullptr; // "技师休息室" / "本机对应的派工打印机"
    QComboBox *cmbRoom = nullptr;
    QComboBox *cmbPrinter = nullptr;
    QPushButton *btnPrnAdd = nullptr;
    QPushButton *btnPrnDel = nullptr;
    QPushButton *btnPrnSave = nullptr;
    // The folder where this computer's prints go as PDF files (ini Report/PrintToPdfFolder).
    QLineEdit *edtPdfFolder = nullptr;
    QPushButton *btnPdfFolder = nullptr;
    QPushButton *btnPdfFolderClear = nullptr;
    // The folder dialog; tests answer it.
    std::function<QString(const QString &current)> chooseFolder;
    LocalConfigEditor::WaiterRoomPrinters &printers() { return *m_printers; }

    void BtnSaveClick();
    void btnPrnAddClick();
    void btnPrnDelClick();
    void btnPrnSaveClick();
    void btnWarehouseClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    QWidget *buildPrinterGroup(QWidget *parent);
    QWidget *buildPdfFolderGroup(QWidget *parent);
    void fillPrinterGrid();
    QString roomName(const QString &waiterRoomId) const;
    void showCurrentPrinterRow();
    int currentPrinterRow() const;

    Settings::Binder *m_binder = nullptr;
    std::unique_ptr<LocalConfigEditor::WaiterRoomPrinters> m_printers;
    RowTableModel<LocalConfigEditor::WaiterRoomPrinters::Row> *m_printerModel = nullptr;
    QList<QPair<QString, QString>> m_rooms;
    bool m_shown = false;
    bool m_filling = false;
};

} // namespace lumba

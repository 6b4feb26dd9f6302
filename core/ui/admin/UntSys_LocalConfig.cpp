/*
 * Edits this computer's settings row, found by its position name, along with the rest-room
 * printers and the PDF folder kept in the ini file. fieldPages describes three pages of fields. A
 * Settings::Binder builds the first two pages and two groups of the third from them, binding every
 * field to qrySys_LocalConfig. The third page adds a hand-built grid of rest-room-to-printer rows
 * kept by WaiterRoomPrinters, plus a PDF folder chooser. m_filling marks programmatic changes to
 * the grid and combos so their handlers do not write back; BtnSaveClick saves the row and printers
 * before the ini folder.
 */
#include "core/ui/NotYetAvailable.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/Pickers.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/admin/ChoiceListDialog.h"
#include "core/ui/admin/UntSys_LocalConfig.h"
#include "core/ui/reports/ReportDocument.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba {

using Settings::Field;
using Settings::Group;
using Settings::Page;
using Settings::Row;
using Settings::opts;
using Settings::yesNoField;
using K = Field::Kind;

namespace {



// Column indices of the printer grid, in the order of the model's two columns.
enum PrinterColumn { ColRoom, ColPrinter };

} // namespace

// Each field gives its kind, the row it binds to, its column name, its caption, its options and an
// optional unit suffix; yesNoField builds a yes/no field. File fields carry a file-dialog filter
// as their option, and the Note field binds no column and only shows text.
QList<Page> TFrmSys_LocalConfig::fieldPages()
{
    Page one{QStringLiteral("设置一"),
             {{QStringLiteral("收银参数"),
               {yesNoField(Row::Local, QStringLiteral("isCashbox"), QStringLiteral("收银结帐是否支持钱箱操作")),
                {K::File, Row::Local, QStringLiteral("CashboxProgram"), QStringLiteral("钱箱开箱程序"),
                 {{QString(), QStringLiteral("钱箱驱动程序(*.exe);;所有文件(*)")}}},
                yesNoField(Row::Local, QStringLiteral("isClientShow"), QStringLiteral("收银结帐是否支持顾显")),
                {K::Combo, Row::Local, QStringLiteral("ClientShowType"), QStringLiteral("选择顾显型号"),
                 opts({{"川田科技DIY-POS PD-LED8", "DIYPOSPDLED8"}})},
                {K::Combo, Row::Local, QStringLiteral("ClientShowCom"), QStringLiteral("顾显接计算机的端口"),
                 opts({{"COM1", "com1"}, {"COM2", "com2"}, {"COM3", "com3"}, {"COM4", "com4"}})},
                {K::Printer, Row::Local, QStringLiteral("CheckPrintName"), QStringLiteral("本机打印结帐单的打印机")},
                {K::Radio, Row::Local, QStringLiteral("ReportFormat"), QStringLiteral("结帐单格式"),
                 opts({{"账单纸宽度为58mm", "58"},
                       {"账单纸宽度为75mm", "75"},
                       {"账单纸宽度为82mm", "82"},
                       {"账单纸宽度为114mm", "114"},
                       {"账单纸宽度为A5(148mm)", "A5"},
                       {"账单纸宽度为A4(210mm)", "A4"}})},
                yesNoField(Row::Local, QStringLiteral("isAutoWriteGetMoney"),
                           QStringLiteral("结帐窗体的实收金额是否系统自动填写为应收金额的值"))}},
              {QStringLiteral("前台参数"),
               {yesNoField(Row::Local, QStringLiteral("isClientServiceHint"), QStringLiteral("本机登录时是否弹出客服提醒窗体")),
                yesNoField(Row::Local, QStringLiteral("isCalItemMoney"), QStringLiteral("下单界面是否显示项目总金额和折扣赠送金额")),
                {K::Picker, Row::Local, QStringLiteral("WarehouseName"),
                 QStringLiteral("本机前台下单消费库存类食品对应的吧台仓库")},
                yesNoField(Row::Local, QStringLiteral("isEnterNumberInput"), QStringLiteral("会员卡充值确定时，是否打印充值小票")),
                {K::Int, Row::Local, QStringLiteral("CheckPrintZs"), QStringLiteral("本机打印结帐单时,打印份数"), {},
                 QStringLiteral("份")}}},
              {QStringLiteral("刷新频率"),
               {{K::Int, Row::Local, QStringLiteral("RefurbishFrequency"), QStringLiteral("前台房床卡座场地手牌状态刷新频率"), {},
                 QStringLiteral("分钟")},
                {K::Int, Row::Local, QStringLiteral("NullWaiterRoomSxPl"), QStringLiteral("上钟控制：空闲技师与预约技师状态的刷新频率"),
                 {}, QStringLiteral("秒")},
                {K::Int, Row::Local, QStringLiteral("WorkWaiterRoomSxPl"), QStringLiteral("上钟控制:提醒前、已提醒、已到钟表格的刷新频率"),
                 {}, QStringLiteral("秒")},
                yesNoField(Row::Local, QStringLiteral("isHideWaiterNoTimeRecord"),
                           QStringLiteral("上钟控制的提醒前表格是否隐藏掉不计时已派工记录"))}},
              {QStringLiteral("健身参数"),
               {yesNoField(Row::Local, QStringLiteral("isShuaKaPrintXP"), QStringLiteral("计次卡/时段卡刷卡入场时，打印入场小票")),
                {K::Printer, Row::Local, QStringLiteral("ShuaKaPrintName"), QStringLiteral("计次卡/时段卡刷卡入场时的小票打印机")},
                yesNoField(Row::Local, QStringLiteral("isComePhone"), QStringLiteral("会员刷卡入场时，是否须输入手牌号")),
                {K::Check, Row::Local, QStringLiteral("isSkFaileVoice"), QStringLiteral("会员刷卡失败是否提示")},
                {K::Check, Row::Local, QStringLiteral("isSkSuccessVoice"), QStringLiteral("会员刷卡成功是否提示")}}}}};

    Page two{QStringLiteral("设置二"),
             {{QStringLiteral("关键操作的审核模式"),
               {{K::Radio, Row::Local, QStringLiteral("KeyOperatorAuditMode"),
                 // Three labels, one line each.
                 QStringLiteral(" 单项取消、整单取消、赠送项目\n派工审核、挂帐、结帐折扣\n赠送签单、经理餐、跑单的审核模式"),
                 opts({{"权限审核模式", "0"}, {"签字审核模式", "1"}})}}},
              {QStringLiteral("技师服务到钟提醒"),
               {{K::Int, Row::Local, QStringLiteral("AlertNumber"), QStringLiteral("技师服务到钟提前提醒时间"), {}, QStringLiteral("分钟")},
                {K::Int, Row::Local, QStringLiteral("RefurbishWaitorFrequency"), QStringLiteral("扫描技师服务到钟的间隔时间"), {},
                 QStringLiteral("分钟")},
                yesNoField(Row::Local, QStringLiteral("isServiceEndHint"), QStringLiteral("本机是否需要技师服务到钟提醒")),
                yesNoField(Row::Local, QStringLiteral("isServiceEndVoiceHint"), QStringLiteral("到钟提醒是否需要声音提示")),
                {K::File, Row::Local, QStringLiteral("ServiceEndVoiveFile"), QStringLiteral("到钟提醒的声音文件"),
                 {{QString(), QStringLiteral("声音文件(*.wav)")}}},
                {K::Note, Row::Local, QString(), QStringLiteral("注：声音提示需要本机装有声卡和音箱。")}}}}};

    // The constructor takes this page's groups by index. groups[0] goes into the printer box below
    // the rest-room grid and groups[1] beside it, so reordering them changes the layout.
    Page three{QStringLiteral("设置三"),
               {{QStringLiteral("派工单/领位单打印机"),
                 {yesNoField(Row::Local, QStringLiteral("isPrintWaiterPFD"), QStringLiteral("印派工单时是否印领位单")),
                  {K::Printer, Row::Local, QStringLiteral("WaiterPFDPrintName"), QStringLiteral("本机对应的领位单打印机")}}},
                {QStringLiteral("技师：打印派工单"),
                 {yesNoField(Row::Local, QStringLiteral("isPrintCGDAfterXd"), QStringLiteral("本机下单派工后是否马上打印派工单")),
                  yesNoField(Row::Local, QStringLiteral("isPrtCGDAfterChangeWaiter"),
                             QStringLiteral("本机换技师后是否马上打印派工单"))}}}};
    return {one, two, three};
}

TFrmSys_LocalConfig::TFrmSys_LocalConfig(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntRightMain(ctx, parent),
      m_printers(std::make_unique<LocalConfigEditor::WaiterRoomPrinters>(ctx.db(), ctx.curPosName))
{
    setObjectName(QStringLiteral("FrmSys_LocalConfig"));
    setWindowTitle(QStringLiteral("本机参数"));
    btnAdd->hide();
    btnDel->hide();
    auto *title = new QLabel(QStringLiteral(">> 本机系统变量设置，只对本计算机有效  "), Panel1);
    title->setObjectName(QStringLiteral("lblTitle"));
    static_cast<QHBoxLayout *>(Panel1->layout())->addWidget(title);

    // A computer without a row gets one started (saved only by the save).
    LocalConfigEditor::startRowIfMissing(ctx.Mz_Dm->qrySys_LocalConfig, ctx.curPosName);

    // Every Row kind resolves to the same dataset, since all fields here are Row::Local.
    m_binder = new Settings::Binder([&ctx](Row) -> RowDataset & { return ctx.Mz_Dm->qrySys_LocalConfig; }, this);
    // WarehouseName is filled by picking a warehouse rather than by typing, and the pick also sets
    // WarehouseID.
    m_binder->setPicker(QStringLiteral("WarehouseName"), [this] { btnWarehouseClick(); });

    const QList<Page> pages = fieldPages();
    // The base class's placeholder tab is removed and deleted. TabSheet1 is nulled and then
    // pointed at the first built page, so it never refers to a deleted widget.
    pgc->removeTab(0);
    delete TabSheet1;
    TabSheet1 = nullptr;
    // Only the first two pages are built whole by the binder; the third is assembled below around
    // the printer grid.
    for (int i = 0; i < 2; ++i) {
        QWidget *page = m_binder->buildPage(pages[i], pgc);
        if (i == 0)
            TabSheet1 = page;
        pgc->addTab(page, pages[i].title);
    }

    // Page "设置三": the printer rows of this computer above the slip settings.
    auto *scroll = new QScrollArea(pgc);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page3 = new QWidget(scroll);
    auto *grid = new QGridLayout(page3);
    grid->setAlignment(Qt::AlignTop);
    auto *printerBox = new QGroupBox(pages[2].groups[0].title, page3);
    auto *printerLay = new QVBoxLayout(printerBox);
    printerLay->addWidget(buildPrinterGroup(printerBox));
    // This is a copy of the printer group's fields with its title cleared, because the surrounding
    // printerBox already carries that title. The built group is made flat so it sits inside the
    // box.
    Group slipFields = pages[2].groups[0];
    slipFields.title.clear();
    QWidget *slipBox = m_binder->buildGroup(slipFields, printerBox);
    static_cast<QGroupBox *>(slipBox)->setFlat(true);
    printerLay->addWidget(slipBox);
    grid->addWidget(printerBox, 0, 0);
    // Column 0 holds the printer box and column 1 the slip-printing group. The PDF group spans
    // both columns in row 1, and the stretches share the width 3 to 2.
    grid->addWidget(m_binder->buildGroup(pages[2].groups[1], page3), 0, 1, Qt::AlignTop);
    grid->addWidget(buildPdfFolderGroup(page3), 1, 0, 1, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    scroll->setWidget(page3);
    pgc->addTab(scroll, pages[2].title);

    // Save stays visible here, unlike add and delete, which are hidden above.
    connect(BtnSave, &QPushButton::clicked, this, &TFrmSys_LocalConfig::BtnSaveClick);
}

TFrmSys_LocalConfig::~TFrmSys_LocalConfig() = default;

QWidget *TFrmSys_LocalConfig::buildPrinterGroup(QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *lay = new QVBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(new QLabel(QStringLiteral("本机技师上钟印派工单对应的打印机"), w));
    using PrinterRow = LocalConfigEditor::WaiterRoomPrinters::Row;
    // The room column shows the name looked up in m_rooms, which is blank for an unknown id. Each
    // row is keyed by its rowId as text.
    m_printerModel = new RowTableModel<PrinterRow>(
        {{QStringLiteral("技师休息室"), [this](const PrinterRow &r) -> Cell { return roomName(r.waiterRoomId); }},
         {QStringLiteral("本机对应的派工打印机"), [](const PrinterRow &r) -> Cell { return r.prnName; }}},
        [](const PrinterRow &r) { return r.rowId.toString(); }, this);
    gridPrinter = makeRowGrid(w, QStringLiteral("gridPrinter"));
    gridPrinter->setModel(m_printerModel);
    gridPrinter->setColumnWidth(ColRoom, 180);
    gridPrinter->setMinimumHeight(150);
    lay->addWidget(gridPrinter);

    auto *edit = new QGridLayout;
    edit->addWidget(new QLabel(QStringLiteral("技师休息室"), w), 0, 0);
    cmbRoom = new QComboBox(w);
    cmbRoom->setObjectName(QStringLiteral("cmbRoom"));
    edit->addWidget(cmbRoom, 0, 1);
    edit->addWidget(new QLabel(QStringLiteral("派工打印机"), w), 1, 0);
    cmbPrinter = new QComboBox(w);
    cmbPrinter->setObjectName(QStringLiteral("cmbPrinter"));
    edit->addWidget(cmbPrinter, 1, 1);
    edit->setColumnStretch(1, 1);
    lay->addLayout(edit);

    auto *buttons = new QHBoxLayout;
    btnPrnAdd = new QPushButton(QStringLiteral("[+] 新增"), w);
    btnPrnAdd->setObjectName(QStringLiteral("btnPrnAdd"));
    btnPrnDel = new QPushButton(QStringLiteral("[-] 删除"), w);
    btnPrnDel->setObjectName(QStringLiteral("btnPrnDel"));
    btnPrnSave = new QPushButton(QStringLiteral("[+] 保存"), w);
    btnPrnSave->setObjectName(QStringLiteral("btnPrnSave"));
    buttons->addWidget(btnPrnAdd);
    buttons->addWidget(btnPrnDel);
    buttons->addWidget(btnPrnSave);
    buttons->addStretch(1);
    lay->addLayout(buttons);

    connect(btnPrnAdd, &QPushButton::clicked, this, &TFrmSys_LocalConfig::btnPrnAddClick);
    connect(btnPrnDel, &QPushButton::clicked, this, &TFrmSys_LocalConfig::btnPrnDelClick);
    connect(btnPrnSave, &QPushButton::clicked, this, &TFrmSys_LocalConfig::btnPrnSaveClick);
    // Moving in the grid copies the new row's room and printer into the combos.
    connect(gridPrinter->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { showCurrentPrinterRow(); });
    // activated fires only on a user choice, and m_filling also stops the handler while the combos
    // are being filled. The choice goes into m_printers first, and the model row is then refreshed
    // from it, so the grid shows what will be saved.
    connect(cmbRoom, &QComboBox::activated, this, [this](int i) {
        const int row = currentPrinterRow();
        if (m_filling || row < 0)
            return;
        m_printers->setRoom(row, cmbRoom->itemData(i).toString());
        m_printerModel->setRow(row, m_printers->rows().at(row));
    });
    connect(cmbPrinter, &QComboBox::activated, this, [this](int i) {
        const int row = currentPrinterRow();
        if (m_filling || row < 0)
            return;
        m_printers->setPrinter(row, cmbPrinter->itemData(i).toString());
        m_printerModel->setRow(row, m_printers->rows().at(row));
    });
    return w;
}

QWidget *TFrmSys_LocalConfig::buildPdfFolderGroup(QWidget *parent)
{
    auto *box = new QGroupBox(QStringLiteral("打印到PDF文件"), parent);
    auto *lay = new QGridLayout(box);
    lay->addWidget(new QLabel(QStringLiteral("本机打印的单据存为PDF文件的文件夹"), box), 0, 0, 1, 3);
    edtPdfFolder = new QLineEdit(box);
    edtPdfFolder->setObjectName(QStringLiteral("edtPdfFolder"));
    edtPdfFolder->setReadOnly(true);
    lay->addWidget(edtPdfFolder, 1, 0);
    btnPdfFolder = new QPushButton(QStringLiteral("选择文件夹"), box);
    btnPdfFolder->setObjectName(QStringLiteral("btnPdfFolder"));
    lay->addWidget(btnPdfFolder, 1, 1);
    btnPdfFolderClear = new QPushButton(QStringLiteral("不存PDF"), box);
    btnPdfFolderClear->setObjectName(QStringLiteral("btnPdfFolderClear"));
    lay->addWidget(btnPdfFolderClear, 1, 2);
    auto *note = new QLabel(QStringLiteral("注：选定文件夹后，本机的结帐单和其它单据都存为该文件夹中的PDF文件，不再送打印机；"
                                           "不存PDF时，单据送本机的打印机，本机没有打印机时打印前会询问。"),
                            box);
    note->setWordWrap(true);
    lay->addWidget(note, 2, 0, 1, 3);
    lay->setColumnStretch(0, 1);
    connect(btnPdfFolder, &QPushButton::clicked, this, [this] {
        // The chooser is read at click time, so the assignment below is already in place. An empty
        // result, as from a cancelled dialog, leaves the folder as it was.
        if (chooseFolder) {
            const QString folder = chooseFolder(edtPdfFolder->text());
            if (!folder.isEmpty())
                edtPdfFolder->setText(QDir::toNativeSeparators(folder));
        }
    });
    // Clearing leaves an empty folder, which is what gets written to the ini file at save.
    connect(btnPdfFolderClear, &QPushButton::clicked, edtPdfFolder, &QLineEdit::clear);
    chooseFolder = [this](const QString &current) {
        // Qt's own dialog, in Chinese.
        return QFileDialog::getExistingDirectory(this, QStringLiteral("选择存放PDF文件的文件夹"), current,
                                                 QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    };
    return box;
}

void TFrmSys_LocalConfig::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    // The combos, rooms and printer rows are loaded on the first show only, so showing the page
    // again keeps unsaved grid edits.
    if (m_shown)
        return;
    m_shown = true;
    edtPdfFolder->setText(printToPdfFolder(context().ini()));
    m_filling = true;
    cmbPrinter->clear();
    // The blank first item stands for no printer and is the one matched by rows whose prnName is
    // empty.
    cmbPrinter->addItem(QString(), QString());
    for (const QString &p : Settings::Binder::installedPrinters())
        cmbPrinter->addItem(p, p);
    m_rooms = LocalConfigEditor::restRooms(db());
    cmbRoom->clear();
    // Rooms are (id, name) pairs: the name is shown and the id is the item data written to rows.
    for (const auto &room : m_rooms)
        cmbRoom->addItem(room.second, room.first);
    m_filling = false;
    // Rows are loaded after both combos are filled, because showing the current row looks its
    // values up in them.
    m_printers->load();
    fillPrinterGrid();
}

void TFrmSys_LocalConfig::fillPrinterGrid()
{
    m_filling = true;
    // The current row is remembered before the reset. It is kept when still in range; otherwise
    // the first row is selected, and nothing is selected when the grid is empty.
    const int current = gridPrinter->currentIndex().row();
    m_printerModel->setRows(m_printers->rows());
    m_filling = false;
    if (m_printerModel->rowCount() > 0)
        gridPrinter->setCurrentIndex(
            m_printerModel->index(m_printerModel->isRow(current) ? current : 0, ColRoom));
    // Also called directly, since the selection may not change, for example when the same row
    // index stays current. An empty grid must still disable the combos.
    showCurrentPrinterRow();
}

QString TFrmSys_LocalConfig::roomName(const QString &waiterRoomId) const
{
    for (const auto &room : m_rooms)
        if (room.first == waiterRoomId)
            return room.second;
    return {};
}

int TFrmSys_LocalConfig::currentPrinterRow() const
{
    const int r = gridPrinter->currentIndex().row();
    // Returns -1 for no selection or for an index past m_printers' rows, so callers never index
    // beyond the list.
    return r >= 0 && r < m_printers->count() ? r : -1;
}

void TFrmSys_LocalConfig::showCurrentPrinterRow()
{
    // Skipped while the grid or combos are being filled. The flag is also set here so that the
    // combo updates below count as programmatic.
    if (m_filling)
        return;
    m_filling = true;
    const int r = currentPrinterRow();
    cmbRoom->setEnabled(r >= 0);
    cmbPrinter->setEnabled(r >= 0);
    if (r >= 0) {
        const auto &row = m_printers->rows()[r];
        // findData returns -1 for a room id not in the list, which leaves the combo with no
        // selection.
        cmbRoom->setCurrentIndex(cmbRoom->findData(row.waiterRoomId));
        int p = cmbPrinter->findData(row.prnName);
        // A printer not installed on this computer is added as an item so the stored name is shown
        // instead of a blank. For example, a row naming a removed printer gets that name appended
        // at the end and selected.
        if (p < 0 && !row.prnName.isEmpty()) {
            cmbPrinter->addItem(row.prnName, row.prnName);
            p = cmbPrinter->count() - 1;
        }
        cmbPrinter->setCurrentIndex(p);
    }
    m_filling = false;
}

void TFrmSys_LocalConfig::btnPrnAddClick()
{
    // append returns the new row's index. The grid is refilled and that row selected, which
    // enables the combos for it.
    const int r = m_printers->append();
    fillPrinterGrid();
    gridPrinter->setCurrentIndex(m_printerModel->index(r, ColRoom));
}

void TFrmSys_LocalConfig::btnPrnDelClick()
{
    const int r = currentPrinterRow();
    if (r < 0)
        return;
    // The grid is refilled only when the removal succeeded; a failure is reported by
    // runScreenAction with its fixed text.
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { m_printers->remove(r); }))
        return;
    fillPrinterGrid();
}

void TFrmSys_LocalConfig::btnPrnSaveClick()
{
    const int r = currentPrinterRow();
    if (r < 0)
        return;
    // Posts only the row under the grid's cursor.
    runScreenAction(prompter(), QStringLiteral("保存失败!"), [&] { m_printers->post(r); });
}

void TFrmSys_LocalConfig::btnWarehouseClick()
{
    // The warehouse picker is looked up among the context's services. Without it, the operator is
    // told the warehouse area is not available.
    WarehousePicker *picker = context().services().find<WarehousePicker>();
    if (!picker) {
        tellAreaNotYetAvailable(prompter(), QStringLiteral("仓库管理"));
        return;
    }
    const WarehouseChoice chosen = picker->pickWarehouse(context(), this);
    // An empty id means nothing was picked, and the row is left unchanged.
    if (chosen.WarehouseID.isEmpty())
        return;
    RowDataset &row = context().Mz_Dm->qrySys_LocalConfig;
    row.setValue(QStringLiteral("WarehouseID"), chosen.WarehouseID);
    row.setValue(QStringLiteral("WarehouseName"), chosen.WarehouseName);
    // The binder re-reads the dataset so the shown warehouse name follows the values set above.
    m_binder->reload();
}

void TFrmSys_LocalConfig::BtnSaveClick()
{
    // The settings row and printer rows are saved first; if that fails, the ini folder is not
    // written.
    if (!runScreenAction(prompter(), QStringLiteral("保存失败!"), [&] {
            LocalConfigEditor::save(context().Mz_Dm->qrySys_LocalConfig, *m_printers, currentPrinterRow());
        }))
        return;
    // The PDF folder is this computer's, kept in its ini file with the devices.
    if (!context().ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), edtPdfFolder->text().trimmed())) {
        // A failed ini write is reported as a failed save, although the database part was already
        // saved.
        prompter().information(QStringLiteral("保存失败!"));
        return;
    }
    prompter().information(QStringLiteral("保存成功!"));
}

} // namespace lumba

#include "moc_UntSys_LocalConfig.cpp"

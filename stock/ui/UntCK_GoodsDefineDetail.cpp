/*
 * Builds and runs a pop-up editor for one goods item: a field grid and a price box on the first
 * tab, a picture on the second, and add, save, prior and next buttons in the bar. Rows come from
 * the goods list window passed in. showRow reads a row, converts it with editOf and fills the
 * widgets through showEdit; readEdit copies the widgets back over the last shown GoodsEdit for
 * GoodsMaster::saveGoods. Two flags guard input: m_loading mutes markEdited while showEdit fills
 * widgets, and m_editing blocks adding and stepping until a save. A picture loaded from a file
 * waits in m_newPicture until it is saved or another goods item is shown.
 */
#include "stock/ui/UntCK_GoodsDefineDetail.h"
#include "core/ui/FileDialogs.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "stock/StockSettings.h"
#include "stock/ui/StockFields.h"
#include "stock/ui/UntCK_GoodsDefine.h"
#include "stock/ui/UntCK_GoodsTypeChoice.h"
#include "stock/ui/UntCK_WarehouseChoice.h"

#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::stock {

namespace {

// Makes the reddish note placed in the third grid column after a field.
QLabel *hint(QWidget *parent, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: #a03020;"));
    return l;
}

// A picture decodes as JPEG.
bool isJpeg(const QByteArray &bytes)
{
    // The bytes are read through an in-memory buffer with the reader fixed to the jpeg format, so
    // data in any other format is refused. canRead() only checks the header, so read() must also
    // give a non-null image; bytes whose header passes but which do not decode are refused too.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    return reader.canRead() && !reader.read().isNull();
}

} // namespace

// Every widget is built and connected here; nothing is read from the database until firstShow.
TFrmCK_GoodsDefineDetail::TFrmCK_GoodsDefineDetail(AppContext &ctx, TFrmCK_GoodsDefine *list, QWidget *parent)
    : TFrmPub_UntPopWin(ctx, parent), m_list(list)
{
    setObjectName(QStringLiteral("TFrmCK_GoodsDefineDetail"));
    setWindowTitle(QStringLiteral("货品信息"));
    resize(900, 600);
    btnDel->hide();
    btnAdd = insertBarButton(Panel1, BtnSave, "btnAdd", QStringLiteral("新增"));
    btnPrior = insertBarButton(Panel1, nullptr, "btnPrior", QStringLiteral("◀"));
    btnNext = insertBarButton(Panel1, nullptr, "btnNext", QStringLiteral("▶"));
    pgc->setTabText(0, QStringLiteral("基本信息"));

    auto *page = new QHBoxLayout(TabSheet1);
    auto *grid = new QGridLayout;
    int row = 0;
    // Appends one grid row: caption in column 0, the widget in column 1 and an optional note in
    // column 2. It then advances the row counter, which is captured by reference.
    const auto add = [&](const QString &caption, QWidget *w, QWidget *after = nullptr) {
        grid->addWidget(new QLabel(caption, TabSheet1), row, 0);
        grid->addWidget(w, row, 1);
        if (after)
            grid->addWidget(after, row, 2);
        ++row;
    };
    EdtGoodsID = stockField(TabSheet1, "EdtGoodsID");
    add(QStringLiteral("货品编码"), EdtGoodsID, hint(TabSheet1, QStringLiteral("*编号要唯一,编号只能为数字和字母，不能是中文")));
    EdtGoodsName = stockField(TabSheet1, "EdtGoodsName");
    add(QStringLiteral("品名规格"), EdtGoodsName);
    auto *typeRow = new QWidget(TabSheet1);
    auto *typeLayout = new QHBoxLayout(typeRow);
    typeLayout->setContentsMargins(0, 0, 0, 0);
    EdtGoodsTypeName = stockField(typeRow, "EdtGoodsTypeName");
    EdtGoodsTypeName->setReadOnly(true);
    btnGoodsType = new QPushButton(QStringLiteral("..."), typeRow);
    btnGoodsType->setObjectName(QStringLiteral("btnGoodsType"));
    btnGoodsType->setFixedSize(40, 32);
    typeLayout->addWidget(EdtGoodsTypeName, 1);
    typeLayout->addWidget(btnGoodsType);
    add(QStringLiteral("货品类别"), typeRow);
    cbInUnitID = new QComboBox(TabSheet1);
    cbInUnitID->setObjectName(QStringLiteral("cbInUnitID"));
    cbUnitID = new QComboBox(TabSheet1);
    cbUnitID->setObjectName(QStringLiteral("cbUnitID"));
    // Both unit combos are fixed lists. loadUnits fills them, and showEdit may add a stored unit
    // that is missing from the list.
    for (QComboBox *c : {cbInUnitID, cbUnitID}) {
        c->setEditable(false);
        c->setMinimumHeight(32);
    }
    add(QStringLiteral("进货单位"), cbInUnitID);
    add(QStringLiteral("库存单位"), cbUnitID);
    auto *ratioRow = new QWidget(TabSheet1);
    auto *ratioLayout = new QHBoxLayout(ratioRow);
    ratioLayout->setContentsMargins(0, 0, 0, 0);
    ratioLayout->addWidget(new QLabel(QStringLiteral("1 :"), ratioRow));
    EdtInToKcBL = stockField(ratioRow, "EdtInToKcBL");
    ratioLayout->addWidget(EdtInToKcBL, 1);
    add(QStringLiteral("换算比例"), ratioRow, hint(TabSheet1, QStringLiteral("(进货单位：库存单位)")));
    auto *pinyinRow = new QWidget(TabSheet1);
    auto *pinyinLayout = new QHBoxLayout(pinyinRow);
    pinyinLayout->setContentsMargins(0, 0, 0, 0);
    EdtPinyinma = stockField(pinyinRow, "EdtPinyinma");
    btnPinyinma = new QPushButton(QStringLiteral("生成拼音码"), pinyinRow);
    btnPinyinma->setObjectName(QStringLiteral("btnPinyinma"));
    btnPinyinma->setMinimumHeight(32);
    pinyinLayout->addWidget(EdtPinyinma, 1);
    pinyinLayout->addWidget(btnPinyinma);
    add(QStringLiteral("拼音码"), pinyinRow);
    EdtPrice = stockField(TabSheet1, "EdtPrice");
    add(QStringLiteral("参考售价或\n分店调拨价"), EdtPrice);
    EdtNowSalePrice = stockField(TabSheet1, "EdtNowSalePrice");
    add(QStringLiteral("最近售价"), EdtNowSalePrice);
    EdtLowerNumber = stockField(TabSheet1, "EdtLowerNumber");
    add(QStringLiteral("最低库存"), EdtLowerNumber);
    EdtHighNumber = stockField(TabSheet1, "EdtHighNumber");
    add(QStringLiteral("最高库存"), EdtHighNumber);
    EdtUsefulLife = stockField(TabSheet1, "EdtUsefulLife");
    add(QStringLiteral("保质期"), EdtUsefulLife, hint(TabSheet1, QStringLiteral("天(为0表示永远不过期)")));
    EdtWasteRate = stockField(TabSheet1, "EdtWasteRate");
    add(QStringLiteral("损耗率"), EdtWasteRate, hint(TabSheet1, QStringLiteral("(要大于等于0并小于1)")));
    auto *stopRow = new QWidget(TabSheet1);
    auto *stopLayout = new QHBoxLayout(stopRow);
    stopLayout->setContentsMargins(0, 0, 0, 0);
    rbStopYes = new QRadioButton(QStringLiteral("是"), stopRow);
    rbStopYes->setObjectName(QStringLiteral("rbStopYes"));
    rbStopNo = new QRadioButton(QStringLiteral("否"), stopRow);
    rbStopNo->setObjectName(QStringLiteral("rbStopNo"));
    stopLayout->addWidget(rbStopYes);
    stopLayout->addWidget(rbStopNo);
    ChkZdControl = new QCheckBox(QStringLiteral("是否上传给总店"), stopRow);
    ChkZdControl->setObjectName(QStringLiteral("ChkZdControl"));
    stopLayout->addSpacing(24);
    stopLayout->addWidget(ChkZdControl);
    stopLayout->addStretch();
    add(QStringLiteral("是否停用"), stopRow);
    EdtMemo = stockField(TabSheet1, "EdtMemo");
    add(QStringLiteral("备注"), EdtMemo);
    page->addLayout(grid, 3);

    auto *priceBox = new QGroupBox(QStringLiteral("价格"), TabSheet1);
    auto *priceGrid = new QGridLayout(priceBox);
    int prow = 0;
    // Same pattern as add, but for the price box with its own counter. It returns the new field so
    // the caller can keep it in a member.
    const auto price = [&](const QString &caption, const char *name) {
        QLineEdit *e = stockField(priceBox, name);
        priceGrid->addWidget(new QLabel(caption, priceBox), prow, 0);
        priceGrid->addWidget(e, prow++, 1);
        return e;
    };
    EdtChengBen = price(QStringLiteral("参考进价"), "EdtChengBen");
    EdtNowBuyPrice = price(QStringLiteral("最近进价"), "EdtNowBuyPrice");
    EdtNowAvgPrice = price(QStringLiteral("移动加权价"), "EdtNowAvgPrice");
    EdtHighPrice = price(QStringLiteral("最高采购进价"), "EdtHighPrice");
    EdtLowerPrice = price(QStringLiteral("最低采购进价"), "EdtLowerPrice");
    // A stretch on the row after the last price keeps the five price rows packed at the top of the
    // box.
    priceGrid->setRowStretch(prow, 1);
    page->addWidget(priceBox, 2);

    auto *picturePage = new QWidget(pgc);
    picturePage->setObjectName(QStringLiteral("TabSheet2"));
    auto *pictureLayout = new QVBoxLayout(picturePage);
    imgGoods = new QLabel(picturePage);
    imgGoods->setObjectName(QStringLiteral("imgGoods"));
    imgGoods->setAlignment(Qt::AlignCenter);
    imgGoods->setMinimumSize(320, 240);
    imgGoods->setFrameShape(QFrame::StyledPanel);
    pictureLayout->addWidget(imgGoods, 1);
    btnLoadPicture = new QPushButton(QStringLiteral("装入货品照片"), picturePage);
    btnLoadPicture->setObjectName(QStringLiteral("btnLoadPicture"));
    btnLoadPicture->setMinimumHeight(36);
    pictureLayout->addWidget(btnLoadPicture, 0, Qt::AlignLeft);
    pgc->addTab(picturePage, QStringLiteral("货品图片"));

    // textEdited fires only on user typing, never on setText, so filling these fields in code
    // never marks the form edited.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        connect(e, &QLineEdit::textEdited, this, &TFrmCK_GoodsDefineDetail::markEdited);
    // Combo and button signals also fire on changes made in code, so for these markEdited relies
    // on m_loading to ignore showEdit's own changes.
    for (QComboBox *c : {cbInUnitID, cbUnitID})
        connect(c, &QComboBox::currentIndexChanged, this, &TFrmCK_GoodsDefineDetail::markEdited);
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{rbStopYes, rbStopNo, ChkZdControl})
        connect(b, &QAbstractButton::toggled, this, &TFrmCK_GoodsDefineDetail::markEdited);
    connect(btnAdd, &QPushButton::clicked, this, &TFrmCK_GoodsDefineDetail::btnAddClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmCK_GoodsDefineDetail::BtnSaveClick);
    connect(btnPrior, &QPushButton::clicked, this, &TFrmCK_GoodsDefineDetail::btnPriorClick);
    connect(btnNext, &QPushButton::clicked, this, &TFrmCK_GoodsDefineDetail::btnNextClick);
    connect(btnPinyinma, &QPushButton::clicked, this, &TFrmCK_GoodsDefineDetail::btnPinyinmaClick);
    connect(btnGoodsType, &QPushButton::clicked, this, &TFrmCK_GoodsDefineDetail::btnGoodsTypeClick);
    connect(btnLoadPicture, &QPushButton::clicked, this, &TFrmCK_GoodsDefineDetail::btnLoadPictureClick);
}

// Reads the unit names once and gives both combos the same list. If the read fails inside
// runQuietly, units stays empty and both combos end up empty.
void TFrmCK_GoodsDefineDetail::loadUnits()
{
    QList<UnitRow> units;
    runQuietly(QStringLiteral("units"), [&] { units = StockSettings(db(), context().session, context().clock).units(); });
    // The blockers stop clear() and addItem() from emitting currentIndexChanged. Here m_loading is
    // false, so that signal would set m_editing.
    const QSignalBlocker a(cbInUnitID), b(cbUnitID);
    for (QComboBox *c : {cbInUnitID, cbUnitID}) {
        c->clear();
        for (const UnitRow &u : units)
            c->addItem(u.UnitName);
    }
}

// Units are loaded before any goods item is shown, because showEdit selects units by their text. A
// new item is started in add mode, when there is no list, or when the list has no current row.
void TFrmCK_GoodsDefineDetail::firstShow()
{
    loadUnits();
    if (EditMode == QLatin1String("add") || !m_list || m_list->currentRow() < 0)
        newGoods();
    else
        showRow(m_list->currentRow());
}

// Shared slot for all input signals. While showEdit is filling the widgets, changes are not user
// edits and are ignored.
void TFrmCK_GoodsDefineDetail::markEdited()
{
    if (!m_loading)
        m_editing = true;
}

// m_loading is set for the whole fill. e is kept as m_edit so readEdit keeps values that have no
// widget, such as GoodsTypeID. m_shownInput then records the shown input, and hasUnsavedInput
// compares against that record.
void TFrmCK_GoodsDefineDetail::showEdit(const GoodsEdit &e)
{
    m_loading = true;
    EdtGoodsID->setText(e.GoodsID);
    EdtGoodsName->setText(e.GoodsName);
    EdtGoodsTypeName->setText(e.GoodsTypeName);
    // A unit that no Sys_Unit row names still shows as stored.
    for (auto [combo, text] : {std::pair{cbInUnitID, e.InUnitID}, std::pair{cbUnitID, e.UnitID}}) {
        if (!text.isEmpty() && combo->findText(text) < 0)
            combo->addItem(text);
        // Empty text selects index -1, so the combo shows nothing. Otherwise the matching item is
        // selected; a stored unit missing from the list was just appended and is found at the last
        // index.
        combo->setCurrentIndex(text.isEmpty() ? -1 : combo->findText(text));
    }
    EdtInToKcBL->setText(e.InToKcBL);
    EdtPinyinma->setText(e.Pinyinma);
    EdtPrice->setText(e.Price);
    EdtNowSalePrice->setText(e.NowSalePrice);
    EdtLowerNumber->setText(e.LowerNumber);
    EdtHighNumber->setText(e.HighNumber);
    EdtUsefulLife->setText(e.UsefulLife);
    EdtWasteRate->setText(e.WasteRate);
    rbStopYes->setChecked(e.isStop);
    rbStopNo->setChecked(!e.isStop);
    ChkZdControl->setChecked(e.isZdControl);
    EdtMemo->setText(e.Memo);
    EdtChengBen->setText(e.ChengBen);
    EdtNowBuyPrice->setText(e.NowBuyPrice);
    EdtNowAvgPrice->setText(e.NowAvgPrice);
    EdtHighPrice->setText(e.HighPrice);
    EdtLowerPrice->setText(e.LowerPrice);
    m_edit = e;
    m_loading = false;
    m_shownInput.take(this);
}

// Both parts are needed. m_editing says input was touched since the last show or save; the
// snapshot or a pending picture says the content differs. A new, untouched form has m_editing set
// but an unchanged snapshot, so this gives false.
bool TFrmCK_GoodsDefineDetail::hasUnsavedInput() const
{
    return m_editing && (m_shownInput.changed() || m_newPicture.has_value());
}

// Starts from m_edit, so GoodsTypeID and other values the form does not show carry into the save.
// Every shown field is then overwritten from its widget, and a pending picture goes along as
// newPicture.
GoodsEdit TFrmCK_GoodsDefineDetail::readEdit() const
{
    GoodsEdit e = m_edit;
    e.GoodsID = EdtGoodsID->text();
    e.GoodsName = EdtGoodsName->text();
    e.GoodsTypeName = EdtGoodsTypeName->text();
    e.InUnitID = cbInUnitID->currentText();
    e.UnitID = cbUnitID->currentText();
    e.InToKcBL = EdtInToKcBL->text();
    e.Pinyinma = EdtPinyinma->text();
    e.Price = EdtPrice->text();
    e.NowSalePrice = EdtNowSalePrice->text();
    e.LowerNumber = EdtLowerNumber->text();
    e.HighNumber = EdtHighNumber->text();
    e.UsefulLife = EdtUsefulLife->text();
    e.WasteRate = EdtWasteRate->text();
    // Only rbStopYes is read; if neither radio is checked, the item counts as not stopped.
    e.isStop = rbStopYes->isChecked();
    e.isZdControl = ChkZdControl->isChecked();
    e.Memo = EdtMemo->text();
    e.ChengBen = EdtChengBen->text();
    e.NowBuyPrice = EdtNowBuyPrice->text();
    e.NowAvgPrice = EdtNowAvgPrice->text();
    e.HighPrice = EdtHighPrice->text();
    e.LowerPrice = EdtLowerPrice->text();
    e.newPicture = m_newPicture;
    return e;
}

// State and picture are reset before showEdit, so the snapshot it takes is of the blank form.
// m_listRow -1 marks a goods item that is not a list row. m_editing is set afterwards because
// showEdit leaves it alone, and it blocks add and step until a save.
void TFrmCK_GoodsDefineDetail::newGoods()
{
    pgc->setCurrentIndex(0);
    m_state = GoodsEditorState{};
    m_newPicture.reset();
    imgGoods->clear();
    showEdit(GoodsMaster::newGoods());
    m_listRow = -1;
    m_editing = true;
    EdtGoodsID->setFocus();
}

void TFrmCK_GoodsDefineDetail::showRow(int listRow)
{
    // Expects a non-null m_list and a row index the list holds.
    const GoodsRow row = m_list->rows().row(listRow);
    m_listRow = listRow;
    const GoodsEdit e = editOf(row);
    showEdit(e);
    // The state is built from the row's ID as read, its trimmed ID and name, and the shown edit.
    // OldGoodsID and OldGoodsName are copied from it below.
    m_state = GoodsEditorState{row.GoodsID, row.GoodsID.trimmed(), row.GoodsName.trimmed(), e};
    m_newPicture.reset();
    QByteArray picture;
    runQuietly(QStringLiteral("goods picture"),
               [&] { picture = GoodsMaster(db(), context().session, context().clock).picture(row.GoodsID); });
    // A failed picture read leaves picture empty, so the picture area is cleared rather than
    // keeping the previous goods item's picture.
    showPicture(picture);
    OldGoodsID = m_state.OldGoodsID;
    OldGoodsName = m_state.OldGoodsName;
    // Cleared last, after every fill, because showing a stored row is not an edit.
    m_editing = false;
}

void TFrmCK_GoodsDefineDetail::showPicture(const QByteArray &jpeg)
{
    if (jpeg.isEmpty()) {
        imgGoods->clear();
        return;
    }
    QImage image;
    // A picture that does not decode leaves the one shown.
    if (!image.loadFromData(jpeg, "JPEG"))
        return;
    // The target is the label's size, widened to at least its 320×240 minimum, which covers a
    // label not yet laid out. With the aspect ratio kept, a 1600×1200 photo in a label at minimum
    // size becomes 320×240.
    imgGoods->setPixmap(QPixmap::fromImage(image).scaled(imgGoods->size().expandedTo(imgGoods->minimumSize()), Qt::KeepAspectRatio,
                                                        Qt::SmoothTransformation));
}

void TFrmCK_GoodsDefineDetail::btnAddClick()
{
    // Covers a new item too: newGoods sets m_editing, so pressing 新增 twice without saving shows
    // this message.
    if (m_editing) {
        prompter().information(QStringLiteral("请先保存,再新增!"));
        return;
    }
    newGoods();
}

void TFrmCK_GoodsDefineDetail::BtnSaveClick()
{
    // The edit and state are copies because saveGoods may change the state. m_state is replaced
    // only after a successful save, so a failed or refused save leaves the editor as it was.
    // storedBefore keeps the ID the list knew the row by, which rowSaved needs if the ID was
    // changed.
    GoodsEdit e = readEdit();
    GoodsEditorState state = m_state;
    const QString storedBefore = state.storedID;
    std::optional<MasterResult> result;
    // If runScreenAction returns false, the method stops with nothing changed in the editor.
    if (!runScreenAction(prompter(), QStringLiteral("货品编码重复,保存失败!"), [&] {
            result = GoodsMaster(db(), context().session, context().clock)
                         .saveGoods(e, state, stockSetting(context(), "PinyinmaMode"));
        }))
        return;
    // A save that ran but was refused shows the refusal text and keeps the input so it can be
    // corrected.
    if (!result->done()) {
        prompter().information(result->refusal);
        return;
    }
    m_state = state;
    m_newPicture.reset();
    OldGoodsID = m_state.OldGoodsID;
    OldGoodsName = m_state.OldGoodsName;
    // Showing e again retakes the snapshot, so the saved values become the new baseline.
    showEdit(e);
    m_editing = false;
    // The list gets the row as read back from storage, not e. m_listRow is then taken from the
    // list's current row, so prior and next step from the saved item.
    if (m_list) {
        std::optional<GoodsRow> stored;
        runQuietly(QStringLiteral("goods row"),
                   [&] { stored = GoodsMaster(db(), context().session, context().clock).goods(m_state.storedID); });
        if (stored) {
            m_list->rowSaved(storedBefore, *stored);
            m_listRow = m_list->currentRow();
        }
    }
    prompter().information(QStringLiteral("保存成功!"));
}

void TFrmCK_GoodsDefineDetail::step(int delta)
{
    if (m_editing) {
        prompter().information(QStringLiteral("请先保存，再操作!"));
        return;
    }
    if (!m_list)
        return;
    // Steps from the shown row, or from the list's current row when none is shown. Example: shown
    // row 4 with delta -1 goes to row 3; at row 0, isRow(-1) fails and nothing happens.
    const int to = (m_listRow < 0 ? m_list->currentRow() : m_listRow) + delta;
    if (!m_list->rows().isRow(to))
        return;
    // The list's selection moves first, so the list and the editor stay on the same row.
    m_list->setCurrentRow(to);
    showRow(to);
}

void TFrmCK_GoodsDefineDetail::btnPriorClick()
{
    step(-1);
}

void TFrmCK_GoodsDefineDetail::btnNextClick()
{
    step(1);
}

void TFrmCK_GoodsDefineDetail::btnPinyinmaClick()
{
    // The code is made from the current name text using the PinyinmaMode setting. markEdited is
    // called by hand because setText does not emit textEdited.
    EdtPinyinma->setText(goodsSearchCode(EdtGoodsName->text(), stockSetting(context(), "PinyinmaMode")));
    markEdited();
}

void TFrmCK_GoodsDefineDetail::btnGoodsTypeClick()
{
    // The chooser runs modally. An empty ID or name leaves everything unchanged. The ID goes into
    // m_edit, which readEdit starts from, because the form shows only the name.
    TFrmCK_GoodsTypeChoice dlg(context(), this);
    dlg.ChoiceMode = QStringLiteral("CK");
    dlg.ShowModal();
    if (dlg.GoodsTypeID.isEmpty() || dlg.GoodsTypeName.isEmpty())
        return;
    m_edit.GoodsTypeID = dlg.GoodsTypeID;
    m_edit.GoodsTypeName = dlg.GoodsTypeName;
    EdtGoodsTypeName->setText(dlg.GoodsTypeName);
    markEdited();
}

void TFrmCK_GoodsDefineDetail::btnLoadPictureClick()
{
    const QString path = chooseOpenFile(this, QStringLiteral("装入货品照片"), QString(),
                                        QStringLiteral("JPEG Image File (*.jpg *.Jpg);;JPEG Image File (*.jpeg *.Jpeg)"));
    // An empty path shows no message.
    if (!path.isEmpty() && !loadPictureFile(path))
        prompter().information(QStringLiteral("请选择JPEG格式的图片!"));
}

bool TFrmCK_GoodsDefineDetail::loadPictureFile(const QString &path)
{
    // The bytes are kept exactly as read, not re-encoded. A file that cannot be opened or is not
    // JPEG returns false, leaving m_newPicture and the shown picture untouched.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (!isJpeg(bytes))
        return false;
    m_newPicture = bytes;
    showPicture(bytes);
    markEdited();
    return true;
}

void TFrmCK_GoodsDefineDetail::closeEvent(QCloseEvent *e)
{
    // Leaving with input typed asks first; then what was not saved is dropped.
    if (!mayLeave()) {
        e->ignore();
        return;
    }
    // Cleared once leaving is allowed, so editing() no longer reports input after the window
    // closes.
    m_editing = false;
    TFrmPub_UntPopWin::closeEvent(e);
}

} // namespace lumba::stock

#include "moc_UntCK_GoodsDefineDetail.cpp"

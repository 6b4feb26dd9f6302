/*
 * Lists the skin checks a search finds and, beside the grid, shows the current row's notice text,
 * method text and two photos. FormShow sets the opening dates, opens the part and state phrase
 * lists, then runs btnFindClick. Each search refills the row model, selects the first row and
 * refreshes the side panel through qrySkinCheckAfterScroll. Adding and editing go through
 * openDetail, which runs a TFrmCs_ShinCheckDetail through runDetail and then searches again, so
 * the grid shows what was saved or deleted there. Deleting removes the grid row in place, and only
 * after the store reports success.
 */
#include "customer/ui/UntCs_ShinCheck.h"

#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/CodeEdMlt.h"
#include "core/ui/GridColumns.h"
#include "core/ui/LookupList.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "customer/SkinBaseData.h"
#include "customer/ui/SkinWidgets.h"
#include "customer/ui/UntCs_ShinCheckDetail.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

namespace lumba::customer {

TFrmCs_ShinCheck::TFrmCs_ShinCheck(AppContext &ctx, QWidget *parent) : SkinListWindow(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCs_ShinCheck"));
    setWindowTitle(QStringLiteral("肤质检测"));
    pgc->setTabText(0, QStringLiteral("肤质检测"));
    btnAdd->setText(QStringLiteral("肤质检测"));
    BtnSave->setText(QStringLiteral("印检测单"));
    btnDel->hide();
    addListButtons(BtnSave);

    // The trailing lambda gives each row's CheckLsh, the value that editing, deleting and printing
    // use to name a check.
    m_rows = new RowTableModel<SkinCheck>(
        {textColumn<SkinCheck>(QStringLiteral("客户编号"), [](const SkinCheck &c) { return c.CardFaceID; }),
         textColumn<SkinCheck>(QStringLiteral("客户姓名"), [](const SkinCheck &c) { return c.ClientName; }),
         textColumn<SkinCheck>(QStringLiteral("检查部位"), [](const SkinCheck &c) { return c.BuWeiName; }),
         textColumn<SkinCheck>(QStringLiteral("部位状态"), [](const SkinCheck &c) { return c.BuWeiStatus; }),
         textColumn<SkinCheck>(QStringLiteral("检测员"), [](const SkinCheck &c) { return c.WaiterName; }),
         textColumn<SkinCheck>(QStringLiteral("检查时间"), [](const SkinCheck &c) { return c.CreateDate; })},
        [](const SkinCheck &c) { return c.CheckLsh; }, this);
    auto *page = new QVBoxLayout(TabSheet1);
    page->setContentsMargins(2, 2, 2, 2);

    addSearchPanel(
        page, {QStringLiteral("检测员"), QStringLiteral("检测开始日期"), QStringLiteral("检测结束日期")},
        [this](QWidget *box, QFormLayout *column) {
            // The lookups fill m_parts and m_states through the out-pointers. FormShow opens those
            // lists later, and btnFindClick ignores a filter whose list is empty.
            EdtBuWei = makeSkinPhraseLookup(this, box, QStringLiteral("EdtBuWei"), SkinItemType::BodyPart,
                                            QStringLiteral("检查部位"), &m_parts);
            EdtBuWeiStatus = makeSkinPhraseLookup(this, box, QStringLiteral("EdtBuWeiStatus"),
                                                  SkinItemType::PartState, QStringLiteral("部位状态"), &m_states);
            column->addRow(QStringLiteral("检查部位"), EdtBuWei);
            column->addRow(QStringLiteral("部位状态"), EdtBuWeiStatus);
        });

    auto *body = new QHBoxLayout;
    DbCheckGrid = makeRowGrid(TabSheet1, QStringLiteral("DbCheckGrid"), 30);
    DbCheckGrid->setModel(m_rows);
    // Only five widths are set, for the first five columns; the sixth column, 检查时间, keeps its
    // default width.
    const int widths[] = {90, 70, 70, 110, 60};
    for (int i = 0; i < 5; ++i)
        DbCheckGrid->setColumnWidth(i, widths[i]);
    body->addWidget(DbCheckGrid, 3);
    auto *side = new QVBoxLayout;
    auto *photos = new QHBoxLayout;
    // Slot 0 shows photos.one and slot 1 shows photos.two in qrySkinCheckAfterScroll.
    for (int slot = 0; slot < 2; ++slot) {
        imgPhoto[slot] = makeSkinPhotoBox(TabSheet1, slot == 0 ? QStringLiteral("imgOne") : QStringLiteral("imgTwo"));
        photos->addWidget(skinGroup(TabSheet1, slot == 0 ? QStringLiteral("部位照片一") : QStringLiteral("部位照片二"),
                                    imgPhoto[slot]));
    }
    side->addLayout(photos, 3);
    EdtNoticeLog = new QTextEdit(TabSheet1);
    EdtNoticeLog->setObjectName(QStringLiteral("EdtNoticeLog"));
    EdtDoctorRxLog = new QTextEdit(TabSheet1);
    EdtDoctorRxLog->setObjectName(QStringLiteral("EdtDoctorRxLog"));
    // These boxes only mirror the current row, so they are never edited here.
    for (QTextEdit *t : {EdtNoticeLog, EdtDoctorRxLog})
        t->setReadOnly(true);
    side->addWidget(skinGroup(TabSheet1, QStringLiteral("注意事项"), EdtNoticeLog), 2);
    side->addWidget(skinGroup(TabSheet1, QStringLiteral("处理方法"), EdtDoctorRxLog), 2);
    body->addLayout(side, 3);
    page->addLayout(body, 1);

    // Both the grid double-click and btnEdit go to DbCheckGridDblClick, so both open the current
    // row in "mod" mode and both do nothing when there is no current row.
    connect(DbCheckGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFrmCs_ShinCheck::qrySkinCheckAfterScroll);
    connect(DbCheckGrid, &QTableView::doubleClicked, this, &TFrmCs_ShinCheck::DbCheckGridDblClick);
    connect(btnAdd, &QPushButton::clicked, this, &TFrmCs_ShinCheck::btnAddClick);
    connect(btnEdit, &QPushButton::clicked, this, &TFrmCs_ShinCheck::DbCheckGridDblClick);
    connect(btnDelete, &QPushButton::clicked, this, &TFrmCs_ShinCheck::btnDeleteClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmCs_ShinCheck::BtnSaveClick);
    // The default blocks in ShowModal until the entry closes, so openDetail's new search runs only
    // after the user is done.
    runDetail = [](TFrmCs_ShinCheckDetail *w) { w->ShowModal(); };
}

void TFrmCs_ShinCheck::firstShow()
{
    FormShow();
}

void TFrmCs_ShinCheck::FormShow()
{
    setOpeningDates();
    runQuietly(QStringLiteral("肤质检测"), [&] {
        m_parts->open();
        m_states->open();
    });
    btnFindClick();
}

int TFrmCs_ShinCheck::currentRow() const
{
    const int r = DbCheckGrid->currentIndex().row();
    // The result is -1 for an empty model or an invalid index, and every caller checks for a value
    // of 0 or more before it calls m_rows->row.
    return m_rows->isRow(r) ? r : -1;
}

void TFrmCs_ShinCheck::qrySkinCheckAfterScroll()
{
    const int r = currentRow();
    // With no row, a default SkinCheck and an empty SkinPhotos blank the side panel instead of
    // leaving the previous row's content on show.
    const SkinCheck c = r >= 0 ? m_rows->row(r) : SkinCheck{};
    setSkinRichText(EdtNoticeLog, c.NoticeLog);
    setSkinRichText(EdtDoctorRxLog, c.DoctorRxLog);
    // The photos of the check on show only.
    SkinPhotos photos;
    if (r >= 0)
        runQuietly(QStringLiteral("肤质检测"), [&] { photos = SkinChecks(context().operatorDesk()).photos(c.CheckLsh); });
    showSkinPhoto(imgPhoto[0], photos.one);
    showSkinPhoto(imgPhoto[1], photos.two);
}

void TFrmCs_ShinCheck::btnFindClick()
{
    pnlQuery->hide();
    EdtBuWei->commitText();
    EdtBuWeiStatus->commitText();
    SkinCheckSearch s{EdtStartDate->date(), EdtEndDate->date(), EdtCardCode->text(), EdtClientName->text(),
                      EdtWaiter->text(), {}, {}};
    // A filter applies only when its box holds non-blank text and its phrase list has entries.
    // Otherwise the field keeps the empty value from the {} initializer. For example, a blank part
    // box means no part filter even when the list is loaded.
    if (!EdtBuWei->text().trimmed().isEmpty() && !m_parts->isEmpty())
        s.part = EdtBuWei->CodeText();
    if (!EdtBuWeiStatus->text().trimmed().isEmpty() && !m_states->isEmpty())
        s.state = EdtBuWeiStatus->CodeText();
    QList<SkinCheck> found;
    // If the search fails, found stays empty and the grid is cleared.
    runScreenAction(prompter(), QStringLiteral("查询失败!"),
                    [&] { found = SkinChecks(context().operatorDesk()).search(s); });
    m_rows->setRows(found);
    // Selecting row 0 signals currentRowChanged. The explicit refresh below also covers results
    // where no row change is signalled, such as an empty result.
    if (!found.isEmpty())
        DbCheckGrid->selectRow(0);
    qrySkinCheckAfterScroll();
}

void TFrmCs_ShinCheck::openDetail(const QString &mode)
{
    TFrmCs_ShinCheckDetail detail(context(), this);
    // The dialog lives on the stack and is destroyed at the end of this scope, so Qt must not also
    // delete it on close.
    detail.setAttribute(Qt::WA_DeleteOnClose, false);
    detail.EditMode = mode;
    // "mod" is reached only through DbCheckGridDblClick, which has already checked that
    // currentRow() is 0 or more.
    detail.OpenCheckLsh = mode == QLatin1String("mod") ? m_rows->row(currentRow()).CheckLsh : QString();
    runDetail(&detail);
    // When runDetail returns with the window still open, closing it here runs its closeEvent
    // before it is destroyed.
    if (detail.isVisible())
        detail.close();
    // The new search resets the grid to the first row of the fresh results.
    btnFindClick();
}

void TFrmCs_ShinCheck::btnAddClick()
{
    openDetail(QStringLiteral("add"));
}

void TFrmCs_ShinCheck::DbCheckGridDblClick()
{
    if (currentRow() >= 0)
        openDetail(QStringLiteral("mod"));
}

void TFrmCs_ShinCheck::btnDeleteClick()
{
    const int r = currentRow();
    // Nothing happens without a current row or when the user declines.
    if (r < 0 || !prompter().destructiveQuestion(QStringLiteral("要删除该记录吗?"), Prompter::Icon::None))
        return;
    const QString lsh = m_rows->row(r).CheckLsh;
    // When runScreenAction reports failure, the row stays in the grid.
    if (!runScreenAction(prompter(), QStringLiteral("删除失败!"), [&] { SkinChecks(context().operatorDesk()).remove(lsh); }))
        return;
    // The row is dropped locally rather than searching again, and the side panel is refreshed for
    // whichever row is now current.
    m_rows->removeRowAt(r);
    qrySkinCheckAfterScroll();
}

void TFrmCs_ShinCheck::BtnSaveClick()
{
    const int r = currentRow();
    // The report named SkinCheckDetail is opened for the row's CheckLsh. Nothing happens without a
    // row.
    if (r >= 0)
        showSkinReport(context(), this, QStringLiteral("SkinCheckDetail"), m_rows->row(r).CheckLsh);
}

} // namespace lumba::customer

#include "moc_UntCs_ShinCheck.cpp"

/*
 * Shows the lockers of the chosen type as a page of picture buttons, one for each locker, each
 * with its state picture and caption. The left grid picks the type. A change of type, each timer
 * tick, the first show and every status dialog all end in TimerStatusTimer, which refreshes hire
 * status for today, reloads the type's lockers into m_entries and draws page 1. Paging moves
 * through m_entries using CurPage and CabinetCount. F8 and F9 open TFrmST_CabinetControl to free
 * or occupy a locker after a rights check, and Enter in the number field appends that locker's
 * details to the memo.
 */
#include "customer/ui/UntST_CabinetStatus.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Environment.h"
#include "core/Prompter.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "customer/ui/UntST_CabinetControl.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumba::customer {

namespace {

// Our own picture of a locker: a cabinet in the state's colour with its
// keyhole; the empty place is a faint outline.
QIcon drawnLocker(const QColor &colour, bool crossed)
{
    // The middle line at y=20 splits the body into two doors, each with a white dot at x=27.
    // crossed adds a dark red X from corner to corner, which the constructor uses for the stopped
    // state.
    QPixmap pix(40, 40);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(150), 2));
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(6, 3, 28, 34), 4, 4);
    p.setPen(QPen(colour.darker(170), 1.5));
    p.drawLine(QPointF(8, 20), QPointF(32, 20));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(27, 12), 2.5, 2.5);
    p.drawEllipse(QPointF(27, 28), 2.5, 2.5);
    if (crossed) {
        p.setPen(QPen(Qt::darkRed, 3));
        p.drawLine(QPointF(6, 3), QPointF(34, 37));
        p.drawLine(QPointF(34, 3), QPointF(6, 37));
    }
    return QIcon(pix);
}

QIcon drawnEmptyPlace()
{
    // Same outline as a locker, but dashed and unfilled, so an unused place keeps the grid's
    // shape.
    QPixmap pix(40, 40);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setPen(QPen(QColor(200, 200, 200), 1, Qt::DashLine));
    p.drawRoundedRect(QRectF(6, 3, 28, 34), 4, 4);
    return QIcon(pix);
}

// The state picture files beside the program, where the house has them.
QString statePictureFile(const QString &state)
{
    // A state outside these four maps to an empty name, which leaves only the folder path.
    static const QHash<QString, QString> names{{QStringLiteral("KX"), QStringLiteral("储物柜空闲.bmp")},
                                               {QStringLiteral("ZY"), QStringLiteral("储物柜占用.bmp")},
                                               {QStringLiteral("YD"), QStringLiteral("储物柜租用.bmp")},
                                               {QStringLiteral("TY"), QStringLiteral("储物柜停用.bmp")}};
    return QDir(programDir()).filePath(QStringLiteral("状态图片/") + names.value(state));
}

} // namespace

TFrmST_CabinetStatus::TFrmST_CabinetStatus(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmST_CabinetStatus"));
    setWindowTitle(QStringLiteral("储物柜状态"));
    setEnterMovesFocus(false);
    setEscapeCloses(true);
    btnDel->setText(QStringLiteral("F8 改空闲"));
    btnAdd->setText(QStringLiteral("F9 改占用"));
    BtnSave->hide();
    BtnExit->setText(QStringLiteral("关闭"));
    pgc->setTabText(0, QStringLiteral("储物柜状态"));
    // There is one page only, so the tab bar is hidden; this form saves nothing, so BtnSave is
    // hidden too.
    pgc->tabBar()->hide();

    // These drawn pictures come first; FormShow later swaps in any picture files it finds.
    m_pictures = {{LockerStatus::Free, drawnLocker(QColor(102, 187, 106), false)},
                  {LockerStatus::Occupied, drawnLocker(QColor(239, 108, 0), false)},
                  {LockerStatus::Hired, drawnLocker(QColor(66, 133, 244), false)},
                  {LockerStatus::Stopped, drawnLocker(QColor(158, 158, 158), true)}};
    m_emptyPlace = drawnEmptyPlace();

    auto *row = new QHBoxLayout(TabSheet1);
    // Left frame: the types, the number lookup and the page arrows.
    auto *left = new QWidget(TabSheet1);
    left->setObjectName(QStringLiteral("pnlLeft"));
    left->setFixedWidth(210);
    auto *leftLay = new QVBoxLayout(left);
    leftLay->setContentsMargins(0, 0, 0, 0);
    // Type rows show only their name and are keyed by CabinetTypeID, which currentTypeId reads
    // back.
    m_types = new RowTableModel<frontdesk::LockerTypeRow>(
        {{QStringLiteral("类型名称"), [](const frontdesk::LockerTypeRow &r) -> Cell { return r.CabinetTypeName; }}},
        [](const frontdesk::LockerTypeRow &r) { return r.CabinetTypeID; }, this);
    DBGridEh3 = makeRowGrid(left, QStringLiteral("DBGridEh3"), 32);
    DBGridEh3->setModel(m_types);
    leftLay->addWidget(DBGridEh3, 2);
    leftLay->addWidget(new QLabel(QStringLiteral("储物柜编号"), left));
    EdtCabinetCode = new QLineEdit(left);
    EdtCabinetCode->setObjectName(QStringLiteral("EdtCabinetCode"));
    EdtCabinetCode->setMinimumHeight(32);
    leftLay->addWidget(EdtCabinetCode);
    StatusMemo = new QPlainTextEdit(left);
    StatusMemo->setObjectName(QStringLiteral("StatusMemo"));
    StatusMemo->setReadOnly(true);
    leftLay->addWidget(StatusMemo, 1);
    // The legend of the four pictures.
    auto *legend = new QGridLayout;
    const QList<QPair<QString, QString>> states{{LockerStatus::Free, QStringLiteral("空闲")},
                                                {LockerStatus::Occupied, QStringLiteral("占用")},
                                                {LockerStatus::Hired, QStringLiteral("租用")},
                                                {LockerStatus::Stopped, QStringLiteral("停用")}};
    // Two states share a row: i/2 gives the row and (i%2)*2 the icon column. So the fourth state,
    // Stopped (i=3), lands in row 1, columns 2 and 3.
    for (int i = 0; i < states.size(); ++i) {
        auto *icon = new QLabel(left);
        icon->setObjectName(QStringLiteral("legend") + states.at(i).first);
        icon->setPixmap(m_pictures.value(states.at(i).first).pixmap(24, 24));
        legend->addWidget(icon, i / 2, (i % 2) * 2);
        legend->addWidget(new QLabel(states.at(i).second, left), i / 2, (i % 2) * 2 + 1);
    }
    leftLay->addLayout(legend);
    auto *arrows = new QHBoxLayout;
    btnUpArr = new QPushButton(QStringLiteral("▲ 上页"), left);
    btnUpArr->setObjectName(QStringLiteral("btnUpArr"));
    btnDownArr = new QPushButton(QStringLiteral("▼ 下页"), left);
    btnDownArr->setObjectName(QStringLiteral("btnDownArr"));
    for (QPushButton *b : {btnUpArr, btnDownArr}) {
        b->setMinimumHeight(40);
        b->setFocusPolicy(Qt::NoFocus);
        arrows->addWidget(b);
    }
    leftLay->addLayout(arrows);
    row->addWidget(left);

    // Main frame: 72 locker buttons, 8 to a row.
    auto *desk = new QWidget(TabSheet1);
    desk->setObjectName(QStringLiteral("btnDeskGroup"));
    auto *grid = new QGridLayout(desk);
    grid->setSpacing(2);
    grid->setContentsMargins(0, 0, 0, 0);
    // Buttons are numbered from 1 and kept in D in that order, so button k is D.at(k-1) and sits
    // at row (k-1)/8, column (k-1)%8; k=9, for example, starts the second row.
    for (int k = 1; k <= kLockersPerPage; ++k) {
        auto *b = new QToolButton(desk);
        b->setObjectName(QStringLiteral("D%1").arg(k));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(20, 20));
        // Every place alike, whatever its caption holds.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        b->setMinimumSize(60, 48);
        b->setFocusPolicy(Qt::NoFocus);
        b->setStyleSheet(QStringLiteral("QToolButton { font-size: 8pt; }"));
        grid->addWidget(b, (k - 1) / 8, (k - 1) % 8);
        D.append(b);
    }
    // Equal stretch on every column and row keeps all places the same size as the window grows.
    for (int c = 0; c < 8; ++c)
        grid->setColumnStretch(c, 1);
    for (int r = 0; r < kLockersPerPage / 8; ++r)
        grid->setRowStretch(r, 1);
    row->addWidget(desk, 1);

    TimerStatus = new QTimer(this);
    TimerStatus->setObjectName(QStringLiteral("TimerStatus"));
    connect(TimerStatus, &QTimer::timeout, this, &TFrmST_CabinetStatus::TimerStatusTimer);
    // m_loadingTypes holds this refresh back while FormShow fills the type list, so the board is
    // drawn once, after the picture files are loaded.
    connect(DBGridEh3->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!m_loadingTypes)
            qryCabinetTypeAfterScroll();
    });
    connect(btnUpArr, &QPushButton::clicked, this, &TFrmST_CabinetStatus::btnUpArrClick);
    connect(btnDownArr, &QPushButton::clicked, this, &TFrmST_CabinetStatus::btnDownArrClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmST_CabinetStatus::btnDelClick);
    connect(btnAdd, &QPushButton::clicked, this, &TFrmST_CabinetStatus::btnAddClick);
}

void TFrmST_CabinetStatus::firstShow()
{
    FormShow();
}

void TFrmST_CabinetStatus::FormShow()
{
    // 180000 ms is three minutes between refreshes.
    TimerStatus->start(180000);
    QList<frontdesk::LockerTypeRow> types;
    // A failure to read the types is only logged; the type list then stays empty, and so does the
    // board.
    runQuietly(QStringLiteral("储物柜状态"), [&] { types = frontdesk::Lockers(db()).types(); });
    m_loadingTypes = true;
    m_types->setRows(types);
    // Selecting the first type gives currentTypeId a value for the refresh at the end.
    if (!types.isEmpty())
        DBGridEh3->selectRow(0);
    m_loadingTypes = false;
    // The house's own pictures where it has them; ours otherwise.
    for (const QString &state : {LockerStatus::Free, LockerStatus::Occupied, LockerStatus::Hired, LockerStatus::Stopped}) {
        // A missing file, or one that does not load as a picture, keeps the drawn picture.
        const QString file = statePictureFile(state);
        if (!QFile::exists(file))
            continue;
        const QPixmap pix(file);
        if (!pix.isNull())
            m_pictures[state] = QIcon(pix);
    }
    TimerStatusTimer();
}

QString TFrmST_CabinetStatus::currentTypeId() const
{
    // With no current row (no types, or none selected) the id is empty, which LoadCabinetList
    // treats as no lockers.
    const int r = DBGridEh3->currentIndex().row();
    return m_types->isRow(r) ? m_types->row(r).CabinetTypeID : QString();
}

void TFrmST_CabinetStatus::qryCabinetTypeAfterScroll()
{
    TimerStatusTimer();
}

void TFrmST_CabinetStatus::TimerStatusTimer()
{
    // The tick says nothing to the operator: a failure is logged and the
    // board keeps its last picture.
    runQuietly(QStringLiteral("储物柜状态刷新"), [this] {
        // Hire status is refreshed for today before the list is read, so the pictures show that
        // refresh. Every refresh goes back to page 1.
        LockerBoard(db()).RefreshCabinetHireStatus(context().clock.today());
        LoadCabinetList();
        ShowCabinetPage(1);
    });
    // Focus always returns to the number field, ready for the next lookup.
    EdtCabinetCode->setFocus();
}

void TFrmST_CabinetStatus::LoadCabinetList()
{
    const QString type = currentTypeId();
    m_entries = type.isEmpty() ? QList<LockerBoardEntry>() : LockerBoard(db()).lockersOf(type);
    // CabinetCount is what btnDownArrClick checks against the pages already shown.
    CabinetCount = int(m_entries.size());
}

void TFrmST_CabinetStatus::ShowCabinetPage(int page)
{
    // A page outside 1..kLockerPages is ignored, and the buttons stay as they were.
    if (page < 1 || page > kLockerPages)
        return;
    const QList<LockerBoardEntry> shown = LockerBoard::page(m_entries, page);
    for (int i = 0; i < shown.size(); ++i)
        SetCabinetButton(i + 1, shown.at(i).key(), shown.at(i).caption);
    // An empty page, such as a type with no lockers, clears every button but leaves CurPage
    // unchanged.
    if (!shown.isEmpty())
        CurPage = page;
    // Places after the last locker shown are cleared; 5 lockers, for example, fill D1 to D5 and
    // clear from D6 on.
    ClearCabinetButtons(int(shown.size()) + 1);
}

void TFrmST_CabinetStatus::SetCabinetButton(int k, const QString &key, const QString &caption)
{
    if (k < 1 || k > D.size())
        return;
    QToolButton *b = D.at(k - 1);
    // The picture is chosen by the key's last two characters, upper-cased; a code with no picture
    // gives a null icon.
    b->setIcon(m_pictures.value(key.right(2).toUpper()));
    b->setEnabled(true);
    b->setToolTip(key);
    // The note's line ends show as lines of the caption.
    QString text = caption;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The unwrapped caption is kept on the button so resizeEvent can wrap it again for a new
    // width.
    b->setProperty("caption", text);
    b->setText(wrappedCaption(b, text));
}

QString TFrmST_CabinetStatus::wrappedCaption(const QToolButton *b, const QString &caption)
{
    // The caption's words wrap at the width of the place.
    const QFontMetrics fm(b->font());
    // Eight pixels are left for the button's margins, and the width never drops below 40.
    const int width = std::max(40, b->width() - 8);
    QStringList out;
    for (const QString &line : caption.split(QLatin1Char('\n'))) {
        QString current;
        // Wraps greedily: words are joined while the line fits. A word is never split, so one
        // wider than the width sits alone on its line. Runs of spaces collapse to one, and an
        // empty input line stays as an empty line. For example, if "A12 Zhang" fits but "A12 Zhang
        // San" does not, the lines are "A12 Zhang" and "San".
        for (const QString &word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString joined = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
            if (!current.isEmpty() && fm.horizontalAdvance(joined) > width) {
                out << current;
                current = word;
            } else {
                current = joined;
            }
        }
        out << current;
    }
    return out.join(QLatin1Char('\n'));
}

void TFrmST_CabinetStatus::resizeEvent(QResizeEvent *e)
{
    TFrmPub_UntRightMain::resizeEvent(e);
    // Only enabled places hold a locker; cleared ones have no caption to wrap.
    for (QToolButton *b : D)
        if (b->isEnabled())
            b->setText(wrappedCaption(b, b->property("caption").toString()));
}

void TFrmST_CabinetStatus::ClearCabinetButtons(int k)
{
    // qMax(1, k) keeps a k of 0 or less from reaching before D1.
    for (int i = qMax(1, k); i <= D.size(); ++i) {
        QToolButton *b = D.at(i - 1);
        b->setToolTip(QString());
        b->setProperty("caption", QString());
        b->setText(QString());
        b->setIcon(m_emptyPlace);
        b->setEnabled(false);
    }
}

void TFrmST_CabinetStatus::btnUpArrClick()
{
    if (CurPage > 1)
        ShowCabinetPage(CurPage - 1);
}

void TFrmST_CabinetStatus::btnDownArrClick()
{
    // Moves on only when lockers remain beyond the pages already shown; on page 2, for example,
    // there must be more than two full pages of lockers.
    if (CurPage < kLockerPages && CabinetCount > kLockersPerPage * CurPage)
        ShowCabinetPage(CurPage + 1);
}

void TFrmST_CabinetStatus::btnDelClick()
{
    openStatusDialog(LockerStatus::Free);
}

void TFrmST_CabinetStatus::btnAddClick()
{
    openStatusDialog(LockerStatus::Occupied);
}

void TFrmST_CabinetStatus::openStatusDialog(const QString &target)
{
    bool allowed = false;
    // HasRight(51) runs inside runScreenAction, so a failing check is reported and nothing opens.
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { allowed = HasRight(51); }))
        return;
    if (!allowed) {
        prompter().warning(QStringLiteral("没有权限,请与系统管理员联系!"));
        return;
    }
    {
        TFrmST_CabinetControl dialog(context(), this);
        // The dialog lives on the stack, so delete-on-close must be off; otherwise closing it
        // would delete an object the stack owns.
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        dialog.TargetStatus = target;
        runModal(&dialog);
    }
    // The board refreshes after the dialog closes, whether or not a locker was changed.
    TimerStatusTimer();
}

void TFrmST_CabinetStatus::EdtCabinetCodeKeyDown()
{
    QStringList lines;
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { lines = LockerBoard(db()).lookUp(EdtCabinetCode->text()); }))
        return;
    // A lookup with no lines leaves the memo untouched.
    if (lines.isEmpty())
        return;
    // The memo's lines go on as a list: the first lookup starts it.
    const QString before = StatusMemo->toPlainText();
    StatusMemo->setPlainText((before.isEmpty() ? QString() : before + QLatin1Char('\n')) + lines.join(QLatin1Char('\n')));
    // The view then scrolls to the newest lines.
    StatusMemo->moveCursor(QTextCursor::End);
}

bool TFrmST_CabinetStatus::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the number field is consumed here, so the base class does not act on it too.
    if (event->type() == QEvent::KeyPress && watched == EdtCabinetCode) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            EdtCabinetCodeKeyDown();
            return true;
        }
    }
    return TFrmPub_UntRightMain::eventFilter(watched, event);
}

void TFrmST_CabinetStatus::keyPressEvent(QKeyEvent *e)
{
    // F8 and F9 do what the two buttons do, and Esc closes the board; any other key goes to the
    // base class.
    switch (e->key()) {
    case Qt::Key_F8:
        btnDelClick();
        return;
    case Qt::Key_F9:
        btnAddClick();
        return;
    case Qt::Key_Escape:
        close();
        return;
    default:
        TFrmPub_UntRightMain::keyPressEvent(e);
    }
}

} // namespace lumba::customer

#include "moc_UntST_CabinetStatus.cpp"

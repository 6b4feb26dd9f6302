/*
 * Runs the sensor hand-opening dialog. Each tag code typed or read into the code box is staged in
 * the database, and the whole staged list is reread into StagedHandsModel after every change. The
 * open command hands the keys of every staged row, with one new KP bill number, to
 * openStagedHands. Each database call is wrapped in runScreenAction or screenResult, which report
 * failures to the operator. Keyboard focus is kept on the code box, and eventFilter maps Esc, F2,
 * F11, F12, Enter, "+" and "-" onto the commands.
 */
#include "frontdesk/ui/UntMz_ZiKeOpenHand.h"
#include "frontdesk/ui/FrontdeskContext.h"

#include "core/BillNo.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/Pickers.h"
#include "core/ui/RowGrid.h"
#include "core/ui/RowTableModel.h"
#include "core/ui/ScreenAction.h"
#include "frontdesk/QueueEngineCalls.h"
#include "frontdesk/ui/ConsoleWidgets.h"
#include "frontdesk/ui/ConsoleWindows.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace lumba::frontdesk {

// The staged hands: the row number, the mark "组合" as a check box (written
// at once), tag, time, bound item, greeter and guest.
class StagedHandsModel : public RowTableModel<Hand>
{
public:
    // The order must match the list built by columns(), because data() finds the row-number cell
    // by comparing against RowNumber.
    enum Column { RowNumber, Mark, Tag, Time, BindItem, Deliver, Linkman };

    // Rows are keyed by YKSN, and the mark callback is stored in the setter of the "组合" column.
    StagedHandsModel(std::function<bool(const Hand &, bool)> mark, QObject *parent)
        : RowTableModel<Hand>(columns(std::move(mark)), [](const Hand &h) { return h.YKSN; }, parent)
    {
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // The row-number cell shows the 1-based position with a leading space, for example " 3"
        // for the third row. The column's own getter only returns an empty string.
        if (index.isValid() && index.column() == RowNumber && role == Qt::DisplayRole)
            return QStringLiteral(" %1").arg(index.row() + 1);
        return RowTableModel<Hand>::data(index, role);
    }

private:
    static QList<RowTableModel<Hand>::Column> columns(std::function<bool(const Hand &, bool)> mark)
    {
        // Turns a pointer to a QString member into a cell getter, so each plain text column takes
        // one line.
        const auto text = [](QString Hand::*member) {
            return [member](const Hand &h) -> Cell { return h.*member; };
        };
        return {{QStringLiteral("序号"), [](const Hand &) -> Cell { return QString(); }},
                {QStringLiteral("组合"), [](const Hand &) -> Cell { return QString(); },
                 [mark](Hand &h, const QVariant &v, int) {
                     const bool marked = v.toBool();
                     // The database write runs before the row is touched, so a failed write
                     // returns false and the check box keeps its old state.
                     if (!mark(h, marked))
                         return false;
                     // The flag is stored as "y" or "n". The check-state getter below compares
                     // case-insensitively, so "Y" also shows as checked.
                     h.isShengxiao = marked ? QStringLiteral("y") : QStringLiteral("n");
                     return true;
                 },
                 {},
                 [](const Hand &h) { return h.isShengxiao.compare(QLatin1String("y"), Qt::CaseInsensitive) == 0; }},
                {QStringLiteral("手牌号"), text(&Hand::RoomDetailName)},
                {QStringLiteral("开单时间"), text(&Hand::OpenTime)},
                {QStringLiteral("绑定项目"), text(&Hand::BindItemName)},
                {QStringLiteral("咨客"), text(&Hand::Deliver)},
                {QStringLiteral("客人姓名"), text(&Hand::Linkman)}};
    }
};

TFrmMz_ZiKeOpenHand::TFrmMz_ZiKeOpenHand(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("FrmMz_ZiKeOpenHand"));
    setWindowTitle(QStringLiteral("感应开牌"));
    setEnterMovesFocus(false);
    setEscapeCloses(false);
    // The default opens the keypad. Because it is a std::function, it can be replaced without
    // changing LabelInputClick.
    askNumber = [this] { return askKeypadText(context(), this); };

    auto *commands = new QHBoxLayout;
    btnOpenHand = makeCommandButton(QStringLiteral("[+] 开牌确定"), "btnOpenHand", this, 112, 46);
    btnCancelHand = makeCommandButton(QStringLiteral("[-] 开牌取消"), "btnCancelHand", this, 112, 46);
    btnBindItem = makeCommandButton(QStringLiteral("[F8]改绑定项目"), "btnBindItem", this, 120, 46);
    btnNoChoice = makeCommandButton(QStringLiteral("[F11]全不选择"), "btnNoChoice", this, 120, 46);
    btnAllChoice = makeCommandButton(QStringLiteral("[F12]全部选择"), "btnAllChoice", this, 120, 46);
    btnExit = makeCommandButton(QStringLiteral("[Esc]关闭窗体"), "btnExit", this, 112, 46);
    for (QPushButton *b : {btnOpenHand, btnCancelHand, btnBindItem, btnNoChoice, btnAllChoice, btnExit})
        commands->addWidget(b);

    auto *codeRow = new QHBoxLayout;
    LabelInput = new TTouchLabel(QStringLiteral("输手牌号"), this);
    LabelInput->setObjectName(QStringLiteral("LabelInput"));
    EdtHandCode = new QLineEdit(this);
    EdtHandCode->setObjectName(QStringLiteral("EdtHandCode"));
    EdtHandCode->setMinimumHeight(40);
    QFont big = EdtHandCode->font();
    // Scales the default size by 1.3; for example, 9 pt becomes 11.7 pt. The label shares the same
    // font.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    EdtHandCode->setFont(big);
    LabelInput->setFont(big);
    codeRow->addWidget(LabelInput);
    codeRow->addWidget(EdtHandCode, 1);
    codeRow->addSpacing(16);
    codeRow->addWidget(new QLabel(QStringLiteral("客人姓名"), this));
    EdtLinkman = new QLineEdit(this);
    EdtLinkman->setObjectName(QStringLiteral("EdtLinkman"));
    EdtLinkman->setMinimumHeight(40);
    // The guest name is display only; showCurrent fills it from the current row.
    EdtLinkman->setReadOnly(true);
    EdtLinkman->setFocusPolicy(Qt::NoFocus);
    codeRow->addWidget(EdtLinkman, 1);
    btnZiKeChoice = makeCommandButton(QStringLiteral("F2"), "btnZiKeChoice", this, 52, 40);
    codeRow->addWidget(btnZiKeChoice);

    m_model = new StagedHandsModel(
        [this](const Hand &h, bool marked) {
            // The check box changes only when this write succeeds, because the model's setter
            // returns its result.
            return runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { setStagedMark(db(), h.YKSN, marked); });
        },
        this);
    HandGrid = makeRowGrid(this, QStringLiteral("HandGrid"), 32);
    HandGrid->setModel(m_model);
    // The keyboard stays with the code box, where a tag reader types.
    HandGrid->setFocusPolicy(Qt::NoFocus);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(commands);
    layout->addLayout(codeRow);
    layout->addWidget(HandGrid, 1);
    resize(860, 520);

    connect(btnOpenHand, &QPushButton::clicked, this, &TFrmMz_ZiKeOpenHand::OpenStagedHands);
    connect(btnCancelHand, &QPushButton::clicked, this, &TFrmMz_ZiKeOpenHand::btnCancelHandClick);
    connect(btnBindItem, &QPushButton::clicked, this, &TFrmMz_ZiKeOpenHand::btnBindItemClick);
    connect(btnNoChoice, &QPushButton::clicked, this, [this] { setAllMarks(false); });
    connect(btnAllChoice, &QPushButton::clicked, this, [this] { setAllMarks(true); });
    // Closing accepts rather than rejects the dialog, in the same way as Esc in eventFilter.
    connect(btnExit, &QPushButton::clicked, this, [this] { accept(); });
    connect(btnZiKeChoice, &QPushButton::clicked, this, &TFrmMz_ZiKeOpenHand::btnZiKeChoiceClick);
    connect(LabelInput, &TTouchLabel::clicked, this, &TFrmMz_ZiKeOpenHand::LabelInputClick);
    // Keeps the guest-name box in step with the selected row.
    connect(HandGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showCurrent(); });
    connect(EdtHandCode, &QLineEdit::textChanged, this, [this](const QString &t) {
        // The "+" and "-" of the commands never stay in the box.
        if (t.endsWith(u'+') || t.endsWith(u'-'))
            EdtHandCode->setText(t.left(t.size() - 1));
    });
}

TFrmMz_ZiKeOpenHand::~TFrmMz_ZiKeOpenHand() = default;

const QList<Hand> &TFrmMz_ZiKeOpenHand::stagedHands() const
{
    return m_model->rows();
}

void TFrmMz_ZiKeOpenHand::firstShow()
{
    prepareOrClose(*this, FormShow());
}

bool TFrmMz_ZiKeOpenHand::FormShow()
{
    // Without a business date, the list is never read and false is returned to prepareOrClose.
    if (!takeBusinessDate(*this))
        return false;
    CurPosName = context().curPosName;
    reloadStaged();
    focusCode();
    return true;
}

OpeningContext TFrmMz_ZiKeOpenHand::openingContext()
{
    return openingContextOf(*this, CurPosName);
}

void TFrmMz_ZiKeOpenHand::focusCode()
{
    EdtHandCode->setFocus();
}

void TFrmMz_ZiKeOpenHand::reloadStaged()
{
    // Only the row index is kept across the reload. qBound clamps it into the new range: a
    // remembered row 4 with 3 rows left becomes row 2, and no selection (-1) becomes row 0.
    const int row = HandGrid->currentIndex().row();
    QList<Hand> rows;
    // If the read fails, rows stays empty and the grid is cleared.
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { rows = readStagedHands(db()); });
    m_model->setRows(rows);
    HandGrid->resizeColumnsToContents();
    if (m_model->rowCount() > 0)
        HandGrid->setCurrentIndex(m_model->index(qBound(0, row, m_model->rowCount() - 1), StagedHandsModel::Tag));
    showCurrent();
}

const Hand *TFrmMz_ZiKeOpenHand::currentStaged() const
{
    const int row = HandGrid->currentIndex().row();
    // Also covers an invalid current index, whose row is -1.
    if (row < 0 || row >= m_model->rows().size())
        return nullptr;
    return &m_model->rows().at(row);
}

void TFrmMz_ZiKeOpenHand::showCurrent()
{
    const Hand *h = currentStaged();
    EdtLinkman->setText(h ? h->Linkman : QString());
}

void TFrmMz_ZiKeOpenHand::StageHandCode(const QString &code)
{
    // Set before the attempt, so the caller sees "y" even when the code is refused or the write
    // fails.
    ZiKeResult = QStringLiteral("y");
    const QDateTime now = context().clock.now();
    const auto check = screenResult(prompter(), QStringLiteral("操作失败!"), [&] {
        // stageHandCode receives a callback that draws an LS bill number for the clock's current
        // date, formatted as year-month-day.
        return stageHandCode(db(), code, openingContext(), [&now](Db &d) {
            return lumba::GetBillNoOfDate(d, QStringLiteral("LS"), now.date().toString(QStringLiteral("yyyy-MM-dd")));
        });
    });
    // An empty check means the action failed and has already been reported. Any other outcome
    // except Ok gets its own message.
    if (check && *check != StageCheck::Ok)
        prompter().information(stageMessage(*check));
    if (check && *check == StageCheck::Ok) {
        reloadStaged();
        // After a successful stage, the selection moves to the last row rather than staying at the
        // remembered index.
        HandGrid->setCurrentIndex(m_model->index(m_model->rowCount() - 1, StagedHandsModel::Tag));
    }
    // The box is cleared whatever the outcome, so the next tag read starts from empty text.
    EdtHandCode->clear();
    focusCode();
}

void TFrmMz_ZiKeOpenHand::OpenStagedHands()
{
    if (m_model->rows().isEmpty())
        return;
    if (!takeBusinessDate(*this))
        return;
    QStringList keys;
    // Keys are collected from every row, marked or not.
    for (const Hand &h : m_model->rows())
        keys << h.YKSN;
    QString ktsn;
    const auto result = screenResult(prompter(), QStringLiteral("开牌失败!"), [&] {
        // Drawn even when no row turns out to be marked.
        ktsn = GetBillNoOfDate(QStringLiteral("KP"), BuziDate);
        return openStagedHands(db(), keys, ktsn, openingContext(), bindItemAdder(context()));
    });
    if (result) {
        // Each busy place from the result gets its own message box, one after another.
        for (const QString &room : result->busyPlaces)
            prompter().information(placeBusyMessage(room));
    }
    // The list is reread even after a failure, so the grid reflects what the database now holds.
    reloadStaged();
    focusCode();
}

void TFrmMz_ZiKeOpenHand::btnCancelHandClick()
{
    const Hand *h = currentStaged();
    if (!h)
        return;
    if (prompter().question(QStringLiteral("要删除该记录吗?"))) {
        // The key is copied because h points into the model's rows, which reloadStaged replaces.
        const QString yksn = h->YKSN;
        runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { deleteStagedHand(db(), yksn); });
        reloadStaged();
    }
    focusCode();
}

void TFrmMz_ZiKeOpenHand::setAllMarks(bool marked)
{
    QStringList keys;
    for (const Hand &h : m_model->rows())
        keys << h.YKSN;
    // One call covers every staged key, and the list is reread afterwards to show the new marks.
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { setStagedMarks(db(), keys, marked); });
    reloadStaged();
    focusCode();
}

void TFrmMz_ZiKeOpenHand::btnZiKeChoiceClick()
{
    const Hand *h = currentStaged();
    if (!h)
        return;
    // Copied before the picker runs for the same reason as in btnCancelHandClick.
    const QString yksn = h->YKSN;
    const auto c = chooseClient(*this, QString());
    if (!c)
        return;
    // Both an empty text and "n" leave the staged row unchanged.
    if (!c->ClientText.isEmpty() && c->ClientText != QLatin1String("n")) {
        runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { setStagedLinkman(db(), yksn, c->ClientText); });
        reloadStaged();
    }
    focusCode();
}

void TFrmMz_ZiKeOpenHand::btnBindItemClick()
{
    const Hand *h = currentStaged();
    if (!h) {
        // Unlike the other row commands, an empty list here produces a message instead of a silent
        // return.
        prompter().information(QStringLiteral("开牌表格为空,请先开牌!"));
        return;
    }
    const QString yksn = h->YKSN;
    if (const auto c = chooseHandBindItem(*this)) {
        runScreenAction(prompter(), QStringLiteral("操作失败!"),
                        [&] { setStagedBindItem(db(), yksn, c->ItemID, c->ItemName, c->ItemKind); });
        reloadStaged();
    }
    focusCode();
}

void TFrmMz_ZiKeOpenHand::LabelInputClick()
{
    // Surrounding spaces are dropped. An empty answer or "n", which means the pad was abandoned,
    // stages nothing.
    const QString text = askNumber().trimmed();
    if (!text.isEmpty() && text != QLatin1String("n"))
        StageHandCode(text);
}

bool TFrmMz_ZiKeOpenHand::eventFilter(QObject *watched, QEvent *event)
{
    // When ownKeyPress gives zero, the switch matches nothing and the text checked below is empty.
    const int key = ownKeyPress(*this, watched, event);
    switch (key) {
    case Qt::Key_Escape:
        accept();
        return true;
    case Qt::Key_F2:
        btnZiKeChoiceClick();
        return true;
    case Qt::Key_F11:
        setAllMarks(false);
        return true;
    case Qt::Key_F12:
        setAllMarks(true);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter stages a code only when it comes from the code box. Other watched objects fall
        // through to the base filter.
        if (watched == EdtHandCode) {
            StageHandCode(EdtHandCode->text());
            return true;
        }
        break;
    default:
        break;
    }
    // "+" and "-" are matched on the typed text rather than a key code.
    const QString text = key ? static_cast<QKeyEvent *>(event)->text() : QString();
    if (text == QLatin1String("+")) {
        OpenStagedHands();
        return true;
    }
    if (text == QLatin1String("-")) {
        btnCancelHandClick();
        return true;
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

} // namespace lumba::frontdesk

#include "moc_UntMz_ZiKeOpenHand.cpp"

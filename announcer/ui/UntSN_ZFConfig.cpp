/*
 * Edits this computer's announcer settings row. FormShow fills the controls from the row and keeps
 * the nine columns in m_loaded. BtnSaveClick checks the three number fields, compares what is
 * shown with m_loaded, writes only the columns that differ into the row and posts it. The two
 * checkboxes enable or disable the voice and display-board groups. After a save, the saved rest
 * room and poll interval are compared with the values the running announcer started with, and
 * savedNoteForNextStart's text is added to the success message when they differ.
 */
#include "announcer/ui/UntSN_ZFConfig.h"
#include "core/Dataset.h"
#include "core/Db.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace lumba::announcer {

namespace {

// The item data of the only display-board type offered; a stored LedType with any other value
// shows no choice.
const QString kLedWeiShi = QStringLiteral("WeiShiGuFenLED");

// A multi-line hint label: the lines joined by newlines, shown in blue.
QLabel *note(const QStringList &lines, QWidget *parent)
{
    auto *l = new QLabel(lines.join(QLatin1Char('\n')), parent);
    l->setStyleSheet(QStringLiteral("color: #1f4e9a;"));
    return l;
}

// Checkbox states are stored as "y" or "n", which is the form FormShow compares against.
QString yn(bool on)
{
    return on ? QStringLiteral("y") : QStringLiteral("n");
}

void setNoChoiceOr(QButtonGroup *group, int id)
{
    // A group shows no choice for a value that is none of its own.
    group->setExclusive(false);
    // An exclusive group will not uncheck its checked button, so exclusivity is lifted while each
    // button is set. An id that no button has, such as -1, leaves every button unchecked.
    for (QAbstractButton *b : group->buttons())
        b->setChecked(group->id(b) == id);
    group->setExclusive(true);
}

} // namespace

// Values are compared after trimming, so surrounding spaces alone are no change. When both differ,
// the two names are joined by 和 ahead of the next-start sentence; when neither differs, the result
// is empty.
QString savedNoteForNextStart(const QString &runningRestRoom, const QString &savedRestRoom,
                              const QString &runningRefresh, const QString &savedRefresh)
{
    QStringList changed;
    if (runningRestRoom.trimmed() != savedRestRoom.trimmed())
        changed << QStringLiteral("本机对应的技师休息室");
    if (runningRefresh.trimmed() != savedRefresh.trimmed())
        changed << QStringLiteral("刷新间隔时间");
    if (changed.isEmpty())
        return {};
    return changed.join(QStringLiteral("和")) + QStringLiteral("在下次启动本程序后生效,现在仍按原来的设置通知。");
}

// Kept for BtnSaveClick; once set, they hold for the dialog's life.
void TFrmSN_ZFConfig::setRunningValues(const QString &restRoom, const QString &refreshSeconds)
{
    m_runningRestRoom = restRoom;
    m_runningRefresh = refreshSeconds;
}

TFrmSN_ZFConfig::TFrmSN_ZFConfig(Db &db, RowDataset &localConfig, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_db(db), m_row(localConfig), m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("语音参数配置"));
    // Closing leaves the dialog object alive, so a caller that holds it on the stack keeps a valid
    // object after exec returns.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto *layout = new QVBoxLayout(this);
    auto *header = new QLabel(QStringLiteral(">>本机系统变量设置，只对本计算机有效  "), this);
    header->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header->setStyleSheet(QStringLiteral("font-weight: bold; color: #1f7a4d;"));
    layout->addWidget(header);

    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    layout->addLayout(columns);

    auto *kinds = new QGroupBox(QStringLiteral("技师上钟通知类型"), this);
    auto *kindsLayout = new QHBoxLayout(kinds);
    dbisLocalVoice = new QCheckBox(QStringLiteral("电脑语音通知"), kinds);
    dbisInfoOnLed = new QCheckBox(QStringLiteral("技师休息室LED通知"), kinds);
    kindsLayout->addWidget(dbisLocalVoice);
    kindsLayout->addWidget(dbisInfoOnLed);
    left->addWidget(kinds);

    GBoxVoice = new QGroupBox(QStringLiteral("语音系统设置"), this);
    auto *voiceLayout = new QVBoxLayout(GBoxVoice);
    auto *voiceConfig = new QGroupBox(QStringLiteral("语音配置"), GBoxVoice);
    auto *vc = new QGridLayout(voiceConfig);
    vc->addWidget(new QLabel(QStringLiteral("同一句话通知次数"), voiceConfig), 0, 0);
    edtVoiveTimes = new QLineEdit(voiceConfig);
    edtVoiveTimes->setMaximumWidth(100);
    vc->addWidget(edtVoiveTimes, 0, 1);
    auto *speechType = new QGroupBox(QStringLiteral("声音类型"), voiceConfig);
    auto *st = new QHBoxLayout(speechType);
    rbMale = new QRadioButton(QStringLiteral("男声"), speechType);
    rbFemale = new QRadioButton(QStringLiteral("女声"), speechType);
    st->addWidget(rbMale);
    st->addWidget(rbFemale);
    rgSpeechType = new QButtonGroup(this);
    // Ids 0 and 1 are what FormShow maps the stored codes WR and QB to, and what shownValues maps
    // back.
    rgSpeechType->addButton(rbMale, 0);
    rgSpeechType->addButton(rbFemale, 1);
    vc->addWidget(speechType, 1, 0, 1, 2);
    voiceLayout->addWidget(voiceConfig);
    auto *formats = new QGroupBox(QStringLiteral("语音格式"), GBoxVoice);
    auto *fl = new QVBoxLayout(formats);
    rgWavFormat = new QButtonGroup(this);
    const QStringList captions = {QStringLiteral("xxx(技师)上钟"), QStringLiteral("xxx(技师)，xxx(类型)上钟"),
                                  QStringLiteral("xxx(技师)到xxx(位置)xxx(类型)上钟"),
                                  QStringLiteral("xxx(技师)到xxx(位置)xxx(类型)上钟，项目xxx")};
    for (int i = 0; i < captions.size(); ++i) {
        auto *rb = new QRadioButton(captions[i], formats);
        // Ids start at 1, so each equals its stored WaiterOnDutyWavFormat digit, "1" to "4".
        rgWavFormat->addButton(rb, i + 1);
        fl->addWidget(rb);
    }
    voiceLayout->addWidget(formats);
    left->addWidget(GBoxVoice);
    left->addWidget(note({QStringLiteral("    本机通知技师上钟的技师所在的休息室，若有多个技师休息室，请"), QStringLiteral(" "),
                          QStringLiteral("在其它计算机上运行本程序，设置其它的技师休息室！"), QStringLiteral("    "),
                          QStringLiteral("    用女声通知时，只适用于前4种格式，并要求xxx是数字！")},
                         this));
    left->addStretch(1);

    auto *roomBox = new QGroupBox(QStringLiteral("本机对应的技师休息室"), this);
    auto *rl = new QVBoxLayout(roomBox);
    auto *roomRow = new QHBoxLayout;
    roomRow->addWidget(new QLabel(QStringLiteral("本机对应的技师休息室"), roomBox));
    cmbWaiterRoom = new QComboBox(roomBox);
    cmbWaiterRoom->setMinimumWidth(180);
    roomRow->addWidget(cmbWaiterRoom, 1);
    rl->addLayout(roomRow);
    rl->addWidget(note({QStringLiteral("   本机通知技师上钟的技师所在的休息室，若有多个技师休息室"), QString(),
                        QStringLiteral("，请在其它计算机上运行本程序，设置其它的技师休息室!")},
                       roomBox));
    right->addWidget(roomBox);

    auto *pollBox = new QGroupBox(QStringLiteral("刷新收集钟房通知技师上钟信息的间隔时间"), this);
    auto *pl = new QHBoxLayout(pollBox);
    edtRefurbishInfoOnLedTime = new QLineEdit(pollBox);
    edtRefurbishInfoOnLedTime->setMaximumWidth(100);
    pl->addWidget(edtRefurbishInfoOnLedTime);
    pl->addWidget(new QLabel(QStringLiteral("秒钟"), pollBox));
    pl->addStretch(1);
    right->addWidget(pollBox);

    GdLedBox = new QGroupBox(QStringLiteral("技师上钟信息显示在LED电子显示屏上"), this);
    auto *ll = new QGridLayout(GdLedBox);
    ll->addWidget(new QLabel(QStringLiteral("钟房通知技师上钟的信息在LED上显示的时间长度"), GdLedBox), 0, 0, 1, 3);
    edtInfoOnLedTime = new QLineEdit(GdLedBox);
    edtInfoOnLedTime->setMaximumWidth(100);
    ll->addWidget(edtInfoOnLedTime, 1, 0);
    ll->addWidget(new QLabel(QStringLiteral("分钟"), GdLedBox), 1, 1);
    ll->addWidget(new QLabel(QStringLiteral("LED电子显示屏类型"), GdLedBox), 2, 0, 1, 3);
    cmbLedType = new QComboBox(GdLedBox);
    cmbLedType->addItem(QStringLiteral("清华同方威视LED电子显示屏"), kLedWeiShi);
    ll->addWidget(cmbLedType, 3, 0, 1, 3);
    ll->addWidget(note({QString(), QStringLiteral("   1、如果通知技师上钟的信息显示在LED显示屏上，请选择LED电"), QString(),
                        QStringLiteral("子显示屏的厂家"), QString(),
                        QStringLiteral("   2、LED电子显示屏的参数存放在本软件所在目录的Quilbet.ini"), QString(),
                        QStringLiteral("文件中，请在Quilbet.ini中配置LED电子显示屏的相关参数")},
                       GdLedBox),
                  4, 0, 1, 3);
    right->addWidget(GdLedBox);
    right->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnSave = new QPushButton(QStringLiteral("保存"), this);
    BtnExit = new QPushButton(QStringLiteral("退出"), this);
    for (QPushButton *b : {BtnSave, BtnExit}) {
        b->setMinimumSize(100, 40);
        // No button becomes the dialog's default, so Enter never clicks Save or Exit.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    connect(BtnSave, &QPushButton::clicked, this, &TFrmSN_ZFConfig::BtnSaveClick);
    connect(BtnExit, &QPushButton::clicked, this, &TFrmSN_ZFConfig::BtnExitClick);
    connect(dbisLocalVoice, &QCheckBox::toggled, this, &TFrmSN_ZFConfig::dbisLocalVoiceClick);
    connect(dbisInfoOnLed, &QCheckBox::toggled, this, &TFrmSN_ZFConfig::dbisInfoOnLedClick);
    // The controls are filled before the dialog is first shown; calling FormShow again reloads
    // them from the row.
    FormShow();
}

void TFrmSN_ZFConfig::FormShow()
{
    // Cleared first, so a second FormShow does not list the rooms twice.
    cmbWaiterRoom->clear();
    runQuietly(QStringLiteral("announcer settings: rest rooms"), [this] {
        // The item text is the room name and the item data is its id, which WaiterRoomID is
        // matched against below.
        for (const QSqlRecord &r :
             m_db.rows(QStringLiteral("SELECT WaiterRoomID, WaiterRoomName FROM SN_WaiterRoom ORDER BY WaiterRoomID")))
            cmbWaiterRoom->addItem(r.value(1).toString(), r.value(0).toString());
    });
    // This snapshot is what BtnSaveClick compares the shown values with to find the changed
    // columns.
    m_loaded.clear();
    for (const char *c : {"isLocalVoice", "isInfoOnLed", "iVoiveTimes", "iSpeechType", "WaiterOnDutyWavFormat",
                          "WaiterRoomID", "RefurbishInfoOnLedTime", "InfoOnLedTime", "LedType"}) {
        const QString col = QString::fromLatin1(c);
        m_loaded.insert(col, m_row.value(col));
    }
    dbisLocalVoice->setChecked(m_loaded.value("isLocalVoice").toString() == QLatin1String("y"));
    dbisInfoOnLed->setChecked(m_loaded.value("isInfoOnLed").toString() == QLatin1String("y"));
    edtVoiveTimes->setText(m_loaded.value("iVoiveTimes").toString());
    const QString speech = m_loaded.value("iSpeechType").toString();
    // WR checks button 0 and QB checks button 1; any other code, empty included, checks neither.
    setNoChoiceOr(rgSpeechType, speech == QLatin1String("WR") ? 0 : speech == QLatin1String("QB") ? 1 : -1);
    const QString format = m_loaded.value("WaiterOnDutyWavFormat").toString();
    // Only "1" to "4" match: "3" gives index 2 and so button id 3, while "5" or an empty value
    // shows no choice.
    const int formatId = QStringList{"1", "2", "3", "4"}.indexOf(format);
    setNoChoiceOr(rgWavFormat, formatId < 0 ? -1 : formatId + 1);
    // findData returns -1 for an id that is not listed, which leaves the combo with no selection.
    cmbWaiterRoom->setCurrentIndex(cmbWaiterRoom->findData(m_loaded.value("WaiterRoomID").toString()));
    edtRefurbishInfoOnLedTime->setText(m_loaded.value("RefurbishInfoOnLedTime").toString());
    edtInfoOnLedTime->setText(m_loaded.value("InfoOnLedTime").toString());
    cmbLedType->setCurrentIndex(m_loaded.value("LedType").toString() == kLedWeiShi ? 0 : -1);
    // The groups follow their boxes from the start.
    dbisLocalVoiceClick();
    dbisInfoOnLedClick();
}

void TFrmSN_ZFConfig::dbisLocalVoiceClick()
{
    GBoxVoice->setEnabled(dbisLocalVoice->isChecked());
}

void TFrmSN_ZFConfig::dbisInfoOnLedClick()
{
    GdLedBox->setEnabled(dbisInfoOnLed->isChecked());
}

// Stops at the first field whose trimmed text is not an integer, empty text included. It warns
// with that field's message and selects the text for retyping, so shownValues only ever converts
// valid numbers.
bool TFrmSN_ZFConfig::checkNumbers()
{
    const QList<QPair<QLineEdit *, QString>> edits = {
        {edtVoiveTimes, QStringLiteral("同一句话通知次数必须是整数!")},
        {edtRefurbishInfoOnLedTime, QStringLiteral("刷新间隔时间必须是整数(秒钟)!")},
        {edtInfoOnLedTime, QStringLiteral("LED显示时间长度必须是整数(分钟)!")}};
    for (const auto &[edit, message] : edits) {
        bool ok = false;
        edit->text().trimmed().toInt(&ok);
        if (!ok) {
            m_prompter.warning(message);
            edit->setFocus();
            edit->selectAll();
            return false;
        }
    }
    return true;
}

QHash<QString, QVariant> TFrmSN_ZFConfig::shownValues() const
{
    // Starting from the snapshot is what lets a group or combo with nothing chosen leave its
    // column as it was.
    QHash<QString, QVariant> v = m_loaded;
    v["isLocalVoice"] = yn(dbisLocalVoice->isChecked());
    v["isInfoOnLed"] = yn(dbisInfoOnLed->isChecked());
    // The number fields are stored as ints: a typed " 05" becomes 5.
    v["iVoiveTimes"] = edtVoiveTimes->text().trimmed().toInt();
    if (rgSpeechType->checkedId() == 0)
        v["iSpeechType"] = QStringLiteral("WR");
    else if (rgSpeechType->checkedId() == 1)
        v["iSpeechType"] = QStringLiteral("QB");
    if (rgWavFormat->checkedId() > 0)
        v["WaiterOnDutyWavFormat"] = QString::number(rgWavFormat->checkedId());
    if (cmbWaiterRoom->currentIndex() >= 0)
        v["WaiterRoomID"] = cmbWaiterRoom->currentData().toString();
    v["RefurbishInfoOnLedTime"] = edtRefurbishInfoOnLedTime->text().trimmed().toInt();
    v["InfoOnLedTime"] = edtInfoOnLedTime->text().trimmed().toInt();
    if (cmbLedType->currentIndex() >= 0)
        v["LedType"] = cmbLedType->currentData().toString();
    return v;
}

void TFrmSN_ZFConfig::BtnSaveClick()
{
    if (!checkNumbers())
        return;
    const QHash<QString, QVariant> shown = shownValues();
    QHash<QString, QVariant> changed;
    for (auto it = shown.constBegin(); it != shown.constEnd(); ++it) {
        const QVariant before = m_loaded.value(it.key());
        // Values are compared by nullness and string form. A stored "5" against a shown int 5 is
        // no change, while a null stored value against a shown empty string is a change.
        if (before.isNull() != it.value().isNull() || before.toString() != it.value().toString())
            changed.insert(it.key(), it.value());
    }
    // Only the columns that changed are written, by this computer's key.
    const bool saved = runScreenAction(m_prompter, QStringLiteral("保存失败!"), [&] {
        for (auto it = changed.constBegin(); it != changed.constEnd(); ++it)
            m_row.setValue(it.key(), it.value());
        m_row.post();
    });
    if (!saved) {
        // The run keeps the saved values; the dialog keeps what was typed.
        m_row.cancel();
        return;
    }
    // Without setRunningValues, the values the dialog opened with are taken on the first
    // successful save, before m_loaded is updated; later saves in the same dialog keep them.
    if (!m_runningRestRoom)
        m_runningRestRoom = m_loaded.value(QStringLiteral("WaiterRoomID")).toString();
    if (!m_runningRefresh)
        m_runningRefresh = m_loaded.value(QStringLiteral("RefurbishInfoOnLedTime")).toString();
    // m_loaded now matches the row, so saving again without edits writes nothing.
    for (auto it = changed.constBegin(); it != changed.constEnd(); ++it)
        m_loaded.insert(it.key(), it.value());
    // The rest room and the interval are taken once, at the start.
    const QString note = savedNoteForNextStart(*m_runningRestRoom, m_row.value(QStringLiteral("WaiterRoomID")).toString(),
                                               *m_runningRefresh,
                                               m_row.value(QStringLiteral("RefurbishInfoOnLedTime")).toString());
    m_prompter.information(note.isEmpty() ? QStringLiteral("保存成功!") : QStringLiteral("保存成功!\n\n") + note);
}

void TFrmSN_ZFConfig::BtnExitClick()
{
    // Closes without writing anything; unsaved edits stay only in the controls.
    reject();
}

void TFrmSN_ZFConfig::keyPressEvent(QKeyEvent *e)
{
    // Enter moves to the next control, as in every window of the system.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        // Only a plain Enter moves focus; Enter with a modifier and every other key, Escape
        // included, get the dialog's own handling.
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace lumba::announcer

#include "moc_UntSN_ZFConfig.cpp"

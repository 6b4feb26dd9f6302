/*
 * Builds the attendance rules form: six tolerance spin boxes, the timed-collection fields, two
 * radio rows, and the output folder, flags and format. FormShow loads the single rules row through
 * AttendanceRules::openOrCreate. showRules copies that row into the controls and keeps it as
 * m_rules, and shownRules copies the controls back on top of m_rules, so fields without a control
 * survive a save. BtnSaveClick updates m_rules only after a successful save. Both folder buttons
 * go through chooseFolder, a replaceable function that defaults to a folder dialog.
 */
#include "hr/ui/UntKQ_Config.h"
#include "core/Environment.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lumba::hr {

namespace {

// The labels, the object names and toleranceSlots share one order, so index i ties a label, its
// spin box and its rules field together.
constexpr const char *kToleranceLabels[] = {"允许提前上班最大时限(分)", "迟到作旷工处理最小时限(分)",
                                            "上班后允许迟到最大时限(分)", "早退作旷工处理最小时限(分)",
                                            "允许推迟下班最大时限(分)", "下班前允许早退最大时限(分)"};
constexpr const char *kToleranceNames[] = {"EdtI_F_MAX", "EdtI_B_MIN", "EdtI_B_MAX",
                                           "EdtO_F_MIN", "EdtO_B_MAX", "EdtO_F_MAX"};

// The pointers point into the given struct and are valid only while that struct lives. Their order
// must match the two arrays above.
std::array<int *, 6> toleranceSlots(AttendanceTolerances &t)
{
    return {&t.I_F_MAX, &t.I_B_MIN, &t.I_B_MAX, &t.O_F_MIN, &t.O_B_MAX, &t.O_F_MAX};
}

QGroupBox *rulesGroup(QWidget *parent, const QString &title, const char *name)
{
    auto *g = new QGroupBox(title, parent);
    g->setObjectName(QLatin1String(name));
    return g;
}

QLineEdit *rulesEdit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMinimumHeight(32);
    return e;
}

// A row of radio buttons, numbered from 0 in the group.
QButtonGroup *choiceRow(QGroupBox *box, const QStringList &captions)
{
    // Button ids equal the caption index. checkedId gives -1 while no button is checked.
    auto *group = new QButtonGroup(box);
    auto *row = new QHBoxLayout(box);
    for (int i = 0; i < captions.size(); ++i) {
        auto *r = new QRadioButton(captions[i], box);
        r->setMinimumHeight(32);
        group->addButton(r, i);
        row->addWidget(r);
    }
    row->addStretch(1);
    return group;
}

} // namespace

TfrmKQ_Config::TfrmKQ_Config(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TfrmKQ_Config"));
    setWindowTitle(QStringLiteral("考勤制度"));
    pgc->setTabText(0, QStringLiteral("考勤制度"));
    btnAdd->hide();
    btnDel->hide();
    resize(900, 680);

    auto *page = new QVBoxLayout(TabSheet1);
    lblCaption = new QLabel(QStringLiteral(">>考勤参数设置 "), TabSheet1);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px; color: #1f4e79;"));
    page->addWidget(lblCaption);

    QGroupBox *rules = rulesGroup(TabSheet1, QStringLiteral("考勤规则"), "gbRules");
    auto *rulesGrid = new QGridLayout(rules);
    for (int i = 0; i < 6; ++i) {
        auto *label = new QLabel(QString::fromUtf8(kToleranceLabels[i]), rules);
        auto *spin = new QSpinBox(rules);
        spin->setObjectName(QLatin1String(kToleranceNames[i]));
        // The range 0 to 1440 is one day in minutes. setValue clamps stored values outside it.
        spin->setRange(0, 1440);
        spin->setMinimumHeight(32);
        label->setBuddy(spin);
        EdtTolerance[i] = spin;
        // Row i % 3, column pair i / 3: the first three go on the left and the rest on the right;
        // for example, i = 4 lands in row 1, columns 2 and 3.
        rulesGrid->addWidget(label, i % 3, (i / 3) * 2);
        rulesGrid->addWidget(spin, i % 3, (i / 3) * 2 + 1);
    }
    rulesGrid->setColumnStretch(1, 1);
    rulesGrid->setColumnStretch(3, 1);
    page->addWidget(rules);

    QGroupBox *timed = rulesGroup(TabSheet1, QStringLiteral("启用定时采集数据"), "gbTimed");
    auto *timedGrid = new QGridLayout(timed);
    chkIsAutoCaiJ = new QCheckBox(QStringLiteral("是否启用"), timed);
    chkIsAutoCaiJ->setObjectName(QStringLiteral("chkIsAutoCaiJ"));
    chkIsAutoCaiJ->setMinimumHeight(32);
    timedGrid->addWidget(chkIsAutoCaiJ, 0, 0);
    timedGrid->addWidget(new QLabel(QStringLiteral("间隔时间"), timed), 0, 1);
    EdtJg_Times = rulesEdit(timed, "EdtJg_Times");
    timedGrid->addWidget(EdtJg_Times, 0, 2);
    timedGrid->addWidget(new QLabel(QStringLiteral("或者"), timed), 0, 3);
    // 时间1 .. 时间5 in one row under the interval.
    auto *times = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        times->addWidget(new QLabel(QStringLiteral("时间%1").arg(i + 1), timed));
        // Gives the names "EdtTime1" to "EdtTime5".
        EdtTime[i] = rulesEdit(timed, QStringLiteral("EdtTime%1").arg(i + 1).toLatin1().constData());
        EdtTime[i]->setPlaceholderText(QStringLiteral("HH:mm"));
        times->addWidget(EdtTime[i], 1);
    }
    timedGrid->addLayout(times, 1, 0, 1, 5);
    page->addWidget(timed);

    auto *choices = new QHBoxLayout;
    QGroupBox *errors = rulesGroup(TabSheet1, QStringLiteral("错误数据处理"), "gbErrChul");
    rgErrChul = choiceRow(errors, {QStringLiteral("忽略"), QStringLiteral("产生错误日志文件")});
    choices->addWidget(errors);
    QGroupBox *means = rulesGroup(TabSheet1, QStringLiteral("备份文件生成方法"), "gbBackFileMeans");
    rgBackFileMeans = choiceRow(means, {QStringLiteral("每天生成一个新文件"), QStringLiteral("每次操作生成一个新文件"),
                                        QStringLiteral("每台设备生成一个文件")});
    choices->addWidget(means, 1);
    page->addLayout(choices);

    QGroupBox *output = rulesGroup(TabSheet1, QStringLiteral("数据输出"), "gbOutput");
    auto *outputGrid = new QGridLayout(output);
    outputGrid->addWidget(new QLabel(QStringLiteral("采集数据存放目录"), output), 0, 0);
    EdtBackFilePath = rulesEdit(output, "EdtBackFilePath");
    outputGrid->addWidget(EdtBackFilePath, 0, 1);
    sbFile = new QPushButton(QStringLiteral("..."), output);
    sbFile->setObjectName(QStringLiteral("sbFile"));
    sbFile->setMinimumSize(40, 32);
    outputGrid->addWidget(sbFile, 0, 2);
    auto *backupLabel = new QLabel(QStringLiteral("采集数据备份目录"), output);
    EdtBackupPath = rulesEdit(output, "EdtBackupPath");
    Button1 = new QPushButton(QStringLiteral("..."), output);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setMinimumSize(40, 32);
    outputGrid->addWidget(backupLabel, 1, 0);
    outputGrid->addWidget(EdtBackupPath, 1, 1);
    outputGrid->addWidget(Button1, 1, 2);
    // The backup row stays hidden, though Button1 is still connected to its picker.
    for (QWidget *w : {static_cast<QWidget *>(backupLabel), static_cast<QWidget *>(EdtBackupPath),
                       static_cast<QWidget *>(Button1)})
        w->hide();
    chkIsDataBack = new QCheckBox(QStringLiteral("是否需要备份文件"), output);
    chkIsDataBack->setObjectName(QStringLiteral("chkIsDataBack"));
    chkIsClear = new QCheckBox(QStringLiteral("采集数据完成后是否自动清除设备"), output);
    chkIsClear->setObjectName(QStringLiteral("chkIsClear"));
    for (QCheckBox *c : {chkIsDataBack, chkIsClear})
        c->setMinimumHeight(32);
    auto *flags = new QHBoxLayout;
    flags->addWidget(chkIsDataBack);
    flags->addWidget(chkIsClear);
    flags->addStretch(1);
    outputGrid->addLayout(flags, 2, 1);
    outputGrid->addWidget(new QLabel(QStringLiteral("数据输出格式"), output), 3, 0);
    cbxBackFileFormat = new QComboBox(output);
    cbxBackFileFormat->setObjectName(QStringLiteral("cbxBackFileFormat"));
    cbxBackFileFormat->setMinimumHeight(32);
    // The combo index is the format number that is stored.
    cbxBackFileFormat->addItems(AttendanceRules::fileFormats());
    outputGrid->addWidget(cbxBackFileFormat, 3, 1);
    outputGrid->setColumnStretch(1, 1);
    page->addWidget(output);
    page->addStretch(1);

    // The default chooser uses the non-native dialog and returns the first selected folder, or an
    // empty string on cancel.
    chooseFolder = [this](const QString &start) {
        QFileDialog dialog(this, QStringLiteral("采集数据存放目录"), start);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                      : QString();
    };
    connect(BtnSave, &QPushButton::clicked, this, &TfrmKQ_Config::BtnSaveClick);
    connect(sbFile, &QPushButton::clicked, this, &TfrmKQ_Config::sbFileClick);
    connect(Button1, &QPushButton::clicked, this, &TfrmKQ_Config::Button1Click);
}

void TfrmKQ_Config::FormShow()
{
    // When loading fails, the message is shown and the controls keep their constructed state.
    const auto rules =
        screenResult(prompter(), QStringLiteral("操作失败!"), [&] { return AttendanceRules(db()).openOrCreate(programDir()); });
    if (rules)
        showRules(*rules);
}

void TfrmKQ_Config::showRules(const AttendanceRulesRow &r)
{
    m_rules = r;
    // This works on a copy because toleranceSlots needs a non-const struct.
    AttendanceTolerances t = r.tolerances;
    const auto fields = toleranceSlots(t);
    for (int i = 0; i < 6; ++i)
        EdtTolerance[i]->setValue(*fields[i]);
    chkIsAutoCaiJ->setChecked(r.IsAutoCaiJ);
    EdtJg_Times->setText(r.Jg_Times);
    for (int i = 0; i < 5; ++i)
        EdtTime[i]->setText(r.times[i]);
    // errChul "0" checks 忽略; any other value, including empty, checks the log-file choice.
    if (QAbstractButton *b = rgErrChul->button(r.errChul.trimmed() == QLatin1String("0") ? 0 : 1))
        b->setChecked(true);
    // A non-number gives id 0. An id with no button gives nullptr, and then nothing changes.
    if (QAbstractButton *b = rgBackFileMeans->button(r.BackFileMeans.trimmed().toInt()))
        b->setChecked(true);
    EdtBackFilePath->setText(r.BackFilePath);
    chkIsDataBack->setChecked(r.IsDataBack);
    chkIsClear->setChecked(r.IsClear);
    const int format = r.BackFileFormat.trimmed().toInt();
    // A format outside the combo's items falls back to item 0.
    cbxBackFileFormat->setCurrentIndex(format >= 0 && format < cbxBackFileFormat->count() ? format : 0);
}

AttendanceRulesRow TfrmKQ_Config::shownRules() const
{
    AttendanceRulesRow r = m_rules;
    const auto fields = toleranceSlots(r.tolerances);
    for (int i = 0; i < 6; ++i)
        *fields[i] = EdtTolerance[i]->value();
    r.IsAutoCaiJ = chkIsAutoCaiJ->isChecked();
    r.Jg_Times = EdtJg_Times->text();
    for (int i = 0; i < 5; ++i)
        r.times[i] = EdtTime[i]->text();
    // qMax turns -1 (nothing checked) into 0.
    r.errChul = QString::number(qMax(rgErrChul->checkedId(), 0));
    r.BackFileMeans = QString::number(qMax(rgBackFileMeans->checkedId(), 0));
    r.BackFilePath = EdtBackFilePath->text().trimmed();
    r.IsDataBack = chkIsDataBack->isChecked();
    r.IsClear = chkIsClear->isChecked();
    r.BackFileFormat = QString::number(qMax(cbxBackFileFormat->currentIndex(), 0));
    return r;
}

void TfrmKQ_Config::BtnSaveClick()
{
    const AttendanceRulesRow r = shownRules();
    Refusal refusal;
    // An empty result means the call failed and its message was already shown. A false result
    // means the rules were refused, and the refusal carries the text and title.
    const auto saved =
        screenResult(prompter(), QStringLiteral("保存失败!"), [&] { return AttendanceRules(db()).save(r, &refusal); });
    if (!saved)
        return;
    if (!*saved) {
        prompter().information(refusal.text, refusal.title);
        return;
    }
    // Later calls to shownRules start from the row just stored.
    m_rules = r;
    prompter().information(QStringLiteral("保存成功!"));
}

void TfrmKQ_Config::pickFolderInto(QLineEdit *editor)
{
    const QString current = editor->text().trimmed();
    // Starts from the typed path, or from the working directory when it is empty. A path that is
    // not a folder, such as a file or a missing path, starts from its parent; for example,
    // "C:/a/b" gives "C:/a".
    QString start = current.isEmpty() ? QDir::currentPath() : current;
    if (!QFileInfo(start).isDir())
        start = QFileInfo(start).absolutePath();
    const QString chosen = chooseFolder(start);
    // A cancel leaves the text unchanged. A chosen path is shown with the platform's separators.
    if (!chosen.isEmpty())
        editor->setText(QDir::toNativeSeparators(chosen));
}

void TfrmKQ_Config::sbFileClick()
{
    pickFolderInto(EdtBackFilePath);
}

void TfrmKQ_Config::Button1Click()
{
    pickFolderInto(EdtBackupPath);
}

} // namespace lumba::hr

#include "moc_UntKQ_Config.cpp"

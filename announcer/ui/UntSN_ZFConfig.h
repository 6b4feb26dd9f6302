#pragma once

#include <QDialog>
#include <QHash>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lumba {
class Db;
class Prompter;
class RowDataset;
} // namespace lumba

namespace lumba::announcer {

// The announcer's settings of this computer: whether it announces, the
// voice, the wording, the repetitions, the rest room and the poll interval,
// and the display-board settings, which are stored only. The dialog edits
// a copy of the open settings row; "保存" writes the changed columns into
// the row (and the database), "退出" leaves unsaved changes behind.
class TFrmSN_ZFConfig : public QDialog
{
    Q_OBJECT
public:
    TFrmSN_ZFConfig(Db &db, RowDataset &localConfig, Prompter &prompter, QWidget *parent = nullptr);

    // The rest room and the poll interval (seconds) the running announcer
    // took at its start: a save that differs from them says that they
    // apply from the next start. Without this, the values the dialog
    // opened with stand for them.
    void setRunningValues(const QString &restRoom, const QString &refreshSeconds);

    void FormShow();
    void BtnSaveClick();
    void BtnExitClick();
    void dbisLocalVoiceClick();
    void dbisInfoOnLedClick();

    QCheckBox *dbisLocalVoice = nullptr;
    QCheckBox *dbisInfoOnLed = nullptr;
    QGroupBox *GBoxVoice = nullptr;
    QLineEdit *edtVoiveTimes = nullptr;
    QButtonGroup *rgSpeechType = nullptr;
    QRadioButton *rbMale = nullptr;
    QRadioButton *rbFemale = nullptr;
    QButtonGroup *rgWavFormat = nullptr;
    QComboBox *cmbWaiterRoom = nullptr;
    QLineEdit *edtRefurbishInfoOnLedTime = nullptr;
    QGroupBox *GdLedBox = nullptr;
    QLineEdit *edtInfoOnLedTime = nullptr;
    QComboBox *cmbLedType = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnExit = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    // The columns as the dialog shows them now; a control with no choice
    // keeps the row's value.
    QHash<QString, QVariant> shownValues() const;
    bool checkNumbers();

    Db &m_db;
    RowDataset &m_row;
    Prompter &m_prompter;
    QHash<QString, QVariant> m_loaded;
    std::optional<QString> m_runningRestRoom, m_runningRefresh;
};

// What "保存成功!" adds when the saved rest room or poll interval differs
// from the ones the running announcer took at its start.
QString savedNoteForNextStart(const QString &runningRestRoom, const QString &savedRestRoom,
                              const QString &runningRefresh, const QString &savedRefresh);

} // namespace lumba::announcer

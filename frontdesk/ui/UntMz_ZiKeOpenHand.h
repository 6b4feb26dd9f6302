#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "frontdesk/SensorOpening.h"

#include <functional>

class QLineEdit;
class QPushButton;
class QTableView;

namespace lumba::frontdesk {

class StagedHandsModel;
class TTouchLabel;

// "感应开牌": hand tags read one after the other are staged (every
// workstation sees them); the marked ones open together as the hands of one
// new bill. The caller refreshes its map when ZiKeResult is "y" (a tag was
// entered).
class TFrmMz_ZiKeOpenHand : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmMz_ZiKeOpenHand(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmMz_ZiKeOpenHand() override;

    QString ZiKeResult;
    QString CurPosName;

    QLineEdit *EdtHandCode = nullptr;
    TTouchLabel *LabelInput = nullptr;
    QTableView *HandGrid = nullptr;
    QLineEdit *EdtLinkman = nullptr;
    QPushButton *btnZiKeChoice = nullptr;
    QPushButton *btnOpenHand = nullptr;
    QPushButton *btnCancelHand = nullptr;
    QPushButton *btnExit = nullptr;
    QPushButton *btnBindItem = nullptr;
    QPushButton *btnNoChoice = nullptr;
    QPushButton *btnAllChoice = nullptr;

    // The number pad of the tag label: its text, or "n" when abandoned.
    std::function<QString()> askNumber;

    const QList<Hand> &stagedHands() const;
    void StageHandCode(const QString &code);
    void OpenStagedHands();
    void btnCancelHandClick();
    void setAllMarks(bool marked);
    void btnZiKeChoiceClick();
    void btnBindItemClick();
    void LabelInputClick();
    void reloadStaged();

protected:
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool FormShow();
    OpeningContext openingContext();
    // The current staged row; nullptr when the list is empty.
    const Hand *currentStaged() const;
    void showCurrent();
    void focusCode();

    StagedHandsModel *m_model = nullptr;
};

} // namespace lumba::frontdesk

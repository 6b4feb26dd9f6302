#pragma once

#include "core/ui/Pub_UntLogoForm.h"

class QListWidget;
class QPushButton;

namespace lumba::customer {

// The phrase picker of the skin check: the phrases of one type to tick.
// "[Enter]确定" gives the ticked ones joined by "；" (refused with nothing
// ticked); "[Esc]关闭" gives "n"; closed otherwise, it gives nothing.
class TFrmCs_ShinIniChoice : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmCs_ShinIniChoice(AppContext &ctx, QWidget *parent = nullptr);

    QString PhraseType; // "005" part states, "003" methods, "002" notices
    QString ChosenText;

    QListWidget *lstPhrases = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *SpeedButton1 = nullptr;

    void FormShow();
    void btnOKClick();
    void SpeedButton1Click();

protected:
    void firstShow() override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Shows the picker modally for the type and returns its ChosenText.
QString pickSkinPhrases(AppContext &ctx, QWidget *parent, const QString &phraseType);

} // namespace lumba::customer

#pragma once

#include "core/ui/Pub_UntLogoForm.h"

#include <QStringList>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace lumba {

// The reason dialog shared by the give and cancel reasons: one touch
// button per offered reason and a field for a reason of one's own. The
// caller reads Reason: the chosen or typed reason, trimmed; "n" when
// abandoned.
class TFrmPub_ReasonDialog : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    void reject() override;
    QString Reason;

    QLineEdit *EdtReason = nullptr;
    QPushButton *btnClose = nullptr;
    QWidget *ReasonPanel = nullptr;

    // The reason buttons in the order shown.
    QList<QPushButton *> reasonButtons() const { return m_buttons; }
    void reasonButtonClick(QPushButton *button);
    void EdtReasonEnter();
    void btnCloseClick();

protected:
    TFrmPub_ReasonDialog(AppContext &ctx, const QString &title, QWidget *parent);
    // The reasons offered, read when the dialog shows.
    virtual QStringList loadReasons() = 0;

    void showEvent(QShowEvent *e) override;

private:
    void buildButtons(const QStringList &reasons);

    QGridLayout *m_grid = nullptr;
    QList<QPushButton *> m_buttons;
    bool m_shown = false;
};

} // namespace lumba

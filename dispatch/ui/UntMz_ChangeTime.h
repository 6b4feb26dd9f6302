#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "orders/OrderLine.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace lumba::dispatch {

// "更改时间": corrects the start or the end of one line's clock. The opener
// sets BuyItemSet and TimeKind ("StartTime" or "EndTime") and shows it
// modally; PgDn (or Enter in the time field) writes the line and leaves the
// written line in BuyItemSet; Esc changes nothing.
class TFrmMz_ChangeTime : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmMz_ChangeTime(AppContext &ctx, QWidget *parent = nullptr);

    orders::OrderLine *BuyItemSet = nullptr;
    QString TimeKind = QStringLiteral("StartTime");
    // True once the line was written.
    bool changed() const { return m_changed; }

    QLabel *TimeLabel = nullptr;
    QLineEdit *EdtStartEndTime = nullptr;
    QLabel *LabelTimeMuch = nullptr;
    QSpinBox *dbTimeMuch = nullptr;
    QLabel *LabelTimeMuchUnit = nullptr;
    QLabel *LabelDate = nullptr;
    QDateEdit *EdtDate = nullptr;
    QPlainTextEdit *MemoHint = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnClose = nullptr;

    void FormShow();
    void btnOKClick();

protected:
    void firstShow() override { FormShow(); }
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_changed = false;
};

} // namespace lumba::dispatch

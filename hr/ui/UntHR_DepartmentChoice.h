#pragma once

#include "core/ui/Pub_UntLogoForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumba::hr {

// The department picker: a department found by its help code, or chosen
// in the company and department tree. The caller shows it modally and
// reads the out fields; an empty DepartmentSN means nothing was chosen.
class TFrmHR_DepartmentChoice : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmHR_DepartmentChoice(AppContext &ctx, QWidget *parent = nullptr);

    QString HotelID;
    QString DepartmentSN;
    QString DepartmentName;

    QLineEdit *EdtBmHlpCode = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnClose = nullptr;
    QTreeWidget *Tv = nullptr;

    void btnOKClick();
    void btnCloseClick();
    void tvChange(QTreeWidgetItem *item);
    // The node chosen in the tree and not yet confirmed.
    QString pendingKey() const { return m_pendingKey; }

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_pendingKey;
    bool m_shown = false;
};

} // namespace lumba::hr

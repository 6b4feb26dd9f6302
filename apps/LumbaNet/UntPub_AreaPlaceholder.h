#pragma once

#include "core/ui/Pub_UntLogoForm.h"

class QLabel;
class QPushButton;

namespace lumba {

// The page an area's button opens while that area's screens are not in the
// program: it names the area and says that it is not available yet.
class TFrmPub_AreaPlaceholder : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    TFrmPub_AreaPlaceholder(AppContext &ctx, const QString &areaCaption, const QString &windowClass,
                            QWidget *parent = nullptr);

    QString areaCaption() const { return m_caption; }
    QString windowClass() const { return m_windowClass; }
    QLabel *lblMessage = nullptr;
    QPushButton *BtnExit = nullptr;

private:
    QString m_caption;
    QString m_windowClass;
};

} // namespace lumba

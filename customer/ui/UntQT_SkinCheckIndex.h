#pragma once

#include "frontdesk/ui/MenuIndex.h"

namespace lumba::customer {

// 皮肤诊断: the index page of the skin care, opened by the main window's
// button of that name. Its one group docks the base data, the non-member
// clients (behind their right), the analyses, the checks and the
// comparison, one at a time; "关闭" closes the page.
class TFrmQT_SkinCheckIndex : public frontdesk::TFrmMenuIndex
{
    Q_OBJECT
public:
    explicit TFrmQT_SkinCheckIndex(AppContext &ctx, QWidget *parent = nullptr);

    void btnSkinOtherExecute() { openEntry(QStringLiteral("btnSkinOther")); }
    void btnClientInfoExecute() { openEntry(QStringLiteral("btnClientInfo")); }
    void btnPiFuFenXiExecute() { openEntry(QStringLiteral("btnPiFuFenXi")); }
    void btnFuZhiJianCheExecute() { openEntry(QStringLiteral("btnFuZhiJianChe")); }
    void btnFuZhiBiJiaoExecute() { openEntry(QStringLiteral("btnFuZhiBiJiao")); }
    void btnExitExecute() { close(); }

private:
    void openEntry(const QString &name);
};

} // namespace lumba::customer

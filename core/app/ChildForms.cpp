#include "ChildForms.h"
#include "DataModules.h"
#include "UntSys_MulAudioPicShow.h"
#include "admin/UntQT_SysTemIndex.h"

namespace lumba {

ChildFormRegistry programWindows()
{
    ChildFormRegistry r;
    r.add(QStringLiteral("TFrmSys_MulAudioPicShow"),
          [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmSys_MulAudioPicShow(ctx, parent); });
    r.add(QStringLiteral("TFrmQT_SysTemIndex"),
          [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmQT_SysTemIndex(ctx, parent); });
    // Each area adds its windows here, by the class name its button names
    // (mainButtons()), as they come into the program.
    return r;
}

} // namespace lumba

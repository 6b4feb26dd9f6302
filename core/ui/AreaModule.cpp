/*
 * Registers the "core" module, which reports the core schema as its store schema and adds two
 * window factories to the registry. Each factory builds its window on the given context and
 * parent.
 */
#include "core/ui/AreaModule.h"
#include "core/ui/admin/UntQT_SysTemIndex.h"
#include "core/ui/dialogs/UntSys_MulAudioPicShow.h"

namespace lumba::core {

namespace {

class CoreModule final : public Module
{
public:
    QString name() const override { return QStringLiteral("core"); }
    QList<SchemaModule> storeSchemas() const override { return {coreSchema()}; }
    void registerWindows(WindowRegistry &r) const override
    {
        r.add(QStringLiteral("TFrmSys_MulAudioPicShow"), QStringLiteral("锁屏"), {},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmSys_MulAudioPicShow(ctx, parent); });
        r.add(QStringLiteral("TFrmQT_SysTemIndex"), QStringLiteral("系统"), {},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmQT_SysTemIndex(ctx, parent); });
    }
};

} // namespace

Module &areaModule()
{
    // This is a function-local static, built on the first call and returned as the same object to
    // every caller.
    static CoreModule module;
    return module;
}

} // namespace lumba::core

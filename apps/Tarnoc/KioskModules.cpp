/*
 * Lists the modules the kiosk is built from: three TablesOnly wrappers that contribute store or
 * head-office schemas but no windows, plus the terminal's own area module. The wrappers are
 * function-local statics, so the returned pointers stay valid for the program's life, and the list
 * always holds the same four entries in the same order.
 */
#include "apps/Tarnoc/KioskModules.h"
#include "core/Schema.h"
#include "dispatch/DispatchSchema.h"
#include "members/MembersSchema.h"
#include "terminal/ui/TerminalModule.h"

namespace lumba {

namespace {

// The tables of a linked library, without its windows: the kiosk opens
// only its own.
class TablesOnly final : public Module
{
public:
    TablesOnly(QString name, QList<SchemaModule> store, QList<SchemaModule> headOffice)
        : m_name(std::move(name)), m_store(std::move(store)), m_headOffice(std::move(headOffice))
    {
    }
    QString name() const override { return m_name; }
    QList<SchemaModule> storeSchemas() const override { return m_store; }
    QList<SchemaModule> headOfficeSchemas() const override { return m_headOffice; }

private:
    QString m_name;
    QList<SchemaModule> m_store;
    QList<SchemaModule> m_headOffice;
};

} // namespace

QList<const Module *> kioskModules()
{
    static const TablesOnly core(QStringLiteral("core"), {coreSchema()}, {});
    static const TablesOnly dispatch(QStringLiteral("dispatch"),
                                     {dispatchSchema(), changeLogSchema(), noticeSchema(), commissionSchema()}, {});
    // The members tables are supplied as head-office schemas, not as store schemas.
    static const TablesOnly members(QStringLiteral("members"), {}, {membersSchema()});
    return {&core, &dispatch, &members, &terminal::areaModule()};
}

} // namespace lumba

#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace lumba {
class AppContext;
}

namespace lumba::frontdesk {

// The bill and hand a window opened from the console works on (the
// current row of its bill grid; empty when a command needs none).
struct ConsoleTarget
{
    QString KTSN;
    QString YKSN;
    QString RoomDetailSN;
    QString RoomDetailName;
    QString mode; // the mode text some windows take ("ChangeHand", ...)
};

// The windows that the front-desk console starts but that other parts of
// the program provide: the order entry window ("TFrmMz_BuyItem"), the
// day's settled bills ("TFrmMz_CheckBillAudit"), the quick order
// ("TFrmMz_QuickBuyItem") and the hand's move to another place
// ("TFrmMz_HandChoice"). The front desk's module provides this table as a
// service; each provider adds its entries when its module registers its
// services. An opener shows its window modally and returns its answer ("y"
// when it changed data). Checkout is opened through CheckoutOpener
// (core/ui/BillWindows.h), as from the order window. The console takes the
// bill's lock around the order and checkout windows itself.
class ConsoleWindows
{
public:
    using Opener = std::function<QString(AppContext &ctx, QWidget *parent, const ConsoleTarget &target)>;

    void provide(const QString &name, Opener opener) { m_openers.insert(name, std::move(opener)); }
    bool has(const QString &name) const { return m_openers.contains(name); }
    // The window's answer; nullopt when nobody provides it.
    std::optional<QString> open(const QString &name, AppContext &ctx, QWidget *parent, const ConsoleTarget &target) const
    {
        const auto it = m_openers.constFind(name);
        if (it == m_openers.cend() || !*it)
            return std::nullopt;
        return (*it)(ctx, parent, target);
    }

private:
    QHash<QString, Opener> m_openers;
};

} // namespace lumba::frontdesk

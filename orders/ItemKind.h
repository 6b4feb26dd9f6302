#pragma once

#include <QString>

namespace lumba::orders {

// The kinds of sellable items, as order lines and bind rows name them.
namespace ItemKind {
inline const QString Service = QStringLiteral("NOR");
inline const QString Goods = QStringLiteral("WAT");
inline const QString Set = QStringLiteral("SET");
inline const QString Timed = QStringLiteral("TIM");
} // namespace ItemKind

} // namespace lumba::orders

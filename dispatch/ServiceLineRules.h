#pragma once

#include "core/RecordValues.h"

#include <QString>

namespace lumba {
class Db;
class OperatorSession;
class Prompter;
} // namespace lumba

namespace lumba::dispatch {

// The flag and time texts of a service line, for the code that edits lines.
namespace linetext {
using values::y;
using values::n;
// Both times of a timed line whose clock has not started.
inline const QString kClockZero = QStringLiteral("00:00");
} // namespace linetext

// The supervisor who authorised the kind of a service: 点钟, 跳牌 and
// Call钟 need one where the store asks for it (isShangZhongAudit). A line
// written without one carries the logged-in operator.
class KindSupervisor
{
public:
    void set(const QString &code, const QString &name)
    {
        m_code = code;
        m_name = name;
    }
    void clear() { set({}, {}); }
    const QString &code() const { return m_code; }
    const QString &name() const { return m_name; }
    bool chosen() const { return !m_name.isEmpty(); }

    // False, after "点钟/跳牌/Call钟上钟需要审核!", while the kind needs a
    // supervisor that was not chosen.
    bool allows(Db &db, Prompter &prompter, const QString &kind) const;
    // The one chosen, else the logged-in operator.
    KindSupervisor orOperator(const OperatorSession &session) const;

private:
    QString m_code;
    QString m_name;
};

} // namespace lumba::dispatch

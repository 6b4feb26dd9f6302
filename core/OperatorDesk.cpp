/*
 * Stamps with the session's employee name, this computer and the clock's time.
 */
#include "core/OperatorDesk.h"
#include "core/Clock.h"
#include "core/OperatorSession.h"

namespace lumba {

OperatorStamp OperatorDesk::stamp() const
{
    return {session.employeName(), curPosName, clock.now()};
}

} // namespace lumba

#pragma once

// A checkout desk on a fresh sample store with the extra bills of the bill
// lists (a second area, an audited bill, a set line): what the tests of
// joins, splits and settled-bill lists start from.
#include "tests/checkout/CheckoutFixture.h"
#include "tests/fixtures/SampleBillLists.h"

namespace lumba::test {

struct BillListsDesk
{
    BillListsDesk() : desk(testDb, true), lists(addSampleBillLists(desk.db(), desk.bills)) {}

    TestDb testDb;
    CheckoutDesk desk;
    SampleBillLists lists;
};

} // namespace lumba::test

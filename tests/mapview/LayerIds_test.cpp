// Ids are process-wide: each case runs in a child of its own.
#include "mapview/MVBaseLayer.h"
#include "mapview/MVLayerIds.h"

#include "Process.h"

#include <gtest/gtest.h>

namespace {

TEST(LayerIds, TheSeventeenClassesGetTheirBitsInAlphabeticalOrderOnFirstUse)
{
    TestSupport::CChild clChild([] {
        // The last class first: the whole table is allocated at once, in order.
        if (MVLayerIds::GetLayerId(MVLayerIds::Vehicle) != 0x10000)
            return 1;
        for (int i = 0; i < MVLayerIds::LayerCount; ++i)
            if (MVLayerIds::GetLayerId(static_cast<MVLayerIds::ELayer>(i)) != 1u << i)
                return 2;
        // A layer made afterwards gets the next free bit.
        return CMVBaseLayer::NewLayerId() == 0x20000 ? 0 : 3;
    });
    EXPECT_EQ(clChild.stWait().iExitStatus, 0);
}

TEST(LayerIds, TheThirtyThirdIdStartsOverAtOne)
{
    TestSupport::CChild clChild([] {
        unsigned uiId = 0;
        for (int i = 1; i <= 33; ++i) {
            uiId = CMVBaseLayer::NewLayerId();
            if (i <= 32 && uiId != 1u << (i - 1))
                return 1;
        }
        return uiId == 1 ? 0 : 2;
    });
    EXPECT_EQ(clChild.stWait().iExitStatus, 0);
}

} // namespace

#include "mapview/MVLayerIds.h"

#include "mapview/MVBaseLayer.h"

#include <array>
#include <cassert>

namespace MVLayerIds {

unsigned GetLayerId(ELayer eLayer)
{
    assert(eLayer >= 0 && eLayer < LayerCount);
    // All seventeen at the first call, in enumeration order.
    static const std::array<unsigned, LayerCount> s_auiIds = [] {
        std::array<unsigned, LayerCount> auiIds{};
        for (unsigned& ui : auiIds)
            ui = CMVBaseLayer::NewLayerId();
        return auiIds;
    }();
    return s_auiIds[eLayer];
}

} // namespace MVLayerIds

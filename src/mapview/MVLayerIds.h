// The id bits of the seventeen layer classes, allocated together on first
// use, in the alphabetical order of the class names, from
// CMVBaseLayer::NewLayerId (ABPoints 0x1 ... Vehicle 0x10000 when nothing
// else asked for an id before). A layer class's static GetLayerId returns
// GetLayerId of its entry; no code compares an id with a constant, and no
// static initialiser decides an id.
#pragma once

namespace MVLayerIds {

enum ELayer {
    ABPoints,
    Applied,
    Boom,
    BoomShadow,
    Boundary,
    Compass,
    DebugApplied,
    FadingGrid,
    FixedBoom,
    Guideline,
    Horizon,
    R2P,
    R2PShadow,
    R2PVector,
    ScalingGrid,
    SolidBoom,
    Vehicle,
    LayerCount
};

unsigned GetLayerId(ELayer eLayer);

} // namespace MVLayerIds

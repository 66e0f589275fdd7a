// The console's map layers in drawing order (first added, drawn first): the
// applied area (unless switched off), the two grids, the return point's
// shadow, boundaries, guide lines, the vector to the return point, the A and
// B points, the horizon, the compass, the vehicle, the return point, the
// booms and, when asked for, the record mesh. The map driver builds its scene
// with it, and the layer pictures draw the same stack.
#pragma once

struct SMVMapOptions;
class CMVScene;

namespace MVLayerStack {

// Adds the layers to the scene, which owns them from then on.
void vAddConsoleLayers(CMVScene& rclScene, const SMVMapOptions& stOptions);

} // namespace MVLayerStack

// Blending of the GUI plane over the map plane by the i.MX display
// controller "/dev/mxc_ipu": the GUI is opaque except where it shows the key
// colour RGB (8, 4, 8), through which the map plane shows. Failures are
// reported with perror and the calls carry on.
#pragma once

// Global alpha 255, then the colour key on the foreground channel.
void ipu_blending_enable();
// Global alpha off; the colour key stays as it was.
void ipu_blending_disable();

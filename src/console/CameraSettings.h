// The three stored settings of each camera A to H (numbers 1 to 8): shown
// (CameraAActive ...), flipped upside down (FlipCameraA ...) and mirrored
// for reverse driving (MirrorCameraA ...), reached by camera number through
// OrvaneConfigData::clCfg(). A number outside 1 to 8 reads false and writes
// nothing.
#pragma once

namespace CameraSettings {

constexpr int I_CAMERAS = 8;

enum EKind { Active = 0, Flip = 1, Mirror = 2 };

bool bGet(EKind eKind, int iCamera);
void vSet(EKind eKind, int iCamera, bool bValue);

} // namespace CameraSettings

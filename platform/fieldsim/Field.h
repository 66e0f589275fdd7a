// What fieldsim drives: the passes over a rectangular field, or a path read
// from a file, in the plane of the UTM frame that the start point chooses.
#pragma once

#include "DrivePath.h"

#include "geometry/xy.h"

#include <memory>
#include <string>
#include <vector>

namespace FieldSim {

struct SOptions {
    double dLength = 300.0;    // of a pass inside the field (m)
    double dSpacing = 18.288;  // between passes (m), the boom's width
    int iPasses = 8;
    double dSpeedKmh = 12.0;
    double dStartLatitude = 50.0; // the field's corner where the first pass enters it
    double dStartLongitude = 8.5;
    double dBearingDeg = 0.0;  // of the first pass (or of the path's start)
    int iQuality = 4;
    unsigned uiSeed = 1;
    double dNoise = 0.0;       // standard deviation east and north (m)
    std::string strPathFile;
    std::string strJobDirectory;
    // A receiver of this family ("V1", "JSeries", "Novatel") answers the
    // configurer at iBaud and sends GGA and VTG at the rates it is told;
    // empty: GGA, VTG and ZDA at 10 Hz, deaf to the port.
    std::string strFamily;
    int iBaud = 19200;
    double dSpeedup = 1.0;     // sentence time runs this many times faster than the wall clock
    std::string strLogFile;    // the monotonic time of each GGA written
};

// Straight run beyond each end of a pass before its turn (m).
constexpr double D_RUN_OUT = 10.0;

// The UTM point of a latitude and longitude; the first call chooses the frame.
xy stToPlane(double dLatitude, double dLongitude);
void vToLatLon(const xy& st, double& rdLatitude, double& rdLongitude);

// The passes: u along the bearing from the start point, pass k at v = k spacings.
TestSupport::SPassPlan stPassPlan(const SOptions& st);

// A path file: one item a line, "#" starts a comment.
//   start LAT LON        the start point (degrees; before the first leg)
//   bearing DEG          the start bearing, clockwise from north (before the first leg)
//   straight LENGTH      metres
//   turn RADIUS ANGLE    metres, degrees; a positive angle turns right
//   wait                 the vehicle stands here until told to go on
// Without start or bearing lines the options give them. The waits are the
// path distances they stand at, in order. Null, with the reason, for a file
// that cannot be read or holds a bad line or no leg.
std::unique_ptr<TestSupport::CDrivePath> pclReadPathFile(const SOptions& st, std::vector<double>& radWaits,
                                                         std::string& rstrError);

// "boundaries.bnd" (the field's rectangle, the boom's half width beyond the
// outer passes) and "guidelines.gln" (an A-B line along the first pass, A at
// the start point) in the directory, which must exist.
bool bWriteJob(const SOptions& st, std::string& rstrError);

} // namespace FieldSim

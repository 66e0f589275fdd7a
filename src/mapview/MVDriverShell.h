// What the map driver needs of the application shell: the six map options
// of the command line and the guidance arbitrator's mode. The shell
// implements it; until it does, SMVMapOptions' defaults hold.
#pragma once

class QObject;

struct SMVMapOptions {
    bool bMapViewEnabled = true;   // "--no-mv" off
    bool bDrawAsApplied = true;    // "--no-draw-as-applied" off
    bool bAsAppliedOverlap = true; // "--as-applied-overlap" on, "--no-as-applied-overlap" off
    bool bDrawRecordMesh = false;  // "--draw-record-mesh" on
    bool bQtMapView = false;       // "--use-qt-mv"
    bool bFramebufferMapView = false;

    // The framebuffer map view's start value from the environment: QWS_DISPLAY
    // "LinuxFb:/dev/fb1", or QT_QPA_PLATFORM "linuxfb:fb=/dev/fb1" under Qt 5.
    static bool bFramebufferFromEnvironment();
};

class IMVDriverShell {
public:
    virtual ~IMVDriverShell() = default;
    virtual SMVMapOptions stGetMapOptions() const = 0;
    // 2 while guidance leads back to the return point.
    virtual int iGetGuidanceMode() const = 0;
    // The object that emits GuidanceModeChanged(); may be null.
    virtual QObject* pclGetGuidanceArbitrator() const = 0;
};

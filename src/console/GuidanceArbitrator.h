// GuidanceArbitrator::CGuidanceArbitrator: the one place that decides, from
// the current model's state, which guidance buttons the run screens show and
// enable; it runs the boundary recording (mark, finish, cancel, and the
// notice when a boundary closes by itself) and holds the lightbar and
// guidance modes (CGuidanceModes) that the lightbar and the map read.
//
// Boundary files: marking keeps the stored boundary file; a finished or
// self-closed boundary replaces it through the data controller's save (the
// old file stays until the new one is whole), and Cancel loads the kept one
// back. So a cancelled recording, a power cut or a power-down while marking
// never lose the previous boundary.
//
// Process-wide, without a parent: made by the first pclGetInstance(), which
// installs it as the modes holder; destroyed at exit. The rules ask the
// signaller's current model; without one they answer as without GPS.
// Event-loop thread only.
#pragma once

#include "guidance/Guidance.h"
#include "guikit/Countdown.h"
#include "providers/GuidanceModes.h"

#include <QString>

class COrvaneModel;

namespace GuidanceArbitrator {

class CGuidanceArbitrator : public CGuidanceModes {
    Q_OBJECT

public:
    static CGuidanceArbitrator* pclGetInstance();

    ~CGuidanceArbitrator() override;
    CGuidanceArbitrator(const CGuidanceArbitrator&) = delete;
    CGuidanceArbitrator& operator=(const CGuidanceArbitrator&) = delete;

    // Line buttons: each false without acceptable GPS, then by the pattern.
    bool bShowMarkA() const;
    bool bShowMarkB() const;
    bool bShowCancel() const;
    bool bShowAPlus() const;
    bool bShowStartNecklace() const;
    bool bDisableMarkB() const;

    // Boundary buttons: the show rules by the recording, the disable rules by the GPS.
    bool bShowMarkBoundary() const;
    bool bShowFinishBoundary() const;
    bool bShowCancelBoundary() const;
    bool bDisableMarkBoundary() const;
    bool bDisableFinishBoundary() const;
    bool bDisableCancelBoundary() const;

    // Boundary actions; each does nothing without acceptable GPS, Finish and
    // Cancel also nothing while no boundary is being recorded.
    void vMarkBoundary();
    void vFinishBoundary();
    void vCancelMarkBoundary();

    // "Area bounded = <value> " and the unit, for an area in square metres.
    static QString clBoundedAreaText(double dSquareMetres, bool bMetric);

    // The auto-close check, every 1000 ms while a recording runs (tests move the kit's time source).
    const CCountdown& clAutoCloseTimer() const { return m_clAutoCloseTimer; }

private slots:
    void vCheckBoundaryAutoClose();

private:
    CGuidanceArbitrator();

    // The "Boundary Closed" popup with the model's area.
    void vShowBoundaryClosed();
    // The recorded boundary over the stored one; a console line with the result.
    void vSaveNewBoundary();

    static COrvaneModel* pclModel();
    static bool bHaveAcceptableGps();
    // With acceptable GPS: *pePattern := the current pattern; false (nothing
    // filled) without.
    static bool bCurrentPattern(Guidance::EGuidePattern* pePattern);
    // Straight A-B, circle and curved A-B: marked by Mark A, then Mark B.
    static bool bMarkedFromAToB(Guidance::EGuidePattern ePattern);
    // Whether the model collects the line of ePattern; only for the patterns
    // that have one (the model asserts on the others).
    static bool bCollecting(Guidance::EGuidePattern ePattern);

    bool m_bHadBoundary = false; // a usable boundary when marking last started
    CCountdown m_clAutoCloseTimer;
};

} // namespace GuidanceArbitrator

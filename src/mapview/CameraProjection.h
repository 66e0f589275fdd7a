// The model of a video camera on the vehicle, for guidance drawn over the live
// picture: its pose in the field, the part of the ground it sees, and the
// projection of guideline segments into picture pixels.
//
// World x and y are the field plane in metres (the plane of the guidelines),
// z points up and the ground lies at z = 0; angles are radians. Yaw and pitch
// are kept in [0, 2 pi): pitch 0 looks straight down, pi/2 horizontally.
// Matrices are 4 x 4, column-major (row r, column c at index 4c + r).
//
// Setters only mark what changed; vUpdate recomputes what the marks require.
// GUI thread only; no Qt.
#pragma once

#include <cstdint>

class CCameraProjection {
public:
    // What a setter changed, for vUpdate.
    enum EDirty : std::uint32_t {
        I_DIRTY_YAW = 0x01,
        I_DIRTY_PITCH = 0x02,
        I_DIRTY_POSITION = 0x04, // position or height
        I_DIRTY_FIELD_OF_VIEW = 0x08,
        I_DIRTY_DEPTH = 0x10,
        I_DIRTY_IMAGE_SIZE = 0x20,
        I_DIRTY_FLIP = 0x40,
        I_DIRTY_HORIZON_MARGIN = 0x80,
        I_DIRTY_ALL = 0xFF,
    };
    // The horizon row when no horizon is in view.
    static constexpr double I_NO_HORIZON = -200000.0;

    CCameraProjection();

    // Setters: each changes only what it is given and marks it only when a
    // stored value changes; the bool ones refuse (false, nothing changed)
    // values outside what they state.
    bool bSetImageSize(int iWidth, int iHeight);     // both > 0 (pixels)
    bool bSetFieldOfView(double dDegrees);           // vertical, 0 < radians < pi/2
    bool bSetDepthRange(double dNear, double dFar);  // 0 < near < far (metres)
    bool bSetFar(double dFar);                       // above the near distance
    bool bSetNear(double dNear);                     // 0 < near < far
    void vSetYaw(double dRadians);
    void vSetPitch(double dRadians);
    void vSetPosition(double dX, double dY);
    bool bSetHeight(double dHeight);                 // near <= height <= far
    void vSetHeight(double dHeight);                 // without the range test
    void vSetVerticalFlip(bool bFlip);
    bool bSetHorizonMargin(double dPixels);          // above 0

    // Recomputes what the dirty flags require and clears them; without flags
    // it only clears the updated flag.
    void vUpdate();
    bool bIsUpdated() const { return m_bUpdated; }
    std::uint32_t uiGetDirtyFlags() const { return m_uiDirty; }

    int iGetImageWidth() const { return static_cast<int>(m_dWidth); }
    int iGetImageHeight() const { return static_cast<int>(m_dHeight); }
    double dGetYaw() const { return m_dYaw; }
    double dGetPitch() const { return m_dPitch; }
    double dGetX() const { return m_dX; }
    double dGetY() const { return m_dY; }
    double dGetHeight() const { return m_dHeightAboveGround; }
    double dGetNear() const { return m_dNear; }
    double dGetFar() const { return m_dFar; }
    double dGetFieldOfView() const; // degrees
    double dGetFieldOfViewRadians() const { return m_dFieldOfView; }
    double dGetAspect() const { return m_dAspect; }
    bool bGetVerticalFlip() const { return m_bFlip; }
    double dGetHorizonMargin() const { return m_dHorizonMargin; }
    // The picture row of the horizon (pixels, may lie outside the picture),
    // I_NO_HORIZON when the camera looks straight down or up.
    double dGetHorizonY() const { return m_dHorizonY; }

    // Camera position (x, y, height), up, side (what shows on the left of
    // the picture) and forward vectors: 3 doubles each.
    const double* pdGetPosition() const { return m_adP; }
    const double* pdGetUp() const { return m_adA; }
    const double* pdGetSide() const { return m_adB; }
    const double* pdGetForward() const { return m_adC; }
    // 16 doubles each: view (world to camera), projection, view-projection,
    // camera to world, unprojection, camera to world x unprojection.
    const double* pdGetViewMatrix() const { return m_adV; }
    const double* pdGetProjectionMatrix() const { return m_adQ; }
    const double* pdGetViewProjectionMatrix() const { return m_adM; }
    const double* pdGetCameraToWorldMatrix() const { return m_adW; }
    const double* pdGetUnprojectionMatrix() const { return m_adU; }
    const double* pdGetWorldUnprojectionMatrix() const { return m_adWU; }
    // Ground quad (x0, y0 .. x3, y3, metres): points 0 and 1 under the upper
    // edge of the visible picture region, 2 and 3 under the lower edge; a
    // point whose ray misses the ground stays (0, 0). Valid after vUpdate.
    const double* pdGetTransform() const { return m_adGround; }
    // Screen quad (pixels): (width-1, top), (0, top), (0, bottom), (width-1, bottom).
    const double* pdGetScreenQuad() const { return m_adScreen; }
    // Minimum x, minimum y, maximum x, maximum y of the ground quad.
    const double* pdGetVisibleBox() const { return m_adBox; }
    bool bIsInVisibleBox(double dX, double dY) const; // bounds inclusive

    // (x, y, z, w) becomes M x (x, y, z, w); pass w = 1 for a world point.
    void vTransform(double& rdX, double& rdY, double& rdZ, double& rdW) const;
    // Cuts the clip-space segment at the near plane (z = -w), keeping the
    // part in front of it, so that the divide never meets a point behind the
    // camera (w <= 0, which would land mirrored). False, nothing changed,
    // when the whole segment lies behind the near plane.
    static bool bClipNearPlane(double& rdX1, double& rdY1, double& rdZ1, double& rdW1,
                               double& rdX2, double& rdY2, double& rdZ2, double& rdW2);
    // False, nothing changed, for w = 0; else x, y and z divided by w.
    static bool bPerspectiveDivide(double& rdX, double& rdY, double& rdZ, double dW);
    // Clips a segment in normalised device coordinates to the cube [-1, 1]^3;
    // false, nothing changed, when it lies wholly outside on one axis.
    static bool bProjectSegment(double& rdX1, double& rdY1, double& rdZ1, double& rdX2, double& rdY2,
                                double& rdZ2);
    // Normalised (X, Y) to pixels; X = +1 is the left column (mirrored).
    void vToImageCoordinates(double& rdX, double& rdY) const;

    // A world point, or a ground point (z = 0), straight to pixels; false
    // when its w is 0.
    bool bProjectToImage(double dX, double dY, double dZ, double& rdPixelX, double& rdPixelY) const;
    bool bProjectGroundToImage(double dX, double dY, double& rdPixelX, double& rdPixelY) const;
    // A pixel with a normalised depth back to a world point through W x U;
    // false when the resulting w is 0.
    bool bUnproject(double dPixelX, double dPixelY, double dDepth, double& rdX, double& rdY, double& rdZ) const;

private:
    void vUpdateFrame(std::uint32_t uiFlags);
    void vUpdateProjection(std::uint32_t uiFlags);
    void vUpdateHorizon();
    void vUpdateProducts();
    void vUpdateScreenQuad();
    void vUpdateGroundQuad();
    void vUpdateVisibleBox();

    std::uint32_t m_uiDirty = I_DIRTY_ALL;
    bool m_bUpdated = false;
    double m_dWidth = 100.0;
    double m_dHeight = 100.0;
    double m_dYaw = 0.0;
    double m_dPitch;
    double m_dX = 0.0;
    double m_dY = 0.0;
    double m_dHeightAboveGround = 2.0;
    double m_dFar = 500.0;
    double m_dNear = 1.0;
    double m_dFieldOfView;
    double m_dAspect = 1.0;
    bool m_bFlip = false;
    double m_dHorizonMargin = 10.0;
    double m_dHorizonY = I_NO_HORIZON;
    // tan(pitch mod pi), tan(fov / 2), cos and sin of pitch - pi, of yaw.
    double m_dTanPitch = 0.0;
    double m_dTanHalfFov = 0.0;
    double m_dCosPitch = 0.0;
    double m_dSinPitch = 0.0;
    double m_dCosYaw = 0.0;
    double m_dSinYaw = 0.0;
    double m_adP[3] = {};
    double m_adA[3] = {};
    double m_adB[3] = {};
    double m_adC[3] = {};
    double m_adV[16];
    double m_adQ[16];
    double m_adM[16];
    double m_adW[16];
    double m_adU[16];
    double m_adWU[16];
    double m_adGround[8] = {};
    double m_adScreen[8] = {};
    double m_adBox[4] = {};
};

// The camera of a map scene: look-at point, heading, tilt, distance, near and
// far planes, field of view and viewport, turned into the matrices every
// layer draws with and into the part of the ground that is visible.
//
// Scene coordinates (float metres east x, north y, z up, the ground at
// z = 0). Heading: radians counter-clockwise, 0 is north up with east to the
// right. Tilt: radians from the vertical, 0 looks straight down, pi/2
// horizontally. Matrices: 16 floats, column-major (row r, column c at 4c + r).
//
// Each setter stores a changed value, sets its change bit and marks the bound
// scene dirty; Update recomputes only what the change bits ask for.
#pragma once

#include <cstdint>

class CMVScene;

class CMVBaseView {
public:
    // Change bits.
    static constexpr uint32_t HEADING = 0x01;
    static constexpr uint32_t TILT = 0x02;
    static constexpr uint32_t POSITION = 0x04;
    static constexpr uint32_t DISTANCE = 0x08;
    static constexpr uint32_t FAR = 0x10;
    static constexpr uint32_t NEAR = 0x20;
    static constexpr uint32_t FIELD_OF_VIEW = 0x40;
    static constexpr uint32_t VIEWPORT = 0x80;
    static constexpr uint32_t ALL_CHANGES = 0xFF;

    // fieldReview: the plan view of the field review (layers may ask).
    explicit CMVBaseView(bool fieldReview);
    virtual ~CMVBaseView() = default;
    CMVBaseView(const CMVBaseView&) = delete;
    CMVBaseView& operator=(const CMVBaseView&) = delete;

    // Called by the scene when it binds (scene) or unbinds (null) the view.
    virtual void SetScene(CMVScene* scene);
    // Recomputes what the change bits ask for and clears them.
    virtual void Update();
    // Pixels; ignored when either is 0.
    virtual void SetViewport(int width, int height);

    // Stored as value - 2 pi trunc(value / 2 pi): the sign is kept.
    void SetHeading(float radians);
    // Clamped to [0, pi/2].
    void SetTilt(float radians);
    // The look-at point.
    void SetPosition(float x, float y);
    // Metres from the look-at point to the eye; Clamped keeps it within [near, far].
    void SetDistance(float distance);
    void SetDistanceClamped(float distance);
    // Accepted only above the near plane.
    void SetFar(float distance);
    // Accepted only when 0 < distance < far.
    void SetNear(float distance);
    // Degrees, accepted only when 0 < degrees < 90.
    void SetFieldOfView(float degrees);
    // Negates the projection's y scale from the next projection update (no
    // change bit of its own): for targets whose rows arrive bottom-up.
    void SetFlipY(bool flip);
    void MarkSceneDirty();
    // All change bits set, then Update at once (the derived one).
    void InvalidateAll();

    CMVScene* GetScene() const { return m_pclScene; }
    bool IsFieldReview() const { return m_bFieldReview; }
    float GetHeading() const { return m_fHeading; }
    float GetTilt() const { return m_fTilt; }
    float GetX() const { return m_fX; }
    float GetY() const { return m_fY; }
    float GetDistance() const { return m_fDistance; }
    float GetFar() const { return m_fFar; }
    float GetNear() const { return m_fNear; }
    float GetFieldOfView() const { return m_fFieldOfView; }
    float GetAspect() const { return m_fAspect; }
    float GetWidth() const { return m_fWidth; }
    float GetHeight() const { return m_fHeight; }
    // Twice the pixel row of the horizon, or -1000 looking straight down.
    float GetHorizon() const { return m_fHorizon; }
    float GetNearHalfWidth() const { return m_fNearHalfWidth; }
    float GetNearHalfHeight() const { return m_fNearHalfHeight; }
    bool GetFlipY() const { return m_bFlipY; }
    // The last Update found change bits.
    bool IsUpdated() const { return m_bUpdated; }
    bool HasChanges() const { return m_uiChanges != 0; }
    uint32_t GetChanges() const { return m_uiChanges; }

    // 3-vectors.
    const float* GetLookAt() const { return m_afLookAt; }
    const float* GetEyePosition() const { return m_afEye; }
    const float* GetUpVector() const { return m_afUp; }
    const float* GetRightVector() const { return m_afRight; }
    const float* GetBackVector() const { return m_afBack; }
    // World to eye.
    const float* GetViewMatrix() const { return m_afView; }
    // The view matrix scaled by 100 / distance beyond 100 m (element 15
    // stays 1), so that large far geometry stays between the planes.
    const float* GetScaledViewMatrix() const { return m_afScaledView; }
    // Non-zero only in elements 0, 5, 10, 11 and 14.
    const float* GetProjectionMatrix() const { return m_afProjection; }
    // Eye to world.
    const float* GetCameraMatrix() const { return m_afCamera; }
    const float* GetViewProjectionMatrix() const { return m_afViewProjection; }
    // Four ground points (x, y) under the corners of the screen quad, in its
    // order; a corner whose ray misses the ground stays (0, 0).
    const float* GetGroundQuad() const { return m_afGroundQuad; }
    // Pixels: (W, top), (0, top), (0, H), (W, H), top just below the horizon.
    const float* GetScreenQuad() const { return m_afScreenQuad; }
    // minX, minY, maxX, maxY of the ground quad.
    const float* GetVisibleBox() const { return m_afVisibleBox; }

protected:
    // The camera the map views start from: looking straight down at the
    // origin from 20 m, far plane 500 m, near 1 m.
    void vSetMapDefaults();
    // A zoom level set clamped into [0, 1]; true, and the scene dirty, when it changed.
    bool bSetZoom(float& rfLevel, float fLevel);

private:
    void vUpdateCameraFrame();
    void vUpdateProjection();
    void vUpdateViewProjection();
    void vUpdateHorizon();
    void vUpdateScaledView();
    void vUpdateVisibleRegion();
    void vChanged(uint32_t uiBit);

    CMVScene* m_pclScene = nullptr; // not owned
    bool m_bFieldReview;
    uint32_t m_uiChanges = ALL_CHANGES;
    bool m_bUpdated = false;
    bool m_bFlipY = false;
    float m_fWidth = 320.0f, m_fHeight = 240.0f;
    float m_fHeading = 0.0f, m_fTilt = 0.0f;
    float m_fX = 0.0f, m_fY = 0.0f;
    float m_fDistance = 2.0f;
    float m_fFar = 1000.0f, m_fNear = 1.0f;
    float m_fFieldOfView = 45.0f; // degrees
    float m_fAspect = 320.0f / 240.0f; // width / height, of the viewport above
    float m_fHorizon = -1.0f;
    float m_fTanHalfFov = 0.0f;
    float m_fNearHalfHeight = 0.0f, m_fNearHalfWidth = 0.0f;
    float m_afLookAt[3] = {0, 0, 0};
    float m_afEye[3] = {0, 0, 0};
    float m_afUp[3] = {0, 0, 0};
    float m_afRight[3] = {0, 0, 0};
    float m_afBack[3] = {0, 0, 0};
    float m_afView[16];
    float m_afScaledView[16];
    float m_afProjection[16];
    float m_afCamera[16];
    float m_afViewProjection[16];
    float m_afGroundQuad[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    float m_afScreenQuad[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    float m_afVisibleBox[4] = {0, 0, 0, 0};
};

// The state of a map scene and its accessors: the bound view and buffer, the
// renderer of the current draw pass, the vehicle's position, speed and
// heading, the extents of everything recorded so far, the swath width, the
// viewport size and the dirty flag (the picture is out of date).
//
// Scene coordinates are float metres east (x) and north (y) of the scene
// origin; the origin itself is kept by the map driver, not here. Headings are
// radians in [0, 2 pi), counter-clockwise from east.
#pragma once

class CMVBaseView;
class IMVBaseBuffer;
class IMVBaseRenderer;

class CMVBaseScene {
public:
    CMVBaseScene() = default;
    virtual ~CMVBaseScene() = default;
    CMVBaseScene(const CMVBaseScene&) = delete;
    CMVBaseScene& operator=(const CMVBaseScene&) = delete;

    // Clears the dirty flag and puts vehicle, extents and swath width back to
    // their initial values; view, buffer, renderer and viewport stay.
    virtual void Reset();

    CMVBaseView* GetView() const { return m_pclView; }
    IMVBaseBuffer* GetBuffer() const { return m_pclBuffer; }
    // Set only during a draw pass.
    IMVBaseRenderer* GetRenderer() const { return m_pclRenderer; }

    float GetX() const { return m_fX; }
    float GetY() const { return m_fY; }
    float GetSpeed() const { return m_fSpeed; }
    float GetDirection() const { return m_fHeading; }
    // The stored extents, valid or not.
    float GetX0() const { return m_fX0; }
    float GetY0() const { return m_fY0; }
    float GetX1() const { return m_fX1; }
    float GetY1() const { return m_fY1; }
    bool AreExtentsValid() const { return m_bExtentsValid; }
    float GetSwathWidth() const { return m_fSwathWidth; }
    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_iHeight; }

    bool IsDirty() const { return m_bDirty; }
    void SetDirty(bool dirty) { m_bDirty = dirty; }

    // The extents grown to hold the vehicle; only the vehicle position while
    // the extents are not valid.
    void GetFullExtents(float& minX, float& minY, float& maxX, float& maxY) const;

    static void MinMax4(float a, float b, float c, float d, float* min, float* max);

protected:
    CMVBaseView* m_pclView = nullptr;         // not owned
    IMVBaseBuffer* m_pclBuffer = nullptr;     // not owned
    IMVBaseRenderer* m_pclRenderer = nullptr; // not owned
    float m_fX = 0.0f, m_fY = 0.0f;
    float m_fSpeed = 0.0f;   // m/s
    float m_fHeading = 0.0f; // radians
    float m_fX0 = -5.0f, m_fY0 = 5.0f, m_fX1 = 5.0f, m_fY1 = -5.0f;
    bool m_bExtentsValid = false;
    float m_fSwathWidth = 10.0f; // m
    int m_iWidth = 320, m_iHeight = 240;
    bool m_bDirty = false;
};

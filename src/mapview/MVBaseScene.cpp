/*
 * Restores the scene's starting state and works out the area that holds both the recorded extents
 * and the vehicle.
 */
#include "mapview/MVBaseScene.h"

#include <algorithm>
#include <cassert>

void CMVBaseScene::Reset()
{
    m_bDirty = false;
    m_fX = m_fY = 0.0f;
    m_fSpeed = 0.0f;
    m_fHeading = 0.0f;
    // These extents are inverted in y (5 down to -5), so they must stay marked invalid: used as
    // real ones with the vehicle at 0, they would give minY 0 and maxY -5 and fail the assert
    // below.
    m_fX0 = -5.0f;
    m_fY0 = 5.0f;
    m_fX1 = 5.0f;
    m_fY1 = -5.0f;
    m_bExtentsValid = false;
    m_fSwathWidth = 10.0f;
}

void CMVBaseScene::GetFullExtents(float& minX, float& minY, float& maxX, float& maxY) const
{
    if (m_bExtentsValid) {
        minX = m_fX0;
        minY = m_fY0;
        maxX = m_fX1;
        maxY = m_fY1;
        if (m_fX < minX)
            minX = m_fX;
        else if (m_fX > maxX)
            maxX = m_fX;
        if (m_fY < minY)
            minY = m_fY;
        else if (m_fY > maxY)
            maxY = m_fY;
    } else {
        minX = maxX = m_fX;
        minY = maxY = m_fY;
    }
    assert(minX<=maxX);
    assert(minY<=maxY);
}

void CMVBaseScene::MinMax4(float a, float b, float c, float d, float* min, float* max)
{
    *min = std::min(std::min(a, b), std::min(c, d));
    *max = std::max(std::max(a, b), std::max(c, d));
}

// Test helpers for single map layers: a scene with a view that layers are
// added to and drawn with through the recording renderer, one layer painted
// through the QPainter renderer, and colour comparisons.
//
//   TestSupport::CLayerRig clRig;
//   CMVLayerVehicle* pcl = clRig.pclAdd<CMVLayerVehicle>(); // with its class's id
//   const TestSupport::CRecordingRenderer clRec = clRig.clDraw(pcl);
#pragma once

#include "RecordingRenderer.h"

#include "mapview/MVBaseLayer.h"
#include "mapview/MVBaseView.h"
#include "mapview/MVRendererQt.h"
#include "mapview/MVSceneEx.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <vector>

namespace TestSupport {

struct CLayerRig {
    // The view outlives the scene, which unbinds nothing it never bound.
    CMVBaseView clView{false};
    CMVSceneEx clScene;

    // A layer of class L with its class's id, owned by the scene.
    template <class L>
    L* pclAdd()
    {
        L* pcl = new L(L::GetLayerId());
        clScene.AddLayer(pcl);
        return pcl;
    }
    CRecordingRenderer clDraw(CMVBaseLayer* pclLayer) const
    {
        CRecordingRenderer clRec;
        pclLayer->Draw(&clView, &clRec);
        return clRec;
    }
};

// The colour in force at a recorded draw.
inline std::vector<float> afColourOf(const SRendererCall& st) { return {st.afColour[0], st.afColour[1], st.afColour[2]}; }

// The layer alone, through the QPainter renderer, on a picture filled with clFill.
inline QImage clPaintWithQt(CMVBaseLayer& rclLayer, const CMVBaseView& clView, int iWidth, int iHeight,
                            const QColor& clFill)
{
    QImage clImage(iWidth, iHeight, QImage::Format_RGB32);
    clImage.fill(clFill);
    QPainter clPainter(&clImage);
    CMVRendererQt* pclQt = CMVRendererQt::pclGetInstance();
    pclQt->PrepareForUpdate(&clPainter, static_cast<float>(iWidth), static_cast<float>(iHeight));
    rclLayer.Draw(&clView, pclQt);
    pclQt->EndUpdate();
    return clImage;
}

// Equal but for iTolerance steps per channel: the renderers round colours their own way.
inline bool bNearRgb(QRgb a, QRgb b, int iTolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= iTolerance && std::abs(qGreen(a) - qGreen(b)) <= iTolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= iTolerance;
}

} // namespace TestSupport

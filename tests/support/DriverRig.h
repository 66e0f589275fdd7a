// Test helpers for the map driver: a layer that records the scene's
// notifications, a render target that only counts, a console model on its
// own data sets with the fake signaller and a driver on both, coverage
// written straight into the applied layer's trees, and the job folder under
// a temporary board root.
//
//   TestSupport::SDriverRig st;              // model, signaller, driver
//   emit st.clSignaller.Position(clFix);     // drive it
//   st.pclHooks->m_adOrigins                 // what reached the layers
//
// Build the rig inside a child process (ChildTest.h): the driver's origin,
// the UTM frame and the model's cycle memory are process-wide.
#pragma once

#include "mapview/MVBaseBuffer.h"
#include "mapview/MVBaseLayer.h"
#include "mapview/MVDriver.h"
#include "mapview/MVLayerApplied.h"
#include "mapview/MVQuadWrite.h"
#include "mapview/MVViewRTP.h"

#include "core/FileStuff.h"
#include "guidance/GuidanceDataSets.h"
#include "model/DataController.h"
#include "model/OrvaneModel.h"

#include "BoardRoot.h"
#include "CountingBuffer.h"
#include "FakeSignaller.h"
#include "QtApp.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <utime.h>
#include <vector>

namespace TestSupport {

// Records the notifications the driver tests look at.
class CHookLayer : public CMVBaseLayer {
public:
    CHookLayer() : CMVBaseLayer("hooks", 0x80000000u) {}
    void Draw(const CMVBaseView*, IMVBaseRenderer*) override {}
    void Reset() override {}
    void OnOrigin(double easting, double northing) override { m_adOrigins.push_back({easting, northing}); }
    void OnPositionLost() override { ++m_iLost; }
    void OnABPoints(bool aValid, float ax, float ay, bool bValid, float bx, float by) override
    {
        m_astAB.push_back({aValid, ax, ay, bValid, bx, by});
    }
    void OnBoundariesCleared() override { ++m_iBoundariesCleared; }
    void OnBoundaryPolygon(const std::vector<float>& points, float minX, float minY, float maxX, float maxY) override
    {
        m_astPolygons.push_back({points, minX, minY, maxX, maxY});
    }
    void OnGuideLinesCleared() override { ++m_iGuideLinesCleared; }
    void OnGuidanceMode(bool toReturnPoint) override { m_abGuidanceModes.push_back(toReturnPoint); }
    void OnGuidePolyline(int pass, const std::vector<float>& points) override { m_astGuides.push_back({pass, points}); }
    void OnAppliedRecord(float width, const std::vector<float>& points, float minX, float minY, float maxX,
                         float maxY) override
    {
        m_astRecords.push_back({width, points, minX, minY, maxX, maxY});
    }

    struct SAB {
        bool bA;
        float ax, ay;
        bool bB;
        float bx, by;
    };
    struct SPolygon {
        std::vector<float> afPoints;
        float fMinX, fMinY, fMaxX, fMaxY;
    };
    struct SGuide {
        int iPass;
        std::vector<float> afPoints;
    };
    struct SRecord {
        float fWidth;
        std::vector<float> afPoints;
        float fMinX, fMinY, fMaxX, fMaxY;
    };
    std::vector<std::pair<double, double>> m_adOrigins;
    std::vector<SAB> m_astAB;
    std::vector<SPolygon> m_astPolygons;
    std::vector<SGuide> m_astGuides;
    std::vector<SRecord> m_astRecords;
    std::vector<bool> m_abGuidanceModes; // OnGuidanceMode's argument, each time
    int m_iLost = 0, m_iBoundariesCleared = 0, m_iGuideLinesCleared = 0;
};

struct SCoreApp {
    SCoreApp() { rclCoreApp(); }
};

// A console model on its own data sets, the fake signaller and a driver on
// both, with the hook layer on top of the driver's stack.
struct SDriverRig : SCoreApp {
    explicit SDriverRig(const SMVMapOptions& stOptions = SMVMapOptions{})
        : clModel(clSets.pclGuidelines, clSets.pclApplied, clSets.pclCircles, clSets.pclNecklace,
                  clSets.pclBoundaries, false, false)
        , clDriver(&clSignaller, &clModel, &clModel, stOptions)
    {
        pclHooks = new CHookLayer;
        clDriver.AddLayer(pclHooks);
    }
    ~SDriverRig()
    {
        clDriver.vSetView(nullptr);
        clDriver.vSetBuffer(nullptr);
    }
    void vBind()
    {
        clDriver.vSetView(&clView);
        clDriver.vSetBuffer(&clBuffer);
    }

    Guidance::CGuidanceDataSets clSets;
    COrvaneModel clModel;
    CFakeSignaller clSignaller;
    CMVDriver clDriver;
    CHookLayer* pclHooks; // owned by the driver's scene
    CMVViewRTP clView;
    CCountingBuffer clBuffer;
};

// Coverage of a w x h rectangle at the origin of the applied layer's trees.
inline void vCover(CMVDriver& rclDriver, float w, float h)
{
    CMVLayerApplied* pcl = rclDriver.pclGetAppliedLayer();
    CMVQuadWrite clWrite(pcl->GetPrimaryTree(), pcl->GetSecondaryTree());
    clWrite.SetQuad(0.0f, 0.0f, w, 0.0f, w, h, 0.0f, h);
}

// The job folder under a temporary board root.
struct SJobFolder {
    SJobFolder()
    {
        ::unsetenv("HOME");
        FileStuff::bMakeDirectories(CDataController::clGetDataDirectory());
    }
    static std::string strQuad() { return CDataController::clGetQuadtreeFileName(); }
    static std::string strTemp() { return CDataController::clGetDataDirectory() + "/quadtree_tmp.dat"; }
    static std::string strApplied() { return CDataController::clGetAppliedFileName(); }
    static void vSetTime(const std::string& str, time_t t)
    {
        const utimbuf st{t, t};
        ::utime(str.c_str(), &st);
    }
    CBoardRoot clRoot;
};

} // namespace TestSupport

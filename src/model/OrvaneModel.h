// COrvaneModel: the console's application model as a Qt object. It takes the
// GPS notifier's location, velocity and time records and their losses into
// the model, announces each handled fix (PositionHandled, which the
// signaller passes on with the model), and announces every exchange or
// clearing of the job's data sets, each followed by DataChanged() (emitted
// after it, so that every receiver sees the two in this order).
//
// main builds exactly one, right after the data sets, and makes it the
// signaller's current model; its destructor takes it out of the signaller
// again. All connections are direct: the whole handling of a fix, with every
// viewer and every receiver of PositionHandled, runs inside the notifier's
// NewGGA.
#pragma once

#include "devices/KSFamilyGPS.h"
#include "model/Model.h"

#include <QObject>

#include <sys/time.h>

class CBoundaryObjectSet;
class CGeoObjectSet;
class CGuidePolygonSet;
class CRecordObjectSet;

class COrvaneModel : public QObject, public CModel {
    Q_OBJECT

public:
    // The references are the data-set owner's variables (see CModel). main
    // passes the stored GPS requirement: 1 uncorrected only, 2 differential only.
    COrvaneModel(CGeoObjectSet*& rpclGuidelines, CRecordObjectSet*& rpclRecords, CGeoObjectSet*& rpclGuideCircles,
                 CGuidePolygonSet*& rpclGuidePolygons, CBoundaryObjectSet*& rpclBoundaries, bool bUncorrGpsRequired,
                 bool bDiffGpsRequired);
    ~COrvaneModel() override;

    // Each calls its namesake of CModel, then emits its signal (and with it DataChanged).
    void vSetR2P(const CPosition& clPosition);
    void vClearR2P();
    void vSwitchAppliedData(CRecordObjectSet* pclSet, bool bKeep);
    void vClearAppliedData() override;
    void vSwitchGuidelineData(CGeoObjectSet* pclSet, bool bKeep) override;
    void vClearGuidelineData();
    void vSwitchGuideCircleData(CGeoObjectSet* pclSet, bool bKeep) override;
    void vClearGuideCircleData();
    void vSwitchNecklaceData(CGuidePolygonSet* pclSet, bool bKeep);
    void vClearNecklaceData();
    void vSwitchBoundaryData(CBoundaryObjectSet* pclSet);
    void vClearBoundaryData();
    // The data controller hands the sets on as the base type.
    void vSwitchAppliedData(CGeoObjectSet* pclSet, bool bKeep) override;
    void vSwitchNecklaceData(CGeoObjectSet* pclSet, bool bKeep) override;
    void vSwitchBoundaryData(CGeoObjectSet* pclSet, bool bKeep) override;

signals:
    void PositionHandled();
    void BoundaryDataSwitched();
    void BoundaryDataCleared();
    void NecklaceDataSwitched();
    void NecklaceDataCleared();
    void GuideCircleDataSwitched();
    void GuideCircleDataCleared();
    void GuidelineDataSwitched();
    void GuidelineDataCleared();
    void AppliedDataSwitched();
    void AppliedDataCleared();
    void R2PSet();
    void R2PCleared();
    void DataChanged();

public slots:
    // A record that is not valid (valid byte other than 1) or whose latitude
    // or longitude cannot be a position is handled as a lost GGA, with a
    // diagnostic line. PositionHandled follows every record.
    void vHandleNewGGA(const KSFamily::GPS::SGGA& stGGA);
    void vHandleLostGGA();
    // The interval is the time since the previous VTG record was received;
    // the first one reports the whole time since 1970.
    void vHandleNewVTG(const KSFamily::GPS::SVTG& stData);
    void vHandleLostVTG();
    void vHandleNewZDA(const KSFamily::GPS::SZDA& stData);
    void vHandleLostZDA();

private:
    // Receive time of the previous VTG record (zero at start).
    timeval m_stPreviousVTG{0, 0};
};

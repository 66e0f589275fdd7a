/*
 * Turns a sentence into a driver record: the checksum is tested, the first field picks the
 * decoder, and a valid record is timed against the previous one of its kind before an ioctl hands
 * it on. GGA records also pass through the differential adjustment just before that ioctl. The
 * interval series and the adjustment share one function-local object that has no lock, so callers
 * on several threads must take turns themselves.
 */
#include "devices/ProcessData.h"

#include "core/Series.h"
#include "core/TimeStuff.h"
#include "devices/BufferNMEA.h"
#include "devices/DecodeNMEA.h"
#include "devices/DeviceNode.h"

#include <cstdio>
#include <fcntl.h>
#include <memory>

namespace ProcessData {

using TimeStuff::operator-;

namespace {

constexpr int I_SERIES_SIZE = 10;
constexpr int I_SAMPLES_FOR_PERIOD = 5;
constexpr double D_GAP_SECONDS = 10.0;
// Intervals are counted in 1/16384 s.
constexpr double D_INTERVAL_UNITS = 16384.0;
constexpr double D_CORRECTION_HOLD_SECONDS = 120.0;

// One kind of record: its previous reference time and recent intervals.
struct SKind {
    // With a zero start, a first reference time of 10 s or more counts as a gap and only sets the
    // base. Five intervals must follow, so the sixth record is then the earliest that can carry a
    // period.
    timeval stPrevious{0, 0};
    CSeries clSeries{I_SERIES_SIZE};
};

struct SDifferential {
    TimeStuff::CStopWatch clWatch;
    bool bNeedSetup = true;
    bool bShouldAdjust = false;
    bool bHaveCorrectedData = false;
};

struct SState {
    std::unique_ptr<SKind> apclKinds[3];
    SDifferential stDifferential;
};

enum EKind { I_KIND_GGA, I_KIND_VTG, I_KIND_ZDA };

SState& rstState()
{
    static SState s_st;
    return s_st;
}

// The series is made on first use, so vResetState only has to drop the pointer.
SKind& rstKind(EKind eKind)
{
    std::unique_ptr<SKind>& rpcl = rstState().apclKinds[eKind];
    if (!rpcl)
        rpcl.reset(new SKind);
    return *rpcl;
}

// The kind's update period at this reference time, in milliseconds.
int32_t iEstimatePeriod(EKind eKind, const timeval& stReference)
{
    SKind& rst = rstKind(eKind);
    const double dInterval = stReference - rst.stPrevious;
    // Stored before the gap test, so that after a jump the next interval is measured from the new
    // time.
    rst.stPrevious = stReference;
    // A jump back of 10 s or more is a gap too: its count of 1/16384 s
    // would not fit the sample.
    if (dInterval >= D_GAP_SECONDS || dInterval <= -D_GAP_SECONDS) {
        rst.clSeries.vReset();
        return I_PERIOD_UNKNOWN;
    }
    // Truncated to whole units: 1 s gives 16384 and comes back as 1000 ms, while 0.2 s gives 3276
    // and comes back as 199 ms. The gap test above keeps the count below 163840 either way.
    rst.clSeries.vAdd(static_cast<long>(static_cast<int>(dInterval * D_INTERVAL_UNITS)));
    // Repeated or backward reference times add counts of 0 or less; when such a count is the most
    // common one, the period stays unknown.
    long lMostCommon = 0;
    if (rst.clSeries.iGetCount() >= I_SAMPLES_FOR_PERIOD && rst.clSeries.iGetMostCommon(&lMostCommon) == 0 &&
        lMostCommon > 0)
        return static_cast<int32_t>(lMostCommon * 1000 / static_cast<long>(D_INTERVAL_UNITS));
    return I_PERIOD_UNKNOWN;
}

// A valid record gets its kind's period, measured at the reference time;
// one that is not valid leaves the kind's measurement alone.
template <class TRecord>
bool bValidWithPeriod(TRecord& rstRecord, EKind eKind, const KS_STIMEVAL& rstReference)
{
    if (rstRecord.ucValid != 1)
        return false;
    const int32_t iPeriod = iEstimatePeriod(eKind, tvFromRecordTime(rstReference));
    // While the period is unknown the record keeps the iPeriodMs its decoder gave it.
    if (iPeriod != I_PERIOD_UNKNOWN)
        rstRecord.iPeriodMs = iPeriod;
    return true;
}

template <class TRecord>
void vHandOn(KSFamily::CDeviceNode* pclControl, uint32_t uiRequest, TRecord& rstRecord)
{
    // The ioctl's result is dropped, so true from the bProcess functions means a valid record, not
    // that the driver took it.
    if (pclControl != nullptr)
        pclControl->iIoctl(uiRequest, &rstRecord);
}

} // namespace

bool bHasValidChecksum(const CTString& clSentence)
{
    const size_t uiStar = clSentence.rfind('*');
    return uiStar != CTString::npos && clSentence.compare(0, 1, "$") == 0 && clSentence.size() == uiStar + 3 &&
        CBufferNMEA::bVerifyChecksum(clSentence);
}

bool bProcessNMEAString(KSFamily::CDeviceNode* pclControl, const CTString& clSentence)
{
    if (!bHasValidChecksum(clSentence))
        return false;
    const std::vector<CTString> aclFields = CTStringOps::clSplit(clSentence, ",");
    if (aclFields.size() <= 1)
        return false;
    if (aclFields[0] == "$GPGGA")
        return bProcessGGA(pclControl, aclFields);
    if (aclFields[0] == "$GPVTG")
        return bProcessVTG(pclControl, aclFields);
    if (aclFields[0] == "$GPZDA")
        return bProcessZDA(pclControl, aclFields);
    return false;
}

bool bProcessGGA(KSFamily::CDeviceNode* pclControl, const std::vector<CTString>& aclFields)
{
    KS_SGGA st = DecodeNMEA::stDecodeGGA(aclFields);
    if (!bValidWithPeriod(st, I_KIND_GGA, st.stGpsTime))
        return false;
    vAdjustDifferntial(st);
    vHandOn(pclControl, KSGPS_IOCT_SETGGA, st);
    return true;
}

bool bProcessVTG(KSFamily::CDeviceNode* pclControl, const std::vector<CTString>& aclFields)
{
    KS_SVTG st = DecodeNMEA::stDecodeVTG(aclFields);
    if (!bValidWithPeriod(st, I_KIND_VTG, st.stReceiveTime))
        return false;
    vHandOn(pclControl, KSGPS_IOCT_SETVTG, st);
    return true;
}

bool bProcessZDA(KSFamily::CDeviceNode* pclControl, const std::vector<CTString>& aclFields)
{
    KS_SZDA st = DecodeNMEA::stDecodeZDA(aclFields);
    if (!bValidWithPeriod(st, I_KIND_ZDA, st.stUtc))
        return false;
    vHandOn(pclControl, KSGPS_IOCT_SETZDA, st);
    return true;
}

void vAdjustDifferntial(KS_SGGA& rstGGA)
{
    SDifferential& rst = rstState().stDifferential;
    if (rst.bNeedSetup) {
        // Cleared before the open: when the node cannot be opened, the adjustment stays off and no
        // later fix tries again.
        rst.bNeedSetup = false;
        std::unique_ptr<KSFamily::CDeviceNode> pclReader = KSFamily::pclOpenDeviceNode("/dev/ksgps", O_RDONLY);
        if (!pclReader)
            std::perror("open(/dev/ksgps)");
        else
            rst.bShouldAdjust = pclReader->iIoctlValue(KSGPS_IOC_GETRECEIVERTYPE, 0) == I_RECEIVER_JSERIES;
    }
    if (rst.bShouldAdjust) {
        // The watch restarts on each fix until a corrected one has been seen, and a fix without
        // correction starts the count anew. With corrected fixes at 0, 60 and 121 s, the first two
        // go on as quality 1; the third ends the adjustment and keeps its own quality, as do all
        // later fixes until vResetState.
        if (!rst.bHaveCorrectedData)
            rst.clWatch.vStart();
        rst.bHaveCorrectedData = rstGGA.ucValid == 1 && rstGGA.iQuality > 1;
        if (rst.bHaveCorrectedData)
            rst.bShouldAdjust = rst.clWatch.dElapsed() < D_CORRECTION_HOLD_SECONDS;
    }
    if (rst.bShouldAdjust && rstGGA.iQuality > 1)
        rstGGA.iQuality = 1;
}

void vResetState()
{
    SState& rst = rstState();
    for (std::unique_ptr<SKind>& rpcl : rst.apclKinds)
        rpcl.reset();
    rst.stDifferential.bNeedSetup = true;
    rst.stDifferential.bShouldAdjust = false;
    rst.stDifferential.bHaveCorrectedData = false;
    rst.stDifferential.clWatch.vStart();
}

} // namespace ProcessData

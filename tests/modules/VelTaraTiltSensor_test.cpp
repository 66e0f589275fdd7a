/*
 * Runs CVelTaraTiltSensor against a scripted line instead of a serial port. CScriptedSensor
 * overrides the write, read and purge calls: a command written by the module is stripped to its
 * body, the reply scripted for that body is queued, and the next read returns it. Waiting costs no
 * real time, because reads advance a fake clock on which the module's timeouts run. The two
 * sentence parsers, bParseTilt and bParseStatus, are tested apart from this by feeding them single
 * characters.
 */
#include "modules/VelTaraTiltSensor.h"

#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FakeClock.h"

namespace {

// "$PVLT," + body + "*hh" + line end, the checksum in the given case.
std::string clReply(const std::string& clBody, bool bLower = false, const char* pcEnd = "\r\n")
{
    // Only the dollar sign is added in front, so the body given has to begin with PVLT itself.
    const std::string clSentence = "$" + clBody;
    unsigned uc = 0;
    // The checksum is the exclusive-or of everything between the dollar sign and the star. The
    // loop starts at 1 because the dollar sign is not part of it.
    for (size_t i = 1; i < clSentence.size(); ++i)
        uc ^= static_cast<unsigned char>(clSentence[i]);
    char acSum[4];
    std::snprintf(acSum, sizeof acSum, bLower ? "%02x" : "%02X", uc);
    return clSentence + "*" + acSum + pcEnd;
}

// A module on a scripted line: every command sent is recorded, and the replies
// scripted for it are queued as lines. A read with nothing queued waits out
// its timeout on the fake clock.
class CScriptedSensor : public CVelTaraTiltSensor {
public:
    // The base class gets no port; the overrides below answer every call that would need one.
    CScriptedSensor() : CVelTaraTiltSensor(nullptr) {}

    int iWriteString(const char* pcText) override
    {
        m_clWritten.push_back(pcText);
        std::string clBody = pcText;
        // The frame is 6 characters in front and 5 behind (star, two digits, CR, LF), 11 in all.
        // "$PVLT,c,c*1E\r\n" has 14, which leaves the 3 of "c,c". Text that is not framed this way
        // is recorded unchanged.
        if (clBody.compare(0, 6, "$PVLT,") == 0 && clBody.size() >= 11)
            clBody = clBody.substr(6, clBody.size() - 11);
        m_clBodies.push_back(clBody);
        auto it = m_clScript.find(clBody);
        // A command without a script queues nothing, so the module sees silence and runs into its
        // timeout. The last reply of a script is not removed, which lets one entry answer any
        // number of retries.
        if (it != m_clScript.end() && !it->second.empty()) {
            m_clLines.push_back(it->second.front());
            if (it->second.size() > 1)
                it->second.pop_front();
        }
        return 0;
    }
    int iReadTermString(char* pcBuf, char, unsigned long ulMax, unsigned long* pulRead, long lTimeoutMs) override
    {
        // Moving the clock on by the timeout is what ends the module's waiting loops; with a clock
        // that stood still they would try for ever.
        if (m_clLines.empty()) {
            TestSupport::CFakeClock::vAdvanceMs(lTimeoutMs);
            *pulRead = 0;
            return 1;
        }
        const std::string cl = m_clLines.front().substr(0, ulMax);
        m_clLines.pop_front();
        TestSupport::CFakeClock::vAdvanceMs(40); // a line takes its time at 9600 baud
        std::memcpy(pcBuf, cl.data(), cl.size());
        // The end mark is written only if there is room, since a line of ulMax characters fills
        // the buffer. The count in pulRead is valid in both cases.
        if (cl.size() < ulMax)
            pcBuf[cl.size()] = 0;
        *pulRead = cl.size();
        return 0;
    }
    // Purges are only counted. Lines already queued stay, so a test can check how often the module
    // purges without losing its script.
    int iPurgeInput() override
    {
        ++m_iPurges;
        return 0;
    }

    // Replies to a command body, handed out in turn (the last one repeats).
    std::map<std::string, std::deque<std::string>> m_clScript;
    std::deque<std::string> m_clLines;
    std::vector<std::string> m_clWritten;
    std::vector<std::string> m_clBodies;
    int m_iPurges = 0;
};

class VelTaraTiltSensor : public ::testing::Test {
protected:
    // Declared before the sensor, so the fake clock exists when the sensor is constructed and is
    // still there when it is destroyed.
    TestSupport::CFakeClock m_clClock;
    CScriptedSensor m_clSensor;
};

} // namespace

// In "PVLT,c,c" the two commas and the two letters c cancel out, leaving 50 ^ 56 ^ 4C ^ 54 = 1E.
// The second command gives 6, which must be sent as two digits.
TEST_F(VelTaraTiltSensor, CommandsAreFramedWithTheirChecksum)
{
    EXPECT_TRUE(m_clSensor.bSendCommand("c,c"));
    EXPECT_TRUE(m_clSensor.bCommandMJ(3));
    ASSERT_EQ(m_clSensor.m_clWritten.size(), 2u);
    EXPECT_EQ(m_clSensor.m_clWritten[0], "$PVLT,c,c*1E\r\n");
    EXPECT_EQ(m_clSensor.m_clWritten[1], "$PVLT,m,j,3*06\r\n"); // leading zero below 0x10
}

TEST_F(VelTaraTiltSensor, CommandBodies)
{
    struct SCase {
        const char* pcName;
        std::function<void(CVelTaraTiltSensor&)> fnSend;
        std::vector<std::string> clBodies;
    };
    // Each row pairs a call with the complete list of bodies it may send, so an empty list means
    // that nothing goes out. The antenna height is given in metres and sent in whole inches: 1 m
    // is 39.37 and goes as 39, 2.5 m is 98.4 and goes as 98. An unknown console type gets the
    // corrections of both types, e and f.
    const SCase astCases[] = {
        {"articulated", [](CVelTaraTiltSensor& cl) { cl.vSetVehicleType(CVelTaraTiltSensor::ArticulatedSteering); },
         {"m,m,2,,"}},
        {"skid", [](CVelTaraTiltSensor& cl) { cl.vSetVehicleType(CVelTaraTiltSensor::SkidSteering); }, {"m,m,1,,"}},
        {"normal", [](CVelTaraTiltSensor& cl) { cl.vSetVehicleType(CVelTaraTiltSensor::NormalSteering); },
         {"m,m,0,,"}},
        {"antenna 1 m in inches", [](CVelTaraTiltSensor& cl) { cl.bCommandU(1.0, false); }, {"u,,0,39"}},
        {"antenna with reply", [](CVelTaraTiltSensor& cl) { cl.bCommandU(2.5, true); }, {"u,,0,98", "x"}},
        {"antenna NaN is not sent", [](CVelTaraTiltSensor& cl) { EXPECT_FALSE(cl.bCommandU(std::nan(""), true)); }, {}},
        {"corrections both", [](CVelTaraTiltSensor& cl) { cl.vEnableCorrections(true, CVelTaraTiltSensor::ConsoleTypeUnknown); },
         {"e,+,,,", "f,+,,,"}},
        {"corrections type 1", [](CVelTaraTiltSensor& cl) { cl.vEnableCorrections(false, CVelTaraTiltSensor::ConsoleType1); },
         {"e,-,,,"}},
        {"corrections type 2", [](CVelTaraTiltSensor& cl) { cl.vEnableCorrections(true, CVelTaraTiltSensor::ConsoleType2); },
         {"f,+,,,"}},
        {"level steps", [](CVelTaraTiltSensor& cl) {
             // Runs past the lower end on purpose: -1 and 0 send nothing, and only the steps 1 to
             // 3 appear in the expected list.
             for (int i = -1; i <= 3; ++i)
                 cl.bSetLevelStep(i);
         },
         {"m,l,1,,", "m,l,2,,", "m,l,3,,"}},
        {"mk", [](CVelTaraTiltSensor& cl) { cl.bCommandMK(); }, {"m,k,1,"}},
        {"mi", [](CVelTaraTiltSensor& cl) { cl.bCommandMI(-7); }, {"m,i,-7"}},
        {"mh mg mf", [](CVelTaraTiltSensor& cl) {
             cl.bCommandMH(1.5f);
             cl.bCommandMG(-2.0f);
             cl.bCommandMF(0.25f);
         },
         {"m,h,0,0,1.500000", "m,g,0,0,-2.000000", "m,f,0,0,0.250000"}},
        {"me", [](CVelTaraTiltSensor& cl) { cl.bCommandME(3.0f); }, {"m,e,,0,3.000000"}},
        {"md", [](CVelTaraTiltSensor& cl) { cl.bCommandMD(1, 2, 3.14159f); }, {"m,d,1,2,3.14"}},
        {"mc mb ma", [](CVelTaraTiltSensor& cl) {
             cl.bCommandMC(1.0f);
             cl.bCommandMB(2.0f);
             cl.bCommandMA(3.0f);
         },
         {"m,c,0,0,1.000000", "m,b,0,0,2.000000", "m,a,0,0,3.000000"}},
        {"l and x", [](CVelTaraTiltSensor& cl) {
             cl.bCommandL(false);
             cl.bCommandX();
         },
         {"l", "x"}},
    };
    for (const SCase& st : astCases) {
        SCOPED_TRACE(st.pcName);
        // A new sensor for each row keeps recorded bodies and cached answers from reaching the
        // next one.
        CScriptedSensor clSensor;
        st.fnSend(clSensor);
        EXPECT_EQ(clSensor.m_clBodies, st.clBodies);
    }
}

TEST_F(VelTaraTiltSensor, QueriesCacheTheirAnswer)
{
    m_clSensor.m_clScript["a"] = {clReply("PVLT,<,VT Tilt module v2", true)};
    m_clSensor.m_clScript["c,e"] = {clReply("PVLT,<,Steer,1")};
    EXPECT_TRUE(m_clSensor.bIsTiltModule(false));
    EXPECT_TRUE(m_clSensor.bQuerySteer(false));
    EXPECT_TRUE(m_clSensor.bIsTiltModule(false)); // cached
    EXPECT_EQ(m_clSensor.m_clBodies, std::vector<std::string>({"a", "c,e"}));
    // Three calls purge the input three times in all, although only two commands were written.
    EXPECT_EQ(m_clSensor.m_iPurges, 3);
}

// Without a script every query runs into its timeout. The tries start at 0, 250, 500 and 750 ms; a
// fifth would start at 1000, after the 999 ms allowed.
TEST_F(VelTaraTiltSensor, QueriesWithoutAnswerFail)
{
    EXPECT_FALSE(m_clSensor.bIsTiltModule(false));
    const size_t uiTries = m_clSensor.m_clBodies.size();
    EXPECT_EQ(uiTries, 4u); // 250 ms each within 999 ms
    EXPECT_FALSE(m_clSensor.bIsTiltModule(false)); // "not found" is cached
    EXPECT_EQ(m_clSensor.m_clBodies.size(), uiTries);
    EXPECT_FALSE(m_clSensor.bQuerySteer(true));

    // No tilt answer is a failure, and the state stays unknown so that the
    // next call asks again.
    EXPECT_FALSE(m_clSensor.bQueryTilt(false));
    m_clSensor.m_clScript["c,f"] = {clReply("PVLT,<,Tilt,0")};
    EXPECT_TRUE(m_clSensor.bQueryTilt(false));
    // A reply of 0 counts as tilt present and 1 as not. The script now says 1, yet a call with
    // false still returns the earlier answer; only true makes the module ask again, and the result
    // turns.
    m_clSensor.m_clScript["c,f"] = {clReply("PVLT,<,Tilt,1")};
    EXPECT_TRUE(m_clSensor.bQueryTilt(false)); // answered before: cached
    EXPECT_FALSE(m_clSensor.bQueryTilt(true));
}

TEST_F(VelTaraTiltSensor, RepliesWithABadOrMissingChecksumAreNotAccepted)
{
    std::string clBad = clReply("PVLT,<,Tilt,0");
    // Changes the last checksum digit, which stands before CR and LF and so third from the end.
    // The replacement is chosen to differ from whatever digit was there.
    clBad[clBad.size() - 3] = clBad[clBad.size() - 3] == '0' ? '1' : '0';
    // Handed out one per try: a wrong checksum, none at all, a star without digits, and at last a
    // good reply. All carry the same content, so only the checksum can tell them apart, and a bad
    // line must lead to another try and not to a failure.
    m_clSensor.m_clScript["c,f"] = {clBad, "$PVLT,<,Tilt,0\r\n", "$PVLT,<,Tilt,0*\r\n", clReply("PVLT,<,Tilt,0")};
    EXPECT_TRUE(m_clSensor.bQueryTilt(true));
    EXPECT_EQ(m_clSensor.m_clBodies.size(), 4u); // the fourth answer is the first good one
}

TEST_F(VelTaraTiltSensor, Firmware)
{
    m_clSensor.m_clScript["c,c"] = {clReply("PVLT,<,Firmware,2.05b")};
    float fVersion = -1.0f;
    char cRevision = 'x';
    EXPECT_TRUE(m_clSensor.bGetFirmware(&fVersion, &cRevision));
    EXPECT_FLOAT_EQ(fVersion, 2.05f);
    // The letter straight after the number is the revision and is split off. Where there is none,
    // as in 3.1 below, the revision text is empty and the version is written with two decimals,
    // 3.10.
    EXPECT_EQ(cRevision, 'b');

    std::string clVersion, clRevision;
    m_clSensor.m_clScript["c,c"] = {clReply("PVLT,<,Firmware,3.1")};
    EXPECT_TRUE(m_clSensor.bGetFirmwareText(&clVersion, &clRevision));
    EXPECT_EQ(clVersion, "3.10");
    EXPECT_EQ(clRevision, "");

    for (const char* pcBody : {"PVLT,<,Firmware,", "PVLT,<,Firmware,x1", "PVLT,<,Firmware", "PVLT,<,Firmware,1.2.3"}) {
        SCOPED_TRACE(pcBody);
        m_clSensor.m_clScript["c,c"] = {clReply(pcBody)};
        // The outputs start from values that no failure would produce, so the checks prove that a
        // failed read sets them to 0 and does not leave the caller's old contents.
        fVersion = -1.0f;
        cRevision = 'x';
        EXPECT_FALSE(m_clSensor.bGetFirmware(&fVersion, &cRevision));
        EXPECT_EQ(fVersion, 0.0f);
        EXPECT_EQ(cRevision, 0);
    }
}

TEST_F(VelTaraTiltSensor, ReadsTheParameterTable)
{
    // The module answers "p" with four lines at once.
    class CParams : public CScriptedSensor {
    public:
        int iWriteString(const char* pcText) override
        {
            // The base records the command first, which fills m_clBodies for the test below. The
            // rows are then copied into the queue, so every new "p" finds all four lines again,
            // including after a failed try.
            CScriptedSensor::iWriteString(pcText);
            if (m_clBodies.back() == "p")
                m_clLines = m_clRows;
            return 0;
        }
        std::deque<std::string> m_clRows;
    };
    std::deque<std::string> clRows;
    for (int iRow = 0; iRow < 4; ++iRow) {
        // The label carries the index of the first value in the row: 00, 10, 20, 30. Value i of
        // row r belongs at 10 x r + i and is 1000 x r + i, so index 15 must hold 1005 and a mix-up
        // of rows would show.
        std::string clBody = "PVLT,<,Params " + std::to_string(iRow) + "0";
        for (int i = 0; i < 10; ++i)
            clBody += "," + std::to_string(1000 * iRow + i);
        clRows.push_back(clReply(clBody));
    }
    CParams clSensor;
    clSensor.m_clRows = clRows;
    unsigned short ausParams[40] = {};
    EXPECT_TRUE(clSensor.bReadParams(ausParams));
    EXPECT_EQ(ausParams[0], 0);
    EXPECT_EQ(ausParams[9], 9);
    EXPECT_EQ(ausParams[15], 1005);
    EXPECT_EQ(ausParams[39], 3009);

    // A row with nine values, a value beyond 16 bits or a negative one is not
    // part of a table; the read gives up after its time.
    for (const char* pcRow : {"PVLT,<,Params 20,1,2,3,4,5,6,7,8,9", "PVLT,<,Params 20,1,2,3,4,5,6,7,8,9,70000",
                              "PVLT,<,Params 20,1,2,3,4,5,6,7,8,9,-1", "PVLT,<,Params 30,1,2,3,4,5,6,7,8,9,10"}) {
        SCOPED_TRACE(pcRow);
        clSensor.m_clRows = clRows;
        // Only the third row is spoiled and the other three stay good, so the table fails because
        // of this one row. In the last case the row is well formed but labelled 30, which leaves
        // the values from 20 on without a source.
        clSensor.m_clRows[2] = clReply(pcRow);
        EXPECT_FALSE(clSensor.bReadParams(ausParams));
    }
}

// Each step reads both parameters once and takes the next scripted reply. The second step writes
// the mean of the two readings: (15000 + 15010) / 2 = 15005 and (15002 + 15006) / 2 = 15004. The
// query for a steering module stays unanswered here, which leads to this way of calibrating.
TEST_F(VelTaraTiltSensor, TwoStepCalibrationAveragesParameters15And16)
{
    m_clSensor.m_clScript["p,r,15"] = {clReply("PVLT,<,Param #: 15  value:15000"),
                                       clReply("PVLT,<,Param #: 15  value:15010")};
    m_clSensor.m_clScript["p,r,16"] = {clReply("PVLT,<,Param #: 16  value:15002"),
                                       clReply("PVLT,<,Param #: 16  value:15006")};
    EXPECT_TRUE(m_clSensor.bCalibrationStep1());
    EXPECT_TRUE(m_clSensor.bIsCalibrating());
    EXPECT_EQ(m_clSensor.pusGetParams()[15], 15000);
    EXPECT_EQ(m_clSensor.pusGetParams()[16], 15002);
    // Forgets the commands of the first step, so the list checked below comes from the second step
    // alone.
    m_clSensor.m_clBodies.clear();
    EXPECT_TRUE(m_clSensor.bCalibrationStep2());
    EXPECT_FALSE(m_clSensor.bIsCalibrating());
    std::vector<std::string> clWrites;
    for (const std::string& cl : m_clSensor.m_clBodies)
        if (cl.compare(0, 4, "p,u,") == 0 || cl == "x")
            clWrites.push_back(cl);
    // The order counts: both parameters are written before the single x that follows them.
    EXPECT_EQ(clWrites, std::vector<std::string>({"p,u,15,15005", "p,u,16,15004", "x"}));
}

TEST_F(VelTaraTiltSensor, CalibrationRefusesParametersOutOfRange)
{
    m_clSensor.m_clScript["p,r,15"] = {clReply("PVLT,<,Param #: 15  value:25000")};
    m_clSensor.m_clScript["p,r,16"] = {clReply("PVLT,<,Param #: 16  value:15002")};
    EXPECT_FALSE(m_clSensor.bCalibrationStep1());
    // The second step needs a first step that succeeded. It fails here as well, and the loop below
    // makes sure that no parameter was written along the way.
    EXPECT_FALSE(m_clSensor.bCalibrationStep2());
    for (const std::string& cl : m_clSensor.m_clBodies)
        EXPECT_NE(cl.compare(0, 4, "p,u,"), 0);

    // With a steering module the module calibrates itself.
    CScriptedSensor clSteer;
    clSteer.m_clScript["c,e"] = {clReply("PVLT,<,Steer,1")};
    EXPECT_TRUE(clSteer.bCalibrationStep1());
    EXPECT_TRUE(clSteer.bCalibrationStep2());
    // With a steering module each step sends just one command, l,,1 and then l,,2, and no
    // parameter is read or written. The module is asked for afresh in both steps, so an earlier
    // answer is not relied on.
    EXPECT_EQ(clSteer.m_clBodies, std::vector<std::string>({"c,e", "l,,1", "c,e", "l,,2"}));
}

TEST_F(VelTaraTiltSensor, ForgetParams)
{
    m_clSensor.m_clScript["p,r,15"] = {clReply("PVLT,<,Param #: 15  value:15000")};
    m_clSensor.m_clScript["p,r,16"] = {clReply("PVLT,<,Param #: 16  value:15002")};
    ASSERT_TRUE(m_clSensor.bCalibrationStep1());
    m_clSensor.vForgetParams();
    // 0xFFFF marks a parameter that has not been read. Without the readings of the first step
    // there is nothing to average, so the second step refuses.
    EXPECT_EQ(m_clSensor.pusGetParams()[15], 0xFFFF);
    EXPECT_FALSE(m_clSensor.bCalibrationStep2());
}

namespace {

struct SParsed {
    int iCompleted = 0;
    double dEast = 0.0, dNorth = 0.0;
};

SParsed stFeedTilt(CVelTaraTiltSensor& clSensor, const std::string& clText)
{
    SParsed st;
    // The parser keeps its state between calls and returns true only on the character that
    // completes a valid sentence, so the count is the number of sentences accepted.
    for (char c : clText)
        if (clSensor.bParseTilt(c, &st.dEast, &st.dNorth))
            ++st.iCompleted;
    return st;
}

} // namespace

TEST_F(VelTaraTiltSensor, TiltSentences)
{
    struct SCase {
        const char* pcName;
        std::string clText;
        int iCompleted;
        double dEast, dNorth;
    };
    const std::string clGood = clReply("PVLT,<,N,1.25,E,-0.50", false, "\r");
    std::string clBadSum = clGood;
    // The text ends in a single CR, so the last checksum digit is second from the end. Flipping
    // its lowest bit always gives a different character.
    clBadSum[clBadSum.size() - 2] ^= 1;
    // The sentence names north before east, while the rows list east first. Rows that expect 0
    // also expect both values to stay at 0, so a rejected sentence must not write a number it had
    // already read. A dollar sign inside a sentence drops what came before and starts a new one.
    const SCase astCases[] = {
        {"good", clGood, 1, -0.5, 1.25},
        {"lower-case checksum and line feed", clReply("PVLT,<,N,-3,E,4.5", true, "\n"), 1, 4.5, -3.0},
        {"noise before", "xx$$" + clGood, 1, -0.5, 1.25},
        {"restart inside", "$PVLT,<,N,9" + clGood, 1, -0.5, 1.25},
        {"wrong checksum", clBadSum, 0, 0.0, 0.0},
        {"no checksum", "$PVLT,<,N,1.25,E,-0.50\r", 0, 0.0, 0.0},
        {"lone minus", clReply("PVLT,<,N,-,E,1", false, "\r"), 0, 0.0, 0.0},
        {"empty value", clReply("PVLT,<,N,,E,1", false, "\r"), 0, 0.0, 0.0},
        {"letters", clReply("PVLT,<,N,1x,E,1", false, "\r"), 0, 0.0, 0.0},
        {"two points", clReply("PVLT,<,N,1.2.3,E,1", false, "\r"), 0, 0.0, 0.0},
        {"over-long number", clReply("PVLT,<,N,1.0000000000000000000001,E,1", false, "\r"), 0, 0.0, 0.0},
        {"other sentence", clReply("PVLT,<,STATUS,4", false, "\r"), 0, 0.0, 0.0},
    };
    for (const SCase& st : astCases) {
        SCOPED_TRACE(st.pcName);
        CScriptedSensor clSensor;
        const SParsed stParsed = stFeedTilt(clSensor, st.clText);
        EXPECT_EQ(stParsed.iCompleted, st.iCompleted);
        EXPECT_EQ(stParsed.dEast, st.dEast);
        EXPECT_EQ(stParsed.dNorth, st.dNorth);
    }

    // A bad sentence after a good one leaves the last good values.
    const SParsed st = stFeedTilt(m_clSensor, clGood + clBadSum);
    // The outputs still hold the first sentence's values, so a caller that reads them after a
    // rejected sentence gets the last good tilt.
    EXPECT_EQ(st.iCompleted, 1);
    EXPECT_EQ(st.dEast, -0.5);
    EXPECT_EQ(st.dNorth, 1.25);
}

TEST_F(VelTaraTiltSensor, StatusSentences)
{
    struct SCase {
        const char* pcName;
        std::string clText;
        std::vector<int> clReported;
    };
    std::string clBadSum = clReply("PVLT,<,STATUS,12", false, "\n");
    clBadSum[clBadSum.size() - 2] ^= 1;
    // Either CR or LF ends a sentence, and the pair of both at the end of the second one must not
    // report it twice. A number too long to convert is dropped, not cut to some other status.
    const SCase astCases[] = {
        {"value 12", clReply("PVLT,<,STATUS,12", false, "\n"), {12}},
        {"lower case, CR", clReply("PVLT,<,STATUS,255", true, "\r"), {255}},
        {"wrong checksum", clBadSum, {}},
        {"restart on dollar", "$PVLT,<,STA" + clReply("PVLT,<,STATUS,3", false, "\n"), {3}},
        {"two in a row", clReply("PVLT,<,STATUS,1", false, "\n") + clReply("PVLT,<,STATUS,2", false, "\r\n"), {1, 2}},
        {"no digits", clReply("PVLT,<,STATUS,", false, "\n"), {}},
        {"too many digits", clReply("PVLT,<,STATUS,99999999999999999999", false, "\n"), {}},
        {"other sentence", clReply("PVLT,<,N,1,E,1", false, "\n"), {}},
    };
    for (const SCase& st : astCases) {
        SCOPED_TRACE(st.pcName);
        CScriptedSensor clSensor;
        std::vector<int> clReported;
        int iStatus = -1;
        // The status is read only after a call returned true, and each report is kept, so a
        // missing, doubled or reordered one shows up in the comparison.
        for (char c : st.clText)
            if (clSensor.bParseStatus(c, &iStatus))
                clReported.push_back(iStatus);
        EXPECT_EQ(clReported, st.clReported);
    }
}

TEST_F(VelTaraTiltSensor, RandomInputNeverCrashesTheParsers)
{
    // The seed is fixed and this generator's sequence is laid down by the C++ standard, so a crash
    // can be repeated with the same input.
    std::mt19937 clRandom(5);
    const std::string clAlphabet = "$PVLT,<NSTAUE*-.0123456789abcdefX\r\n";
    double dEast = 0.0, dNorth = 0.0;
    int iStatus = 0;
    for (int i = 0; i < 200000; ++i) {
        // Three of four characters come from the sentences' own alphabet, which gets the parsers
        // past their first states. The rest are arbitrary bytes, negative ones included where char
        // is signed.
        const char c = clRandom() % 4 ? clAlphabet[clRandom() % clAlphabet.size()] : static_cast<char>(clRandom());
        m_clSensor.bParseTilt(c, &dEast, &dNorth);
        m_clSensor.bParseStatus(c, &iStatus);
    }
    // No result is checked; the test passes by getting here.
    SUCCEED();
}

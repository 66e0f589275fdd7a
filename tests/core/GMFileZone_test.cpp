// The program-wide UTM frame is process state: this file is a process of its own.
#include "core/GMFile.h"

#include "BoardRoot.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string strMake(const TestSupport::CBoardRoot& clRoot, const std::string& strName, const std::string& strBody)
{
    const std::string strFile = clRoot.strRoot() + "/" + strName;
    TestSupport::vWriteFile(strFile, strBody);
    return strFile;
}

} // namespace

TEST(GMFileZone, FirstPositionOfTheFileChoosesTheFrame)
{
    TestSupport::CBoardRoot clRoot;
    int iZone = 0;
    int iHemisphere = 0;

    // Nothing usable: a time-only record, a latitude out of range, a damaged guideline record.
    const std::string strEmpty = strMake(clRoot, "none.rcd",
                                         "$FH___,\"Harrowdale RCD File\"\r\n$SDATA\r\n$PL___,11024120405.50,,,,1\r\n"
                                         "$PT___,11024120405.50,95.0,8.0,1.0\r\n$GRID_,x\r\n");
    CGMFile clEmpty(strEmpty.c_str(), 0);
    EXPECT_EQ(clEmpty.iGetUTMZone(&iZone, &iHemisphere), 1);
    EXPECT_FALSE(clEmpty.bIsOpen());
    EXPECT_EQ(iZone, 0);

    const std::string strGuides =
        strMake(clRoot, "guidelines.gln",
                "$FH___,\"Harrowdale GLN File\"\r\n$FV___,1.4\r\n$MDAT_,01242011\r\n$SDATA\r\n$GL___,1,50.0,8.5,0.0,0.0,1.5,1,2,3,4\r\n$EDATA\r\n");
    CGMFile clGuides(strGuides.c_str(), 0);
    ASSERT_EQ(clGuides.iOpen(CGMFile::Read), 0);
    clGuides.iSetPosition(7, 0);
    EXPECT_EQ(clGuides.iGetUTMZone(&iZone, &iHemisphere), 0);
    EXPECT_EQ(iZone, 32);
    EXPECT_EQ(iHemisphere, CDefine::NORTH);
    long lOffset = 0;
    clGuides.iGetPosition(&lOffset);
    EXPECT_EQ(lOffset, 7); // an open file keeps its cursor
    EXPECT_TRUE(clGuides.bIsOpen());

    // A later file in another zone reports the frame already chosen.
    const std::string strApplied =
        strMake(clRoot, "applied.rcd", "$SDATA\r\n$PL___,11024120405.50,-33.0000000,151.2000000,10.00,1\r\n");
    CGMFile clApplied(strApplied.c_str(), 0);
    iZone = 0;
    iHemisphere = 0;
    EXPECT_EQ(clApplied.iGetUTMZone(&iZone, &iHemisphere), 0);
    EXPECT_EQ(iZone, 32);
    EXPECT_EQ(iHemisphere, CDefine::NORTH);

    // Both known: nothing is read.
    iZone = 5;
    iHemisphere = 1;
    CGMFile clMissing((clRoot.strRoot() + "/missing.rcd").c_str(), 0);
    EXPECT_EQ(clMissing.iGetUTMZone(&iZone, &iHemisphere), 0);
    EXPECT_EQ(iZone, 5);
    iZone = 0;
    EXPECT_EQ(clMissing.iGetUTMZone(&iZone, &iHemisphere), 1);
}

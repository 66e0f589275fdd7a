// A damaged version line in a job file's header must not upset the set's read.
#include "BoardRoot.h"

#include "core/GMFile.h"
#include "core/Keyword.h"
#include "fielddata/GeoObjectSet.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

// Both numbers are far beyond the range of an int, one in exponent form and one with a long run of
// digits. The read must still end with 0 and, as the data block is empty, no objects.
TEST(GeoObjectSetFileVersion, VersionTooLargeToCount)
{
    TestSupport::CBoardRoot clRoot;
    const std::string strPath = clRoot.strRoot() + "/guidelines.gln";
    for (const char* pcVersion : {"1e30", "188888888888888888888888888888888888888888888888888.4"}) {
        {
            // The braces close the stream, so the file is completely written before it is read.
            std::ofstream clOut(strPath, std::ios::binary | std::ios::trunc);
            clOut << "$FH___,\"Harrowdale GLN File\"\r\n$FV___," << pcVersion << "\r\n$MDAT_,12162026\r\n"
                  << "$SDATA\r\n$EDATA\r\n";
        }
        CGeoObjectSet clSet(32, CDefine::NORTH);
        clSet.vSetFileType(CKeyword::I_FT_GLN);
        CGMFile clFile(strPath.c_str(), CKeyword::I_FT_GLN);
        ASSERT_EQ(clFile.iOpen(CFileBase::Read), 0) << pcVersion;
        EXPECT_EQ(clSet.iReadFromFile(&clFile, 0, nullptr), 0) << pcVersion;
        EXPECT_EQ(clSet.uiGetObjCount(), 0u);
    }
}

// Test helper: fixes the program-wide UTM frame for a whole test program.
//
// The frame is chosen once per process, so a test file that needs one adds
//   static ::testing::Environment* const s_pclFrame =
//       ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));
// and every test in it sees the same frame (zone 32 north for this point),
// whatever order the tests run in.
#pragma once

#include "core/Position.h"

#include <gtest/gtest.h>

namespace TestSupport {

class CUtmFrame : public ::testing::Environment {
public:
    CUtmFrame(double dLatitude, double dLongitude) : m_dLatitude(dLatitude), m_dLongitude(dLongitude) {}

    void SetUp() override
    {
        CPosition::SLatLonPos st;
        st.dLatitude = m_dLatitude;
        st.dLongitude = m_dLongitude;
        CPosition clFirst(&st);
        ASSERT_TRUE(CPosition::bUTMValid());
    }

private:
    double m_dLatitude;
    double m_dLongitude;
};

} // namespace TestSupport

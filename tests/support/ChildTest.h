// Test helper: a test body run in a forked child, for code with process-wide
// state (device descriptors opened once, singletons). The child's gtest
// checks count: a failed check (or a crash) fails the test, with the child's
// output in the message. Run boardsim and the board root in the parent.
#pragma once

#include "Process.h"

#include <gtest/gtest.h>

#include <functional>

namespace TestSupport {

inline void vExpectInChild(const std::function<void()>& fnBody)
{
    const SChildResult st = stRunInChild([&fnBody] {
        fnBody();
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(st.iExitStatus, 0) << "child output:\n" << st.strOut << st.strErr;
}

} // namespace TestSupport

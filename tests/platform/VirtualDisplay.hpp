#pragma once
#include <string>

namespace spn::test {

// Window tests run on a virtual display of their own (xvfb-run, 1280x720x24, Mesa's software
// GL), whatever display the machine has, so that pictures are the same everywhere.
//
// A test body starts with SPN_RUN_ON_VIRTUAL_DISPLAY(): in the test process this runs the
// same test again in a child process under xvfb-run and passes or fails with it; in the
// child it does nothing and the body goes on to draw.
struct VirtualDisplayRun {
    bool inChild = false;  // this is the child: carry on with the body
    bool skipped = false;  // no xvfb-run on this machine
    int status = 0;        // the child's exit status
    std::string output;    // what the child printed
};

VirtualDisplayRun RunOnVirtualDisplay();

}  // namespace spn::test

#define SPN_RUN_ON_VIRTUAL_DISPLAY()                                                                     \
    do {                                                                                                 \
        const ::spn::test::VirtualDisplayRun spnRun = ::spn::test::RunOnVirtualDisplay();                \
        if (!spnRun.inChild) {                                                                           \
            if (spnRun.skipped) GTEST_SKIP() << "xvfb-run is not installed; window tests need it";       \
            EXPECT_EQ(spnRun.status, 0) << "the test failed on the virtual display:\n" << spnRun.output; \
            return;                                                                                      \
        }                                                                                                \
    } while (false)

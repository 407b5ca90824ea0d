// The window build's failure report is a message box when a display can be reached: the
// run waits until the box is dismissed and then ends with the error's exit code, with
// nothing on standard error. Runs on the test command's virtual display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "kit/tests/x_session.h"
#include "pembrix/tests/support.h"

namespace {

TEST(WindowBuildReport, FailureWaitsInTheMessageBoxUntilItIsDismissed) {
    const char* display = kit_test::test_display();
    if (display == nullptr) GTEST_SKIP() << "no test display (QAVELOR_TEST_DISPLAY)";
    pembrix_test::ScratchFolder folder;  // no BASE.DAT: the first read finds no line
    // Xlib, cairo and fontconfig keep caches for the life of the process; a sanitizer
    // build of the program must not count them as leaks.
    setenv("LSAN_OPTIONS", "print_suppressions=0:suppressions=" QAVELOR_SOURCE_DIR "/kit/lsan.supp", 1);
    const std::string program = std::string(QAVELOR_BINARY_DIR) + "/pembrix/pembrix";
    kit_test::Program run({"/bin/sh", "-c", "cd '" + folder.path().string() + "' && exec '" + program + "'"},
                          display, folder / "pembrix");
    ASSERT_TRUE(run.started());
    kit_test::XSession session(display);
    ASSERT_TRUE(session.connected());

    const Window box = session.find("Run-time error");
    ASSERT_NE(box, 0u) << run.errors();
    EXPECT_FALSE(run.exit_code(0.5).has_value()) << "the run goes on before the box is dismissed";
    session.key(box, XK_Return);
    EXPECT_EQ(run.exit_code(10), 12);
    EXPECT_EQ(run.errors(), "");
    EXPECT_TRUE(std::filesystem::exists(folder / "BASE.DIR"));
}

}  // namespace

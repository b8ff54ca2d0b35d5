// Leaks are looked for once every test has run, before the program exits. At exit,
// system libraries take themselves apart (libglvnd unloads Mesa's GLX library and
// libXext with it, Qt's offscreen platform drops its screens), and what they then
// lose would be reported as leaked although no test made it so.

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZOV_ADDRESS_SANITIZER
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZOV_ADDRESS_SANITIZER
#endif

#ifdef ZOV_ADDRESS_SANITIZER

#include <sanitizer/lsan_interface.h>

#include <gtest/gtest.h>

namespace {

class LeakCheckAfterTests : public ::testing::Environment
{
public:
  // Ends the program with the leak report when a test leaked; nothing is checked again at exit.
  void TearDown() override { __lsan_do_leak_check(); }
};

const auto* const leakCheck = ::testing::AddGlobalTestEnvironment(new LeakCheckAfterTests);

} // namespace

#endif

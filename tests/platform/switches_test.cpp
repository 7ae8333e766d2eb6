// The QM7_* switches' one reader (platform/shared/switches.h) and the
// presenter's words and software renderers (platform/shared/present_policy.h):
// the same words on every platform, the old Windows word kept, the page's
// parameter names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/shared/present_policy.h"
#include "platform/shared/switches.h"

namespace {

// Words are matched without regard to case, and "gdi" counts as the CPU path. A trailing space, a
// prefix such as "cp", an unknown word, empty or null all give kNone.
TEST(Switches, QM7PresentTakesTheSameWordsEverywhere) {
  struct Case {
    const char* word;
    PresentForce expected;
  } cases[] = {
      {"cpu", PresentForce::kCpu}, {"CPU", PresentForce::kCpu},   {"gpu", PresentForce::kGpu},
      {"Gpu", PresentForce::kGpu}, {"gdi", PresentForce::kCpu},   {"GDI", PresentForce::kCpu},
      {"", PresentForce::kNone},   {"opengl", PresentForce::kNone}, {"cpu ", PresentForce::kNone},
      {"cp", PresentForce::kNone}, {nullptr, PresentForce::kNone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParsePresentWord(c.word), c.expected) << (c.word ? c.word : "(unset)");

  // Read from the environment through the one reader.
  setenv("QM7_PRESENT", "gdi", 1);
  // ForcedPresentPath maps the environment's "gdi" to kCpu, as ParsePresentWord does. SwitchSays
  // ignores case but needs the whole word, so "gd" fails.
  EXPECT_EQ(ForcedPresentPath(), PresentForce::kCpu);
  EXPECT_TRUE(SwitchSays(Switch::kPresent, "GDI"));
  EXPECT_FALSE(SwitchSays(Switch::kPresent, "gd"));
  // Once the variable is unset, the switch reads as not set at all.
  unsetenv("QM7_PRESENT");
  EXPECT_EQ(ForcedPresentPath(), PresentForce::kNone);
  EXPECT_FALSE(SwitchSet(Switch::kPresent));
}

// For each entry of kSwitches, SwitchName returns its name, and that name starts with QM7_. A set
// but empty variable counts as set and reads as "", while an unset one reads as nullptr.
TEST(Switches, EverySwitchIsNamedOnceAndTheTestHooksOneWay) {
  for (const SwitchInfo& info : kSwitches) {
    SCOPED_TRACE(info.name);
    EXPECT_STREQ(SwitchName(info.id), info.name);
    EXPECT_EQ(std::string(info.name).rfind("QM7_", 0), 0u);
    setenv(info.name, "", 1);
    EXPECT_TRUE(SwitchSet(info.id)) << "set to nothing still counts as set";
    EXPECT_STREQ(SwitchValue(info.id), "");
    unsetenv(info.name);
    EXPECT_EQ(SwitchValue(info.id), nullptr);
  }
  struct Case {
    const char* name;
    const char* page;
  } pages[] = {
      {"QM7_STATS", "stats"},
      {"QM7_TEST_FRAME", "testframe"},
      {"QM7_TEST_AUDIO", "testaudio"},  // the page's own hook, named the same way
      {"QM7_TEST_GL_REFUSE", "testglrefuse"},
  };
  // The page parameter drops QM7_ and the underscores and lowers the case: QM7_TEST_FRAME becomes
  // testframe.
  for (const Case& c : pages) {
    char parameter[32];
    PageParameterName(c.name, parameter, sizeof parameter);
    EXPECT_STREQ(parameter, c.page);
  }
  // Five bytes give four characters and the terminator, so "testframe" is cut to "test".
  char shortOut[5];
  PageParameterName("QM7_TEST_FRAME", shortOut, sizeof shortOut);
  EXPECT_STREQ(shortOut, "test") << "cut to the room given";
}

// Software rasterizers are found by name even with text after it, as in the llvmpipe version
// string. Hardware names, empty and null are not software.
TEST(PresentPolicy, SoftwareRenderersAreKnownByName) {
  struct Case {
    const char* renderer;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa DRI swrast", true},
      {"Software Rasterizer", true},
      {"GDI Generic", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
      {"", false},
      {nullptr, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsSoftwareRenderer(c.renderer), c.software) << (c.renderer ? c.renderer : "(none)");
}

}  // namespace

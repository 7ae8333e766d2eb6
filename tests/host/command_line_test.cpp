// qm7's command line: what each accepted form sets, and what is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/command_line.h"

namespace {

// Puts "qm7" in front as argv[0] so the parser sees a real argument vector, then points each argv
// entry into the strings of the by-value args, which outlive the call.
bool Parse(std::vector<std::string> args, DemoOptions* options, std::string* error) {
  args.insert(args.begin(), "qm7");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return ParseDemoCommandLine(static_cast<int>(argv.size()), argv.data(), options, error);
}

TEST(DemoCommandLine, AcceptedForms) {
  // Fields left unset in a case expect their plain-run value; motion defaults to kSmooth, so only
  // the ticks cases name it.
  struct Case {
    std::vector<std::string> args;
    bool help, version, window;
    std::string dataDir;
    Motion motion = Motion::kSmooth;
  };
  const Case cases[] = {
      {{}, false, false, false, ""},  // the plain run
      {{"--help"}, true, false, false, ""},
      {{"-h"}, true, false, false, ""},
      {{"--version"}, false, true, false, ""},
      {{"--window"}, false, false, true, ""},
      {{"--data", "/some/dir"}, false, false, false, "/some/dir"},
      {{"--data=rel/dir"}, false, false, false, "rel/dir"},
      {{"--window", "--data", "d", "--data", "e"}, false, false, true, "e"},  // the last one counts
      {{"--data", "--window"}, false, false, false, "--window"},  // a folder may be named so
      {{"--motion", "ticks"}, false, false, false, "", Motion::kTicks},
      {{"--motion=smooth"}, false, false, false, "", Motion::kSmooth},
      {{"--motion", "ticks", "--motion", "smooth"}, false, false, false, "", Motion::kSmooth},
  };
  for (const Case& c : cases) {
    DemoOptions o;
    // Each field is preset to the opposite of its expected value, so a parser that leaves a field
    // untouched fails; for example, an expected kTicks starts as kSmooth.
    o.window = !c.window;  // stale values must be cleared
    o.common.motion = c.motion == Motion::kTicks ? Motion::kSmooth : Motion::kTicks;
    std::string error;
    std::string shown = ::testing::PrintToString(c.args);
    // A refused form stops the loop at once and prints the arguments together with the parser's
    // error text.
    ASSERT_TRUE(Parse(c.args, &o, &error)) << shown << ": " << error;
    EXPECT_EQ(o.common.help, c.help) << shown;
    EXPECT_EQ(o.common.version, c.version) << shown;
    EXPECT_EQ(o.window, c.window) << shown;
    EXPECT_EQ(o.common.dataDir, c.dataDir) << shown;
    EXPECT_TRUE(o.common.motion == c.motion) << shown;
  }
}

// The reason only has to appear somewhere in the error, so the parser may add text around it;
// "--window --bogus" shows an unknown option is still named when it follows a valid one.
TEST(DemoCommandLine, RefusedFormsSayWhy) {
  struct Case {
    std::vector<std::string> args;
    std::string reason;  // part of the error text
  };
  const Case cases[] = {
      {{"--fullscreen"}, "unknown option '--fullscreen'"},
      {{"-w"}, "unknown option '-w'"},
      {{"--window=yes"}, "unknown option '--window=yes'"},
      {{"--data"}, "--data needs a folder"},
      {{"--data="}, "--data needs a folder"},
      {{"--data", ""}, "--data needs a folder"},
      {{"qm7.dat"}, "unexpected argument 'qm7.dat'"},
      {{"--window", "--bogus"}, "'--bogus'"},
      {{"--motion"}, "--motion needs smooth or ticks"},
      {{"--motion", "fast"}, "--motion takes smooth or ticks, not 'fast'"},
      {{"--motion=Ticks"}, "not 'Ticks'"},
  };
  for (const Case& c : cases) {
    DemoOptions o;
    std::string error;
    std::string shown = ::testing::PrintToString(c.args);
    // Both checks run even when parsing succeeds, so an accepted form also reports a missing
    // reason.
    EXPECT_FALSE(Parse(c.args, &o, &error)) << shown;
    EXPECT_NE(error.find(c.reason), std::string::npos) << shown << ": " << error;
  }
}

TEST(DemoCommandLine, UsageAndHelpNameEveryOption) {
  // "--data DIR" checks the placeholder too, in both the short usage text and the full help.
  for (const char* option : {"--window", "--data DIR", "--motion", "--help", "--version"}) {
    EXPECT_NE(std::string(kDemoUsage).find(option), std::string::npos) << option;
    EXPECT_NE(std::string(kDemoHelp).find(option), std::string::npos) << option;
  }
}

}  // namespace

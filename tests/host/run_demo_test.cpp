// RunDemo on the virtual platform: start-up order, Escape, the normal end,
// a pause while inactive, and every start-up failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/data_buffers.h"
#include "host/frame_clock.h"
#include "host/host.h"
#include "host/message_loop.h"
#include "host/scene_state.h"
#include "host/startup.h"
#include "host/timeline.h"
#include "kit/frame.h"
#include "pack/pack_archive.h"
#include "platform/virtual/virtual_display.h"
#include "platform/virtual/virtual_platform.h"
#include "platform/web/startup_rehearsal.h"
#include "tests/host/demo_fixture.h"

namespace {

// An empty range counts as all zero.
bool AllZero(const uint8_t* p, std::size_t n) {
  return std::all_of(p, p + n, [](uint8_t b) { return b == 0; });
}

// Returns false when there is no front buffer, so "black" needs a real buffer. Each row steps by
// pitch and checks only width * 4 bytes, so row padding is ignored.
bool FrontBufferBlack() {
  VirtualFrame f = VirtualFrontBuffer();
  if (!f.pixels) return false;
  for (int y = 0; y < f.height; ++y)
    if (!AllZero(f.pixels + static_cast<std::size_t>(y) * f.pitch, static_cast<std::size_t>(f.width) * 4))
      return false;
  return true;
}

// What each frame reported through FrameObserver, with the clock and flips.
struct FrameRecord {
  FrameProbe probe;
  // VirtualClockNow() at the moment the frame was reported.
  int64_t clock;
  // FrameClock.carry as the previous frame left it; the first frame sees the fixture's carry,
  // which starts at 0.0.
  double carryBefore;
  // Flips made on the virtual display before this frame was reported.
  uint32_t flips;
  // True when every byte of the probe's frame is zero.
  bool black;
};

// The platform and start-up hooks are captureless lambdas, so they reach the running fixture
// through the static Current.
class RunDemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before any hook is installed, because a hook may fire as soon as it is in place.
    Current = this;
    VirtualDisplayReset();
    driver.Install();
    VirtualSetCallLog([](const char* call, void*) { Current->Note(call); }, nullptr);
    StartupObserver = [](const char* step) { Current->Note(step); };
    // Each record takes the carry stored by the previous call, and only then stores the new one,
    // which makes carryBefore what the frame started from.
    FrameObserver = [](const FrameProbe& probe) {
      Current->frames.push_back({probe, VirtualClockNow(), Current->carry, VirtualDisplay.flipCount,
                                 AllZero(probe.frame, kFrameBytes)});
      Current->carry = FrameClock.carry;
    };
  }
  void TearDown() override {
    // The observers are cleared before the pack is closed and the platform reset, so nothing
    // reports into a fixture that is going away.
    FrameObserver = nullptr;
    StartupObserver = nullptr;
    // Tests that end with Escape leave the pack open, so it is closed here before the next test.
    ClosePack();
    VirtualPlatformReset();
    VirtualDisplayReset();
    Current = nullptr;
  }

 public:
  // OpenPack is tagged when the primary surface already exists. A call starting with MusicLoad,
  // matched by rfind(..., 0) as a prefix test, is tagged with the flip count and whether the front
  // buffer is black, so the expected log can pin down that order.
  void Note(const char* call) {
    std::string entry = call;
    if (entry == "OpenPack" && VirtualDisplay.chain.primaryCreated) entry += " (surfaces made)";
    if (entry.rfind("MusicLoad", 0) == 0)
      entry += " (" + std::to_string(VirtualDisplay.flipCount) + " flips" +
               (FrontBufferBlack() ? ", black)" : ")");
    log.push_back(entry);
  }
  bool Logged(const std::string& call) const {
    return std::find(log.begin(), log.end(), call) != log.end();
  }

  static RunDemoTest* Current;
  DemoFolder folder;
  DemoDriver driver;
  std::vector<std::string> log;
  std::vector<FrameRecord> frames;
  double carry = 0.0;
};

RunDemoTest* RunDemoTest::Current;
// A global so the captureless hashing observer can collect one hash per frame.
std::vector<uint64_t> FrameHashes;

TEST_F(RunDemoTest, StartsUpInOrderAndShowsBlackTwiceBeforeTheMusic) {
  driver.onPass = [](DemoDriver& d) {
    // Escape comes early, once start-up is done, so the log ends with the Escape path.
    if (d.passes == 20) VirtualPostMessage(WM_KEYDOWN, VK_ESCAPE);
  };
  ASSERT_EQ(RunDemo(), 0);

  // MusicLoad is expected after two black flips, and DestroyWindow at the end because Escape
  // closes the window.
  const std::vector<std::string> expected = {
      "MusicInit", "OpenDemoWindow", "OpenPack (surfaces made)",
      "LoadFile brisk.bin", "LoadFile opener7.bin", "LoadFile wctk.bin", "LoadFile w.pal",
      "LoadFile scroll.bin", "initKit", "initLensWarp", "initTunnel", "initRippleSwirl",
      "initKaleidoscope", "initFlyingBlobs", "initFrameCube", "initScroller",
      "MusicLoad qm7.it (2 flips, black)", "MusicStart", "MusicPlay", "DestroyWindow"};
  EXPECT_EQ(log, expected);

  // The fixed buffers hold the first bytes of their files; scroll.bin stays
  // where the loader put it, whole.
  for (std::size_t i = 0; i < kBriskLogoBytes; ++i) ASSERT_EQ(BriskLogo[i], (i * 7 + 1) % 64);
  for (std::size_t i = 0; i < kPaletteBytes; ++i) ASSERT_EQ(PaletteData[i], (i * 7 + 4) % 64);
  ASSERT_NE(ScrollPicture, nullptr);
  EXPECT_EQ(ScrollPictureBytes, kScrollPictureMinBytes);
  EXPECT_EQ(ScrollPicture[kScrollPictureMinBytes - 1], ((kScrollPictureMinBytes - 1) * 7 + 5) % 64);

  // The first active frame shows the black start frame, then the scene draws.
  ASSERT_FALSE(frames.empty());
  // Three flips: the two black ones before MusicLoad, then the black start frame.
  EXPECT_EQ(frames[0].flips, 3u);
  EXPECT_EQ(frames[0].probe.scene, 0u);
  EXPECT_EQ(VirtualCursor(), CursorShape::kNone);
}

// The browser runs start-up's slow work once before Play so the click runs
// compiled code. That rehearsal must touch no platform step, report no
// start-up step, leave the pack closed, and leave the demo to start and draw
// exactly as it would have without it.
TEST_F(RunDemoTest, RehearsedStartupTakesNothingAndChangesNoFrame) {
  // Index 0 holds the frame hashes without rehearsal, index 1 with it.
  std::vector<uint64_t> hashes[2];
  for (int rehearse = 0; rehearse < 2; ++rehearse) {
    log.clear();
    frames.clear();
    ClosePack();
    VirtualDisplayReset();
    // A fresh driver with its pass counter at zero, so both runs get Escape at the same pass.
    driver = DemoDriver{};
    driver.onPass = [](DemoDriver& d) {
      if (d.passes == 400) VirtualPostMessage(WM_KEYDOWN, VK_ESCAPE);
    };
    driver.Install();
    VirtualSetCallLog([](const char* call, void*) { Current->Note(call); }, nullptr);
    // Replaces the recording observer, so this test compares hashes and leaves frames empty.
    FrameObserver = [](const FrameProbe& probe) {
      uint64_t h = 14695981039346656037ull;  // FNV-1a over the frame
      for (std::size_t i = 0; i < kFrameBytes; ++i) h = (h ^ probe.frame[i]) * 1099511628211ull;
      FrameHashes.push_back(h);
    };
    if (rehearse) {
      RehearseStartup();
      EXPECT_TRUE(log.empty()) << log.front();
      EXPECT_EQ(PackArchive.packOpen, 0);
      EXPECT_EQ(ScrollPicture, nullptr);
    }
    // Cleared after the rehearsal, so any frame the rehearsal drew would not be counted.
    FrameHashes.clear();
    ASSERT_EQ(RunDemo(), 0);
    EXPECT_TRUE(Logged("initScroller") && Logged("MusicPlay"));
    hashes[rehearse] = FrameHashes;
  }
  // Over a hundred frames, so that equal hash lists show more than the first few frames matching.
  ASSERT_GT(hashes[0].size(), 100u);
  EXPECT_EQ(hashes[1], hashes[0]);
}

TEST_F(RunDemoTest, EscapeEndsAtOnceWithoutClosingThePack) {
  int64_t framesAtEscape = -1;
  int64_t passAtEscape = -1;
  driver.onPass = [&](DemoDriver& d) {
    if (d.passes == 300) {
      // LoopFrames is captured in the same pass that posts Escape.
      framesAtEscape = LoopFrames;
      passAtEscape = d.passes;
      VirtualPostMessage(WM_KEYDOWN, VK_ESCAPE);
    }
  };
  EXPECT_EQ(RunDemo(), 0);
  EXPECT_EQ(LoopFrames, framesAtEscape);        // no frame after the key
  // The key's pass ends the loop, and exactly one more pass takes WM_QUIT.
  EXPECT_EQ(driver.passes, passAtEscape + 1);   // the next pass took WM_QUIT
  EXPECT_TRUE(Logged("DestroyWindow"));
  EXPECT_FALSE(VirtualWindowIsOpen());
  // Escape leaves the music loaded and the pack open, unlike the normal end.
  EXPECT_FALSE(Logged("MusicFree"));
  EXPECT_EQ(PackArchive.packOpen, 1);
}

TEST_F(RunDemoTest, ClosingTheWindowEndsLikeEscape) {
  driver.onPass = [](DemoDriver& d) {
    if (d.passes == 30) VirtualPostMessage(WM_CLOSE, 0);
  };
  EXPECT_EQ(RunDemo(), 0);
  // As with Escape, the pass after WM_CLOSE is the last one.
  EXPECT_EQ(driver.passes, 31);
  EXPECT_FALSE(Logged("MusicFree"));
}

TEST_F(RunDemoTest, PlaysTheWholeTimelineAndEndsOnABlackFrame) {
  driver.passCounts = 80000;  // 8 ms: shorter than a row, so no position is missed
  EXPECT_EQ(RunDemo(), 0);
  // If the passes reached maxPasses, the driver's own Escape ended the run, not the quit entry of
  // the timeline.
  EXPECT_LT(driver.passes, driver.maxPasses) << "ended by the driver's Escape, not the timeline";

  // Scenes follow one another up to the quit entry.
  ASSERT_FALSE(frames.empty());
  uint32_t scene = 0;
  // Scenes never go back and never skip one: each frame shows the current scene or the next.
  for (const FrameRecord& f : frames) {
    ASSERT_TRUE(f.probe.scene == scene || f.probe.scene == scene + 1)
        << "jump from scene " << scene << " to " << f.probe.scene;
    scene = f.probe.scene;
  }
  EXPECT_EQ(scene, kQuitSceneIndex);
  EXPECT_EQ(frames.back().probe.polledPosition, (MusicPosition{52, 63}));
  EXPECT_EQ(LastEvent, static_cast<uint32_t>(kEventCount - 1));  // every event fired

  // Pictures were drawn along the way, and the last one shown is black.
  EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](const FrameRecord& f) { return !f.black; }));
  EXPECT_TRUE(FrontBufferBlack());
  EXPECT_EQ(QuitRequested, 1);
  EXPECT_TRUE(Logged("MusicFree"));
  EXPECT_EQ(PackArchive.packOpen, 0);
  // The normal end frees the music and closes the pack, and does not destroy the window.
  EXPECT_FALSE(Logged("DestroyWindow"));
}

// The browser's way: start-up, then a callback per display frame running
// passes until one frame ran or the pass waited, then the end. The same
// frames, scenes and end as RunDemo's own loop, with a pause on the way.
TEST_F(RunDemoTest, PassesDrivenOneCallbackAtATimeMatchRunDemo) {
  driver.passCounts = 80000;
  // Deactivated at pass 400 and active again at 600, in both runs.
  auto pauseOnce = [](DemoDriver& d) {
    if (d.passes == 400) VirtualPostMessage(WM_ACTIVATEAPP, 0);
    if (d.passes == 600) VirtualPostMessage(WM_ACTIVATEAPP, 1);
  };
  driver.onPass = pauseOnce;
  ASSERT_EQ(RunDemo(), 0);
  std::vector<FrameRecord> looped = frames;
  int64_t loopedPasses = driver.passes;

  // Everything the first run changed is reset, including carry, which feeds the first record's
  // carryBefore.
  ClosePack();
  VirtualDisplayReset();
  frames.clear();
  carry = 0.0;
  driver = DemoDriver{};
  driver.passCounts = 80000;
  driver.onPass = pauseOnce;
  driver.Install();
  ASSERT_EQ(StartDemo(), 0);
  int endCode = 0;
  int64_t callbacks = 0, framesPerCallbackMax = 0;
  for (bool ended = false; !ended;) {
    ++callbacks;
    int64_t framesNow = 0;
    // Passes that only handled a message keep the callback going; a frame, a wait or the end
    // returns it.
    for (;;) {
      PassResult pass = RunOnePass(&endCode);
      if (pass == PassResult::kFrame) ++framesNow;
      if (pass == PassResult::kEnded) ended = true;
      if (pass != PassResult::kMessage) break;
    }
    framesPerCallbackMax = std::max(framesPerCallbackMax, framesNow);
  }
  EXPECT_EQ(FinishDemo(endCode), 0);
  EXPECT_EQ(driver.passes, loopedPasses);
  // No callback ever ran more than one frame.
  EXPECT_EQ(framesPerCallbackMax, 1);
  EXPECT_GT(callbacks, static_cast<int64_t>(frames.size()));  // the pause's waits too
  ASSERT_EQ(frames.size(), looped.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    ASSERT_EQ(frames[i].probe.polledPosition, looped[i].probe.polledPosition) << i;
    ASSERT_EQ(frames[i].probe.scene, looped[i].probe.scene) << i;
    ASSERT_EQ(frames[i].probe.pendingTicks, looped[i].probe.pendingTicks) << i;
    // The clock must match too, so the callbacks leave the timing of every frame the same.
    ASSERT_EQ(frames[i].clock, looped[i].clock) << i;
  }
  EXPECT_EQ(QuitRequested, 1);
  EXPECT_TRUE(Logged("MusicFree"));
}

TEST_F(RunDemoTest, PauseWhileInactiveArrivesAsOneBatchOfTicks) {
  uint32_t flipsAtPause = 0;
  bool flippedWhilePaused = false;
  CursorShape cursorWhilePaused = CursorShape::kNone;
  std::size_t framesBeforePause = 0;
  int waits = 0;
  bool escaped = false;
  driver.onPass = [&](DemoDriver& d) {
    // The state at deactivation is recorded in the same pass that posts the message.
    if (d.passes == 100) {
      VirtualPostMessage(WM_ACTIVATEAPP, 0);
      flipsAtPause = VirtualDisplay.flipCount;
      framesBeforePause = frames.size();
    }
    if (d.kind == VirtualPass::kWait && ++waits == 200) {  // one second away
      cursorWhilePaused = VirtualCursor();
      VirtualPostMessage(WM_ACTIVATEAPP, 1);
    }
    // Any flip after the first wait and before the 200th counts as drawing during the pause.
    if (waits > 0 && waits < 200 && VirtualDisplay.flipCount != flipsAtPause) flippedWhilePaused = true;
    // Escape comes five frames after the pause, once at most.
    if (framesBeforePause > 0 && frames.size() == framesBeforePause + 5 && !escaped) {
      VirtualPostMessage(WM_KEYDOWN, VK_ESCAPE);
      escaped = true;
    }
  };
  EXPECT_EQ(RunDemo(), 0);

  EXPECT_FALSE(flippedWhilePaused);
  EXPECT_EQ(cursorWhilePaused, CursorShape::kArrow);
  EXPECT_EQ(VirtualCursor(), CursorShape::kNone);
  ASSERT_GT(frames.size(), framesBeforePause + 1);
  // before is the last frame before the pause and after is the first one back; pass 100 leaves at
  // least one frame before it.
  const FrameRecord& before = frames[framesBeforePause - 1];
  const FrameRecord& after = frames[framesBeforePause];
  // Every tick of the pause in the first frame back, none lost or repeated.
  double ticks = static_cast<double>(after.clock - before.clock) / 142857.0 + after.carryBefore;
  EXPECT_EQ(after.probe.pendingTicks, static_cast<int32_t>(std::floor(ticks)));
  EXPECT_GE(after.probe.pendingTicks, 70);
  // The music went on meanwhile: about a hundred rows further.
  uint32_t rowsBefore = before.probe.polledPosition.order * 64u + before.probe.polledPosition.row;
  uint32_t rowsAfter = after.probe.polledPosition.order * 64u + after.probe.polledPosition.row;
  // About a hundred rows went by while paused, so the music kept playing through the pause.
  EXPECT_GT(rowsAfter, rowsBefore + 95);
}

// ---- start-up failures: a message, the music released, status 1

struct FailureCase {
  const char* name;
  // Breaks one step of the platform or the data before RunDemo starts.
  void (*arrange)(DemoFolder& folder);
  const char* message;         // the host's line on standard error
  // When null, the message box must show the same text as the standard error line.
  const char* box = nullptr;   // the one message box, when not the same text
};

// Each case breaks a different start-up step, from the music device through the display to each
// data file and the module.
const FailureCase kFailures[] = {
    {"music device", [](DemoFolder&) { VirtualMusicFailInit(true); }, "Can't initialize device"},
    {"no counter", [](DemoFolder&) { VirtualClockFailFrequency(true); },
     "Can't read the performance counter"},
    {"no display", [](DemoFolder&) { VirtualWindowFailOpen(true); }, "Can't open a window on the display"},
    {"display device", [](DemoFolder&) { VirtualDisplay.results[kVirtualCreate] = DDERR_GENERIC; },
     "Can't use the display", "There is an undefined error condition. "},
    {"display device unknown code",
     [](DemoFolder&) { VirtualDisplay.results[kVirtualCreate] = 0x88760001; }, "Can't use the display"},
    {"no 32-bit mode",
     [](DemoFolder&) { VirtualDisplay.modes = {{320, 240, 16, 0xF800, 0x07E0, 0x001F}}; },
     "The display offers no 320x240 mode with 32 bits per pixel"},
    {"mode refused", [](DemoFolder&) { VirtualDisplay.results[kVirtualSetDisplayMode] = DDERR_INVALIDMODE; },
     "Can't set the 320x240 display mode", "DirectDraw does not support the requested mode. "},
    {"logo missing", [](DemoFolder& f) { f.WritePack("brisk.bin", 0, true); },
     "Can't load the data file brisk.bin"},
    {"scroll missing", [](DemoFolder& f) { f.WritePack("scroll.bin", 0, true); },
     "Can't load the data file scroll.bin"},
    {"palette short", [](DemoFolder& f) { f.WritePack("w.pal", 767); },
     "The data file w.pal is too short: 767 bytes of 768"},
    {"texture empty", [](DemoFolder& f) { f.WritePack("wctk.bin", 0); },
     "The data file wctk.bin is too short: 0 bytes of 4096"},
    {"scroll short", [](DemoFolder& f) { f.WritePack("scroll.bin", 553919); },
     "The data file scroll.bin is too short: 553919 bytes of 553920"},
    {"module missing", [](DemoFolder& f) { std::filesystem::remove(f.path() / "qm7.it"); },
     "Can't play the file"},
    {"not a module", [](DemoFolder& f) { WriteFile(f.path() / "qm7.it", {'n', 'o', 't', ' ', 'i', 't'}); },
     "Can't play the file"},
    {"module cut short",
     [](DemoFolder& f) {
       std::vector<uint8_t> module = MakeTinyModule(53, 1, 255);
       // Dropping the last byte of a valid tiny module gives a file cut short.
       module.pop_back();
       WriteFile(f.path() / "qm7.it", module);
     },
     "Can't play the file"},
};

// Reuses RunDemoTest's hooks, so the log and frames are recorded for each failure too.
class StartupFailureTest : public RunDemoTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StartupFailureTest, IsShownReleasesTheMusicAndEndsWithStatusOne) {
  const FailureCase& c = GetParam();
  driver.onPass = [](DemoDriver& d) {
    // Escape at pass 5 ends the run if start-up does not fail.
    if (d.passes == 5) VirtualPostMessage(WM_KEYDOWN, VK_ESCAPE);
  };
  c.arrange(folder);
  testing::internal::CaptureStderr();
  int status = RunDemo();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  ASSERT_EQ(VirtualPopups.size(), 1u) << "one message box per failure";
  EXPECT_EQ(VirtualPopups[0], c.box != nullptr ? c.box : c.message);
  const std::string line = std::string("qm7: ") + c.message + "\n";
  EXPECT_NE(err.find(line), std::string::npos) << err;
  // find and rfind agree only when the line appears exactly once.
  EXPECT_EQ(err.find(line), err.rfind(line)) << "written once: " << err;
  EXPECT_TRUE(Logged("MusicFree"));
  EXPECT_FALSE(Logged("MusicPlay"));
  EXPECT_EQ(PackArchive.packOpen, 0);
  // No frame was drawn, and the pack was closed again.
  EXPECT_TRUE(frames.empty());
}

// The test hook (host/test_frame.h): a good value shows its frame on every
// frame until Escape; a bad one ends start-up with status 1 on standard
// error only.
TEST_F(RunDemoTest, TestFrameIsShownUntilEscapeAndABadOneEndsStartUp) {
  std::vector<uint8_t> picture(kFrameBytes);
  // A pattern that differs from byte to byte, so a shifted or partly drawn frame does not match.
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = uint8_t(i * 31 + i / 1280);
  WriteFile(folder.path() / "frame.raw", picture);
  // One byte short and one byte over; both sizes are refused.
  std::vector<uint8_t> shortFile(picture.begin(), picture.end() - 1);
  WriteFile(folder.path() / "short.raw", shortFile);
  std::vector<uint8_t> longFile(picture);
  longFile.push_back(0);
  WriteFile(folder.path() / "long.raw", longFile);
  std::vector<uint8_t> checker(kFrameBytes);
  for (int y = 0; y < kFrameHeight; ++y)
    for (int x = 0; x < kFrameWidth; ++x)
      for (int c = 0; c < 3; ++c) checker[size_t(y * kFrameRowBytes + x * 4 + c)] = (x + y) % 2 ? 0 : 255;
  struct Case {
    const char* value;
    const std::vector<uint8_t>* shown;  // null: start-up fails
  } cases[] = {{"checker", &checker}, {"frame.raw", &picture}, {"missing.raw", nullptr},
               {"short.raw", nullptr}, {"long.raw", nullptr}, {"Checker", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    VirtualDisplayReset();
    driver = DemoDriver{};
    driver.Install();
    VirtualPopups.clear();
    log.clear();
    int64_t shownFrames = 0;
    driver.onPass = [&](DemoDriver& d) {
      VirtualFrame f = VirtualFrontBuffer();
      // Only passes 11 to 200 are counted, once start-up has had time to show the frame.
      if (c.shown && f.pixels && d.passes > 10 && d.passes <= 200 &&
          std::equal(c.shown->begin(), c.shown->end(), f.pixels))
        ++shownFrames;
      if (d.passes == 200) VirtualPostMessage(WM_KEYDOWN, VK_ESCAPE);
    };
    // The third argument 1 overwrites any value left by the previous case.
    setenv("QM7_TEST_FRAME", c.value, 1);
    testing::internal::CaptureStderr();
    int status = RunDemo();
    std::string err = testing::internal::GetCapturedStderr();
    unsetenv("QM7_TEST_FRAME");
    if (c.shown) {
      EXPECT_EQ(status, 0);
      // 190 passes, each showing the test frame and nothing else.
      EXPECT_EQ(shownFrames, 200 - 10);  // every pass after the first few, nothing else drawn
      EXPECT_TRUE(frames.empty()) << "the timeline ran";
    } else {
      EXPECT_EQ(status, 1);
      EXPECT_NE(err.find(std::string("qm7: QM7_TEST_FRAME: ")), std::string::npos) << err;
      // Failures of this hook go to standard error only, with no message box.
      EXPECT_TRUE(VirtualPopups.empty());
      EXPECT_FALSE(Logged("MusicPlay"));
    }
    // A run that ended with Escape left the pack open, so it is closed before the next case.
    ClosePack();
  }
}

INSTANTIATE_TEST_SUITE_P(Startup, StartupFailureTest, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                           // Test parameter names may hold only letters, digits and underscores;
                           // "no 32-bit mode" becomes "no_32_bit_mode".
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

}  // namespace

// main_web.cpp — the qm7 program in a web page.
//
// The page calls main when the viewer presses Play (platform/web/qm7-page.js),
// so the sound may start. Start-up runs at once, while the sound output's
// clock comes up; the browser then calls RunPasses once per display frame,
// which runs passes of the host's main loop until one frame was drawn or the
// demo waits (inactive), so a message never costs a frame. At the end the page is told the exit status. Each
// start-up step is told to the page as it is taken (qm7Stats.startup).
//
// The program's entry point in the browser, as host/main.cpp is elsewhere:
// it sits on top of the host and the web twin. The page's URL parameters
// for the QM7_* switches (platform/shared/switches.h) become the environment
// before start-up, so ?testframe=checker is QM7_TEST_FRAME=checker here.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

#include "host/frame_clock.h"
#include "host/host.h"
#include "host/message_loop.h"
#include "host/startup.h"
#include "pack/pack_archive.h"
#include "platform/frame_shape.h"
#include "platform/shared/picture_scale.h"
#include "platform/shared/switches.h"
#include "platform/web/startup_rehearsal.h"
#include "platform/web/web_platform.h"
#include "platform/window.h"

namespace {

// Messages one callback takes at most before it yields to the browser.
constexpr int kMaxPassesPerCallback = 512;

EM_JS(void, TellPageEnded, (int status), {
  if (typeof qm7Page !== 'undefined') qm7Page.ended(status);
});
EM_JS(void, TellPageStep, (const char* step), {
  if (typeof qm7Page !== 'undefined') qm7Page.startupStep(UTF8ToString(step));
});

// The page's URL parameter `name`, copied into `out` (`outBytes` with the
// end); false when the page has none of that name.
EM_JS(int, PageParameter, (const char* name, char* out, int outBytes), {
  const value = new URLSearchParams(location.search).get(UTF8ToString(name));
  if (value === null) return 0;
  stringToUTF8(value, out, outBytes);
  return 1;
});

// Every switch the page's address gives, into the environment.
void TakePageSwitches() {
  for (const SwitchInfo& info : kSwitches) {
    char parameter[64], value[256];
    PageParameterName(info.name, parameter, sizeof parameter);
    if (PageParameter(parameter, value, sizeof value)) setenv(info.name, value, 1);
  }
}

// The page's ?motion=ticks asks for the whole-tick animation (--motion of
// the other programs); anything else plays smooth motion.
Motion PageMotion() {
  char value[16];
  Motion motion = Motion::kSmooth;
  if (PageParameter("motion", value, sizeof value) && !ParseMotion(value, &motion)) motion = Motion::kSmooth;
  return motion;
}

void RunPasses() {
  for (int i = 0; i < kMaxPassesPerCallback; ++i) {
    int endCode = 0;
    PassResult pass = RunOnePass(&endCode);
    if (pass == PassResult::kMessage) continue;
    if (pass == PassResult::kEnded) {
      emscripten_cancel_main_loop();
      int status = FinishDemo(endCode);
      EndPlatform();
      TellPageEnded(status);
    }
    return;
  }
}

}  // namespace

// The page, when the output taken at start-up has not started its clock
// within its limit: the music could not start after all, so the program ends
// as its first start-up step would have, with "Can't initialize device".
extern "C" EMSCRIPTEN_KEEPALIVE void qm7_web_no_sound() {
  emscripten_cancel_main_loop();
  ClosePack();
  StartupFailed("Can't initialize device");
  EndPlatform();
  TellPageEnded(1);
}

extern "C" EMSCRIPTEN_KEEPALIVE void qm7_web_prepare(int rate) {
  RehearseStartup();
  if (rate > 0) PreloadMusic(rate);
  std::fflush(stdout);  // the pack's dots, while the page still drops them
}

// The page, on every resize: where the picture goes in a viewport of
// cssW x cssH CSS pixels (FitPicture) and the whole multiple its canvas is
// drawn at for `devicePixelRatio` (WholeMultiple), as {x, y, w, h, factor};
// valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const int32_t* qm7_web_layout(int cssW, int cssH, double devicePixelRatio) {
  static int32_t layout[5];
  const PictureRect place = FitPicture(cssW, cssH, kFrameWidth, kFrameHeight);
  layout[0] = place.x;
  layout[1] = place.y;
  layout[2] = place.w;
  layout[3] = place.h;
  // The device pixels the rectangle covers, whole ones only (truncated).
  layout[4] = WholeMultiple(static_cast<int>(place.w * devicePixelRatio),
                            static_cast<int>(place.h * devicePixelRatio), kFrameWidth, kFrameHeight);
  return layout;
}

int main() {
  StartupObserver = [](const char* step) { TellPageStep(step); };
  TakePageSwitches();
  DrawMotion = PageMotion();
  if (StartDemo() != 0) {
    EndPlatform();
    TellPageEnded(1);
    return 1;
  }
  // 0 fps: the browser's own display rate. No simulated infinite loop:
  // main returns and the callbacks go on.
  emscripten_set_main_loop(RunPasses, 0, 0);
  return 0;
}

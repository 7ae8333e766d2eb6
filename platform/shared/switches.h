// switches.h — the QM7_* switches of the environment, read in one place.
//
//   if (SwitchSet(Switch::kStats)) ...                 // QM7_STATS, any value
//   if (SwitchSays(Switch::kAudio, "waveout")) ...     // QM7_AUDIO=waveout (any case)
//   const char* frame = SwitchValue(Switch::kTestFrame);  // nullptr when unset
//
// kSwitches is the one list of them; docs/host.md ("Switches") shows it as a
// table. Test hooks are named QM7_TEST_*. The page takes each switch as a
// URL parameter named by PageParameterName: the name without "QM7_", in
// lower case, without underscores (QM7_STATS is ?stats, QM7_TEST_FRAME is
// ?testframe); its entry point copies them into the environment before
// start-up (platform/web/main_web.cpp), so the program reads them here too.
#pragma once
#include <cstddef>

enum class Switch {
  kStats,         // QM7_STATS: the figures at exit on standard error
  kPresent,       // QM7_PRESENT: cpu or gpu (platform/shared/present_policy.h)
  kAudio,         // QM7_AUDIO: waveout skips WASAPI (win32/)
  kTestFrame,     // QM7_TEST_FRAME: a still frame instead of the demo (host/test_frame.h)
  kTestGlRefuse,  // QM7_TEST_GL_REFUSE: the stand-in's OpenGL refuses a step (win32/)
};

struct SwitchInfo {
  Switch id;
  const char* name;    // "QM7_STATS"
  const char* values;  // what it takes, for the docs and messages
};
inline constexpr SwitchInfo kSwitches[] = {
    {Switch::kStats, "QM7_STATS", "any value"},
    {Switch::kPresent, "QM7_PRESENT", "cpu | gpu (gdi: cpu)"},
    {Switch::kAudio, "QM7_AUDIO", "waveout"},
    {Switch::kTestFrame, "QM7_TEST_FRAME", "checker | FILE"},
    {Switch::kTestGlRefuse, "QM7_TEST_GL_REFUSE", "context | present"},
};

// Anyone, any time: the switch's name ("QM7_STATS").
const char* SwitchName(Switch s);
// Anyone, any time: the value set in the environment; nullptr when unset.
const char* SwitchValue(Switch s);
// True when set, to any value (an empty one too).
bool SwitchSet(Switch s);
// True when set to `word`, ignoring case.
bool SwitchSays(Switch s, const char* word);
// The switches' readers: `a` and `b` are the same word, ignoring ASCII case.
bool SameWord(const char* a, const char* b);
// The web entry point and tests: the page's URL parameter for `name`
// ("QM7_TEST_FRAME" -> "testframe") into `out` (`outBytes` with the end).
void PageParameterName(const char* name, char* out, std::size_t outBytes);

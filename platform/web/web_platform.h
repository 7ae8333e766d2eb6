// web_platform.h — what the browser platform's files share among themselves
// and export to the page's script (platform/web/qm7-page.js).
//
// The page calls the exported qm7_web_* functions; the C++ side calls the
// page through EM_JS stubs that reach the global `qm7Page` object.
#pragma once
#include <cstdint>

extern "C" {
// Page, on browser events: queues a window message (WM_ACTIVATEAPP with
// 0/1, WM_KEYDOWN with the key code) for the demo window.
void qm7_web_post_message(uint32_t message, uint32_t wParam);
// Page, when the audio output asks for more: renders `frames` stereo frames
// of the module (silence when none plays) and returns their interleaved
// 16-bit samples; valid until the next call.
const int16_t* qm7_web_render_audio(int frames);
// Page, once the files are in place and before it offers Play: runs the
// program's slow start-up work once and drops it (RehearseStartup), so the
// browser has compiled that code before the click instead of running it for
// the first time inside it, and loads the module for an output at `rate`
// (0: none) ahead of MusicLoad (platform/web/main_web.cpp).
void qm7_web_prepare(int rate);
// Page, on every resize: the picture's place and its canvas's whole
// multiple, from FitPicture and WholeMultiple (platform/web/main_web.cpp).
const int32_t* qm7_web_layout(int cssW, int cssH, double devicePixelRatio);
// Page (its counters for tests): what is heard now, as the timeline reads
// it, in MusicPosition's one word (order | row << 16).
uint32_t qm7_web_music_position();
// Page, when the sound output taken at start-up never started its clock:
// ends the running program with "Can't initialize device" (platform/web/main_web.cpp).
void qm7_web_no_sound();
}

// Music, on MusicFree: stops the page's audio output.
void StopWebAudio();
// qm7_web_prepare: loads qm7.it for an output running at `rate` and keeps
// it for MusicLoad, which takes it instead of loading the file again
// (a failed load keeps nothing: MusicLoad then loads and reports it).
void PreloadMusic(int rate);

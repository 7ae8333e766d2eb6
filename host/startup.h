// startup.h — the demo's run from start to end (host/startup.cpp): start-up
// in its fixed order, the main loop, shutdown.
//
// Usage (host/main.cpp, and drivers of the virtual platform):
//   int code = RunDemo();   // plays the whole timeline, or until Escape
//   EndPlatform();          // platform/window.h
//   return code;
// RunDemo returns 0 after the normal end and after Escape, 1 when start-up
// fails (the reason is on standard error and in one message box). It starts
// from the host's process-start state each time, and every effect initialiser
// starts its effect afresh, so a test may run the demo again in the same
// process.
#pragma once
#include <cstddef>

int RunDemo();

// RunDemo in three parts, for a platform whose main loop belongs to someone
// else (the browser calls back once per display frame):
//   if (StartDemo() != 0) -> start-up failed (already shown), status 1
//   each callback: RunOnePass (host/message_loop.h) until a frame ran or it waited
//   on PassResult::kEnded: status = FinishDemo(endCode)
// StartDemo returns 0 when the main loop may start, 1 after a failure.
int StartDemo();
// After the last pass: releases what the normal end releases and returns
// RunDemo's status for the loop's end code.
int FinishDemo(int endCode);

// Start-up, once the data files are in their buffers (host/data_buffers.h):
// the kit's shared tables (initKit), then every effect's init in the
// program's order — lens warp, tunnel, ripple swirl, kaleidoscope, flying
// blobs, frame cube, scroller — each step named to StartupObserver. Called by
// StartDemo; tests and tools that drive the scenes without the demo call it
// after filling the buffers.
void InitEffects();

// The steps of start-up that a rehearsal of it takes too (the page's
// RehearseStartup, platform/web/startup_rehearsal.h):
// The host's state back to its program-start values; first thing in
// StartDemo, so a second run starts as the first did.
void ResetHostState();
// Every data file from the open pack (or beside it) into its buffer, each
// checked against the size its reader relies on. False with the reason in
// `reason` when one is missing or short.
bool LoadDataFiles(char* reason, std::size_t reasonBytes);

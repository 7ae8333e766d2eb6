// startup_rehearsal.h — the page's warm-up before Play (platform/web/main_web.cpp).
//
// A browser's WebAssembly engine may interpret code the first time it runs
// and compile it later. RehearseStartup runs the slow part of start-up once
// before the viewer presses Play and drops it, so the real start-up inside
// the click runs on compiled code.
#pragma once

// qm7_web_prepare (and tests, with the virtual platform): opens the pack,
// loads the data files and runs the kit's and the effects' inits once, then
// lets go of all of it. Does nothing past a missing or damaged file: the
// real start-up reports it. Nothing else of start-up is taken (no music,
// window or display), and nothing is told to StartupObserver.
void RehearseStartup();

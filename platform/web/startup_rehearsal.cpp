// startup_rehearsal.cpp — RehearseStartup (startup_rehearsal.h): the start-up
// steps of host/startup.h, taken once and undone.
#include "platform/web/startup_rehearsal.h"

#include "host/host.h"
#include "host/startup.h"
#include "pack/pack_archive.h"

void RehearseStartup() {
  void (*observer)(const char*) = StartupObserver;
  StartupObserver = nullptr;
  ResetHostState();
  OpenPack("qm7.dat");
  char reason[160];
  if (LoadDataFiles(reason, sizeof reason)) InitEffects();
  ClosePack();
  ResetHostState();
  StartupObserver = observer;
}

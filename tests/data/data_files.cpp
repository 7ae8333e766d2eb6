// data_files.cpp — file and process helpers for the data tests.
#include "tests/data/data_files.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

namespace {

// Every folder made, removed when the test program exits.
std::vector<std::unique_ptr<ScratchFolder>> AllTempDirs;

}  // namespace

std::string MakeTempDir() {
  AllTempDirs.push_back(std::make_unique<ScratchFolder>());
  return AllTempDirs.back()->path().string();
}

bool GenerateInto(const std::string& dir) {
  if (dir.empty()) return false;
  // A generator that hangs fails the test instead of holding it up.
  const double limit = 120 * kTimeScale;
  ScratchFolder scratch;
  for (const std::vector<std::string>& argv :
       {std::vector<std::string>{QM7_ASSETS_EXE, dir}, {QM7_COMPOSE_EXE, dir + "/qm7.it"}}) {
    ProgramResult r = RunProgram(argv, scratch.path(), limit);
    if (!r.exited || r.status != 0) {
      std::fprintf(stderr, "%s: %s\n", argv[0].c_str(), r.Describe().c_str());
      return false;
    }
  }
  return true;
}

const std::string& GeneratedData() {
  static const std::string dir = [] {
    std::string d = MakeTempDir();
    return GenerateInto(d) ? d : std::string();
  }();
  return dir;
}

// frame_outputs.cpp — trace lines, raw frame dumps and PNGs, one pass at a time.
#include "tools/capture/frame_outputs.h"

#include <cinttypes>
#include <filesystem>
#include <system_error>

#include "kit/frame.h"
#include "tools/capture/stop_request.h"
#include "tools/common/png_writer.h"

namespace {

void Fail(FrameOutputs* out, const std::string& message) {
  // The flag is sticky: WriteFramePass returns at once on every later pass, so only the first
  // failure is reported.
  out->failed = true;
  ReportFailure(message);
}

bool MakeFolder(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (!error && std::filesystem::is_directory(path, error)) return true;
  // A path that exists but is not a folder gives no error of its own, so one is made up for the
  // message.
  if (!error) error = std::make_error_code(std::errc::not_a_directory);
  ReportFailure("cannot create folder " + path + ": " + error.message());
  return false;
}

std::string PassFile(const std::string& dir, int64_t pass, const char* extension) {
  char name[48];
  // Six zero-padded digits keep names in pass order, e.g. pass 42 with "bgra" gives dir +
  // "/frame-000042.bgra".
  std::snprintf(name, sizeof name, "/frame-%06" PRId64 ".%s", pass, extension);
  return dir + name;
}

void WriteTraceText(FrameOutputs* out, const char* text, int length) {
  // A negative length from snprintf counts as a failed write.
  if (length < 0 || !WriteChecked(&out->trace, text, static_cast<std::size_t>(length)))
    Fail(out, out->trace.error);
}

}  // namespace

uint64_t Fnv1a64(const uint8_t* bytes, std::size_t size) {
  // FNV-1a, 64-bit; empty input returns the starting value unchanged.
  uint64_t hash = 0xCBF29CE484222325ull;
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 0x100000001B3ull;
  }
  return hash;
}

bool OpenFrameOutputs(FrameOutputs* out, const CaptureOptions& o) {
  *out = FrameOutputs{};
  out->dumpPasses = o.dumpPasses;
  out->dumpDir = o.dumpDir;
  out->pngDir = o.pngDir;
  // pngEvery is left at 0 without a PNG folder, which turns the PNG branch of WriteFramePass off.
  out->pngEvery = o.pngDir.empty() ? 0 : o.pngEvery;
  // Folders are made before the trace is opened, so a folder failure leaves no trace file open.
  if (!out->dumpDir.empty() && !MakeFolder(out->dumpDir)) return false;
  if (!out->pngDir.empty() && !MakeFolder(out->pngDir)) return false;
  if (!o.tracePath.empty()) {
    out->tracing = true;
    if (!OpenChecked(&out->trace, o.tracePath)) {
      ReportFailure(out->trace.error);
      return false;
    }
    // Its columns match the line WriteFramePass writes for each pass.
    static const char kHeader[] = "pass\torder\trow\tscene\tevent\tticks\thash\n";
    WriteTraceText(out, kHeader, sizeof kHeader - 1);
    if (out->failed) {
      // A trace whose header could not be written is thrown away rather than left half made.
      DiscardChecked(&out->trace);
      return false;
    }
  }
  return true;
}

void WriteFramePass(FrameOutputs* out, int64_t pass, const FrameProbe& probe,
                    const uint8_t* presented, int pitch) {
  if (out->failed) return;
  if (out->tracing) {
    char line[128];
    // The hash is of probe.frame, the frame just rendered, not of the picture presented.
    int length = std::snprintf(line, sizeof line, "%" PRId64 "\t%u\t%u\t%u\t%d\t%d\t%016" PRIx64 "\n",
                               pass, unsigned{probe.polledPosition.order},
                               unsigned{probe.polledPosition.row},
                               static_cast<unsigned>(probe.scene), probe.eventFired,
                               probe.pendingTicks, Fnv1a64(probe.frame, kFrameBytes));
    WriteTraceText(out, line, length);
    if (out->failed) return;
  }
  std::string why;
  // Dumps only the listed passes, as raw BGRA bytes of the rendered frame.
  if (!out->dumpDir.empty() && PassListed(out->dumpPasses, pass) &&
      !WriteFileChecked(PassFile(out->dumpDir, pass, "bgra"), probe.frame, kFrameBytes, &why))
    return Fail(out, why);
  // PNGs come from the presented picture, every pngEvery-th pass (10 gives passes 0, 10, 20), and
  // are skipped when nothing has been presented yet.
  if (out->pngEvery && presented && pass % out->pngEvery == 0 &&
      !WriteBgraPng(PassFile(out->pngDir, pass, "png").c_str(), presented, kFrameWidth, kFrameHeight,
                    pitch, &why))
    return Fail(out, why);
}

bool FinishFrameOutputs(FrameOutputs* out) {
  // The trace is finished only when nothing failed; a finish failure also sets failed, so the
  // result covers the whole run.
  if (out->tracing && !out->failed && !FinishChecked(&out->trace)) Fail(out, out->trace.error);
  return !out->failed;
}

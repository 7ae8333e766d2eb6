// program_run.cpp — child processes with a time limit.
#include "tests/support/program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

// Runs args[0] with stdin on /dev/null and stdout and stderr in files under scratch. It polls
// until the child exits or the limit passes, may send one signal chosen by options.signalWhen, and
// returns the outcome with both outputs read back.
ProgramResult RunProgram(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                         double timeLimitSeconds, const RunOptions& options) {
  // Everything the child needs is made before the fork: after it, the child
  // only makes system calls.
  std::vector<std::string> copy = args, envCopy = options.env;
  std::vector<char*> argv, envp;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : envCopy) envp.push_back(e.data());
  envp.push_back(nullptr);
  const char* path = std::getenv("PATH");
  // With PATH unset, the prefix is joined to an empty tail.
  const std::string prefixedPath = options.pathPrefix + ":" + (path ? path : "");
  const std::string outPath = (scratch / "program.out").string();
  const std::string errPath = (scratch / "program.err").string();

  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // 127 is also the exit code after a failed exec, so any setup failure in the child looks the
    // same.
    if (in < 0 || out < 0 || err < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // RLIMIT_FSIZE caps the size of files the child writes. Ignoring SIGXFSZ makes a write past
    // the cap fail with an error instead of killing the child.
    if (options.fileSizeLimit) {
      rlimit limit{options.fileSizeLimit, options.fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
      signal(SIGXFSZ, SIG_IGN);
    }
    // Changes only the child's environment. execv passes it on, but execve passes envp, which is
    // built from options.env alone.
    if (!options.pathPrefix.empty()) setenv("PATH", prefixedPath.c_str(), 1);
    // Neither execv nor execve searches PATH, so argv[0] must be a path to the program.
    if (options.env.empty())
      execv(argv[0], argv.data());
    else
      execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  ProgramResult result;
  // On a failed fork only err is set; exited stays false.
  if (pid < 0) {
    result.err = "cannot start " + args[0];
    return result;
  }

  // Poll rather than block, so a hung child can be killed at the limit.
  const auto deadline =
      start + std::chrono::milliseconds(static_cast<long long>(timeLimitSeconds * 1000));
  Clock::time_point signalled;
  bool sent = false;
  int status = 0;
  for (;;) {
    // With WNOHANG, waitpid returns 0 while the child still runs.
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    if (Clock::now() >= deadline) {
      // The blocking waitpid after SIGKILL reaps the child and fills status.
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      result.timedOut = true;
      break;
    }
    // signalWhen is asked on every 5 ms round until it returns a nonzero signal number; only that
    // one signal is ever sent.
    if (!sent && options.signalWhen) {
      if (const int signal = options.signalWhen(); signal != 0) {
        kill(pid, signal);
        signalled = Clock::now();
        sent = true;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const auto end = Clock::now();
  result.seconds = std::chrono::duration<double>(end - start).count();
  if (sent) result.afterSignal = std::chrono::duration<double>(end - signalled).count();
  // A timed-out child skips the exit branch, and its kill status fills signal.
  if (!result.timedOut && WIFEXITED(status)) {
    result.exited = true;
    result.status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  // The files are read only after the child has been reaped, so they hold all it wrote.
  result.out = ReadWholeFile(outPath);
  result.err = ReadWholeFile(errPath);
  return result;
}

// Puts the outcome first (hung, exit code or signal), then stderr cut to its last 2000 bytes with
// "..." in front.
std::string ProgramResult::Describe() const {
  std::ostringstream text;
  if (timedOut)
    text << "hung: killed at the time limit";
  else if (exited)
    text << "exit " << status;
  else
    text << "killed by signal " << signal;
  std::string tail = err.size() > 2000 ? "..." + err.substr(err.size() - 2000) : err;
  text << "\n--- standard error:\n" << tail;
  return text.str();
}

bool ProgramResult::SanitizerReported() const {
  return err.find("Sanitizer") != std::string::npos || err.find("runtime error:") != std::string::npos;
}

// True when name is an executable, non-directory file in some PATH folder. An empty name, a name
// with a slash or an unset PATH gives false. An empty entry means the current directory, so
// "/bin::/usr/bin" checks ./name second.
bool OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path || name.empty() || name.find('/') != std::string::npos) return false;
  std::string folders = path;
  // Using <= lets a trailing colon yield a final empty entry, which is checked as ".".
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string folder = folders.substr(start, end - start);
    std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate)) return true;
    start = end + 1;
  }
  return false;
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Truncates, then writes. Throws if the open or the write left the stream failed.
void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

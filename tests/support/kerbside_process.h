#pragma once
// The real executable, run as players and scripts run it: an argument vector (no shell), the
// two output streams apart, and optionally a file-size limit that stands for a full disk.
// KERBSIDE_BINARY (the program's path) is defined by the test target that includes this.
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace ks::test {

struct KerbsideLimits {
  // RLIMIT_FSIZE in bytes, with SIGXFSZ ignored, so a write past it fails with EFBIG as on a
  // full disk instead of killing the process.
  std::optional<rlim_t> fileSize;
};

struct KerbsideResult {
  int status = -1;  // the exit status, or -1 when a signal ended the process
  int signal = 0;   // the signal that ended it
  std::string out, err;
  std::string both() const { return out + err; }
};

// Starts the program; the child's standard output and error go to the two descriptors.
inline pid_t SpawnKerbside(std::vector<std::string> args, int outFd, int errFd, const KerbsideLimits& limits = {}) {
  args.insert(args.begin(), KERBSIDE_BINARY);
  const pid_t pid = fork();
  if (pid == 0) {
    if (outFd >= 0) dup2(outFd, 1);
    if (errFd >= 0) dup2(errFd, 2);
    if (limits.fileSize) {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{*limits.fileSize, *limits.fileSize};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

inline void ReadStatus(int status, KerbsideResult& r) {
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

// Runs the program to its end.
inline KerbsideResult RunKerbside(const std::vector<std::string>& args, const KerbsideLimits& limits = {}) {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return {};
  const pid_t pid = SpawnKerbside(args, out[1], err[1], limits);
  close(out[1]);
  close(err[1]);
  KerbsideResult r;
  std::array<pollfd, 2> fds{{{out[0], POLLIN, 0}, {err[0], POLLIN, 0}}};
  std::string* sinks[2] = {&r.out, &r.err};
  std::array<char, 4096> buf;
  for (int open = 2; open > 0;) {
    if (poll(fds.data(), fds.size(), -1) < 0) break;
    for (size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = read(fds[i].fd, buf.data(), buf.size());
      if (n > 0) {
        sinks[i]->append(buf.data(), static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ReadStatus(status, r);
  return r;
}

// A game left running in the background, its output dropped; stopped or killed by the test.
class RunningKerbside {
 public:
  explicit RunningKerbside(const std::vector<std::string>& args, const KerbsideLimits& limits = {}) {
    pid_ = SpawnKerbside(args, -1, -1, limits);
  }
  ~RunningKerbside() {
    if (pid_ > 0) Stop(SIGKILL);
  }
  RunningKerbside(const RunningKerbside&) = delete;
  RunningKerbside& operator=(const RunningKerbside&) = delete;

  pid_t pid() const { return pid_; }
  // Sends `sig` and waits for the end.
  KerbsideResult Stop(int sig) {
    kill(pid_, sig);
    return Wait();
  }
  KerbsideResult Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    KerbsideResult r;
    ReadStatus(status, r);
    return r;
  }
  // True (and the result in `r`) once the process has ended on its own.
  bool Ended(KerbsideResult* r) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    pid_ = -1;
    ReadStatus(status, *r);
    return true;
  }

 private:
  pid_t pid_ = -1;
};

}  // namespace ks::test

// Whole runs of tvk in a child process, with a call of the fault seam armed
// first: a run that fails, or is stopped or interrupted, at a chosen call.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/app.h"
#include "core/faults.h"
#include "test_files.h"

namespace testfiles {

struct ChildRun {
  int status = -1;        // exit status, or -1 when the run ended by a signal
  int signal = 0;         // the signal that ended it (SIGALRM: the run took too long)
  bool reached = false;   // the armed call was made
  bool off_main = false;  // ... on a thread other than the main one
  std::string out;        // standard output and standard error
};

// The time a child run may take before it is taken for hung.
constexpr unsigned kChildSeconds = 60;

// Runs tvk with `args` in `dir` (TVKHOME is dir/../home/) in a child
// process; `arm` runs in the child just before tvk. Standard output and
// error go to dir/../run.out. A run that takes longer than kChildSeconds
// ends by SIGALRM.
inline ChildRun RunTvkChild(const std::string& dir, const std::vector<std::string>& args,
                            const std::function<void()>& arm) {
  const std::string out_path = dir + "/../run.out", pending_path = dir + "/../pending";
  const std::string off_main_path = dir + "/../off-main";
  unlink(pending_path.c_str());
  unlink(off_main_path.c_str());
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(kChildSeconds);
    if (chdir(dir.c_str()) != 0 || !freopen(out_path.c_str(), "wb", stdout) ||
        dup2(fileno(stdout), 2) < 0) {
      _exit(120);
    }
    std::vector<std::string> words = {"tvk"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    setenv("TVKHOME", (dir + "/../home/").c_str(), 1);
    arm();
    // tvk ends some runs with exit(): the marks are written at exit.
    static std::string pending, off_main;
    pending = pending_path;
    off_main = off_main_path;
    atexit([] {
      auto mark = [](const std::string& path) {
        if (FILE* f = fopen(path.c_str(), "w")) fclose(f);
      };
      if (FaultPending(FaultKind::kAlloc) || FaultPending(FaultKind::kFile)) mark(pending);
      for (FaultKind kind : {FaultKind::kAlloc, FaultKind::kFile}) {
        if (FaultThread(kind) != 0 && FaultThread(kind) != getpid()) mark(off_main);
      }
    });
    exit(tvk(static_cast<int>(argv.size()) - 1, argv.data()));
  }
  ChildRun r;
  int ws = 0;
  waitpid(pid, &ws, 0);
  r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
  r.signal = WIFSIGNALED(ws) ? WTERMSIG(ws) : 0;
  r.reached = access(pending_path.c_str(), F_OK) != 0;
  r.off_main = access(off_main_path.c_str(), F_OK) == 0;
  r.out = ReadFile(out_path);
  return r;
}

}  // namespace testfiles

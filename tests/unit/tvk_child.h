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
  int status = -1;       // exit status, or -1 when the run ended by a signal
  int signal = 0;        // the signal that ended it
  bool reached = false;  // the armed call was made
  std::string out;       // standard output and standard error
};

// Runs tvk with `args` in `dir` (TVKHOME is dir/../home/) in a child
// process; `arm` runs in the child just before tvk. Standard output and
// error go to dir/../run.out.
inline ChildRun RunTvkChild(const std::string& dir, const std::vector<std::string>& args,
                            const std::function<void()>& arm) {
  const std::string out_path = dir + "/../run.out", pending_path = dir + "/../pending";
  unlink(pending_path.c_str());
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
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
    // tvk ends some runs with exit(): the pending mark is written at exit.
    static std::string pending;
    pending = pending_path;
    atexit([] {
      if (FaultPending(FaultKind::kAlloc) || FaultPending(FaultKind::kFile)) {
        FILE* f = fopen(pending.c_str(), "w");
        if (f) fclose(f);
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
  r.out = ReadFile(out_path);
  return r;
}

}  // namespace testfiles

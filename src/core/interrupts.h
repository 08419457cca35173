// The files a run creates before they are complete (new work files and
// fingerprint files, copies, converted sources): each is noted before it is
// created, and SIGINT or SIGTERM removes every one still noted, then ends the
// process with the signal's own status. Only the main thread takes these
// signals: threads started through SysThread keep them blocked.
#pragma once

#include <csignal>
#include <cstdint>

// Installs the handlers of SIGINT and SIGTERM (a signal the process was told
// to ignore stays ignored). Called once at the start of a run; later calls do
// nothing.
void InstallInterruptCleanup();

// Notes a path the run is about to create; its ticket (>= 0), or -1 with
// errno ENOMEM when it cannot be noted (the file is then not to be made).
int64_t NoteTemporary(const char* path);
// The file is the run's no longer (put in place, kept on purpose, or gone).
void ForgetTemporary(int64_t ticket);
// Removes every file still noted and forgets it: a run that cannot go on
// leaves none of the files it was making.
void RemoveTemporaries();
// The paths noted now (for tests).
int64_t NotedTemporaries();

// While alive, SIGINT and SIGTERM wait on this thread: a step such as a
// commit and the forgetting of what it committed is never cut in two.
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

 private:
  sigset_t saved_;
};

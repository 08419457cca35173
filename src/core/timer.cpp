// Process timer and benchmark.
#include "core/core.h"

void Timer(TimerData* t, int mode, GlobalData* G) {
  (void)t;
  (void)mode;
  (void)G;
}

void Benchmark(TimerData* t, GlobalData* G) {
  (void)t;
  (void)G;
}

void WaitKey(GlobalData* G) { (void)G; }

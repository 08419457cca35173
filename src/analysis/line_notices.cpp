// Line-level quality notices raised by the line parser.
#include "analysis/analysis.h"

void EmitLineLengthNotice(int length, GlobalData* G) {
  (void)length;
  (void)G;
}

void EmitTabNotice(GlobalData* G) { (void)G; }

void EmitUnbalancedNotice(char c, GlobalData* G) {
  (void)c;
  (void)G;
}

void LineNoticesBeforeCode(LineCursor& L, GlobalData* G) {
  (void)L;
  (void)G;
}

void OperatorNotices(LineCursor& L, GlobalData* G) {
  (void)L;
  (void)G;
}

void SemicolonNotices(LineCursor& L, GlobalData* G) {
  (void)L;
  (void)G;
}

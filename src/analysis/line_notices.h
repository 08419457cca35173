// The line-level quality notices as the keyword and operator rows raise them:
// the notices whose long forms the parser writes itself, the pending
// statement of notice 22 and the literal assignment of notice 50.
#pragma once

#include "analysis/analysis.h"

// Raises notice 3, 4, 5, 6, 7, 8, 9, 15, 23 or 30 at the current line with its
// long forms (notices 6 and 7 in their macro form while a function-like
// macro is being defined); `word` is the class name of notice 15.
void RaiseLineNotice(int n, const char* word, GlobalData* G);

// The raising rule for `count` occurrences of notice n whose every written or
// recorded form is off: true when the rule is thereby done with them (the
// notice switched off, a skip-notices region, or only counted: neither
// notices on outside totals-only mode nor the notice list kept). Notices
// that are many (tabs, long lines) are counted here without building forms.
inline bool NoticesOnlyCounted(int n, int count, GlobalData* G) {
  if (!G->set->notice_enable[n] || G->skip_quality_flag) return true;
  if ((G->set->notices_flag && !G->set->totals_flag) || G->set->notice_list_flag) return false;
  G->notice_total += count;
  G->notice_count[n] += count;
  return true;
}

// Notice 30 for `count` tabs outside strings (EmitTabNotice for one).
void RaiseTabNotices(int count, GlobalData* G);  // the notice written or recorded
inline void EmitTabNotices(int count, GlobalData* G) {
  if (count > 0 && !NoticesOnlyCounted(30, count, G)) RaiseTabNotices(count, G);
}

// Notice 22: the keyword `kind` (1 do, 2 else, 3 for or foreach, 4 if,
// 5 while) starts a statement that should have braces; `arm` watches it from
// this line on.
void PendStatement(int kind, bool arm, GlobalData* G);
// After `do` or `else` (the word ends before column `after`): a '{' clears the
// statement, the end of the line arms it, anything else raises notice 22 at
// once; with `check_if` an "if" later on the line clears it too.
void StatementAfterWord(const LineCursor& L, int after, bool check_if, GlobalData* G);
// At a ')' of a pending statement that is not armed yet.
void StatementCloseParen(const LineCursor& L, GlobalData* G);
// At a '{': the statement has its braces.
void ClearStatement(GlobalData* G);

// Notice 50 at an assignment '=' (the cursor's character).
void NumericAssignment(const LineCursor& L, GlobalData* G);

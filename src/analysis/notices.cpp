// Quality notices: raising, recording and the notice listings.
#include "analysis/analysis.h"

void EmitNotice(const char* file, int line, int notice, GlobalData* G) {
  AddNameNode(file ? file : "", line, notice, &G->notice_list, 0, G);
}

void EmitNewDelNotice(GlobalData* G) { (void)G; }

void ShowNotices(GlobalData* G) { (void)G; }

void ShowNoticeSummary(GlobalData* G) { (void)G; }

const char* GetNoticeStr(int notice, GlobalData* G) {
  (void)notice;
  (void)G;
  return "Unsupported";
}

int RaiseNotice(int n, int line, const std::string& plain, const std::string& reordered,
                const std::string& html, GlobalData* G, bool printable) {
  (void)line;
  (void)reordered;
  (void)html;
  (void)printable;
  if (n < 1 || n >= kNoticeSlots || !G->notice_enable[n] || G->skip_quality_flag) return 0;
  G->notice_total += 1;
  G->notice_count[n] += 1;
  if (G->notices_flag && !G->totals_flag) fputs(plain.c_str(), gTVKOUT);
  return 1;
}

void EmitScopeError(GlobalData* G) { (void)G; }
void CPP_Symbol(int line, const char* keyword, GlobalData* G) { (void)line; (void)keyword; (void)G; }
void EmitVoidStarNotice(GlobalData* G) { (void)G; }
void Notice_Return_Limit(int returns, GlobalData* G) { (void)returns; (void)G; }
void Notice_Logical_Limit(int cyclo, GlobalData* G) { (void)cyclo; (void)G; }
void Notice_Interface_Limit(int params, GlobalData* G) { (void)params; (void)G; }
void EmitUsingNamespace(GlobalData* G) { (void)G; }
void EmitClassPointerNotice(GlobalData* G) { (void)G; }
void EmitClassPublicDataNotice(GlobalData* G) { (void)G; }
void EmitClassProtectedDataNotice(GlobalData* G) { (void)G; }
void EmitVirtualDestructorNotice(GlobalData* G) { (void)G; }
void EmitExceptionNotice(GlobalData* G) { (void)G; }
void EmitClassFunctionNotice(GlobalData* G) { (void)G; }
void EmitInheritanceDepthNotice(const char* file, int line, GlobalData* G) { (void)file; (void)line; (void)G; }
void EmitNumberOfChildrenNotice(const char* file, int line, GlobalData* G) { (void)file; (void)line; (void)G; }
void EmitMultipleInheritanceNotice(const char* class_name, GlobalData* G) { (void)class_name; (void)G; }
void EmitContinueNotice(GlobalData* G) { (void)G; }
void EmitBreakNotice(GlobalData* G) { (void)G; }
void Notice_MinFuncLloc(int lloc, GlobalData* G) { (void)lloc; (void)G; }
void Notice_FuncNoParams(GlobalData* G) { (void)G; }
void EmitNumericAssignment(const char* text, GlobalData* G) { (void)text; (void)G; }
void EmitNoComment(int notice, const char* kind, GlobalData* G) { (void)notice; (void)kind; (void)G; }
void EmitScopeNotice(GlobalData* G) { (void)G; }
void EmitBreakBreak(GlobalData* G) { (void)G; }
void NoticeDataShow(void* rec, GlobalData* G) { (void)rec; (void)G; }
void FileMethodNotices(int32_t funcs, int32_t notices, int32_t eloc, GlobalData* G) {
  (void)funcs;
  (void)notices;
  (void)eloc;
  (void)G;
}

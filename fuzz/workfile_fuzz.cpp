// Fuzz target: the work-file reader and the differential extraction that
// follows it (-wx).
//
// The first byte of an input picks the switches (code mode with its line
// details, the report form, productivity, basis and glossary, a sort by
// state, case-sensitive names); the other bytes are the older work file,
// and the same bytes are also the fingerprint file its first record names.
// The newer work file is fixed, but takes the older file's blank-line and
// white-space settings, so that the extraction runs to its end rather than
// stopping at the settings check (which ends the process). The extraction
// runs on a fresh context through ExtractWork, as the switch parser calls it.
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "app/app.h"
#include "core/core.h"
#include "diff/diff.h"
#include "sandbox.h"

namespace {

std::string NewerWorkFile(int blanks, int white) {
  return StrPrintf(
      "Tavrosk Work File\nDO NOT EDIT - This is a Generated File\n7.75\n981777906\n"
      "Ignore Blank Lines: %d\nIgnore White Space: %d\n"
      "src/a.c| 981777906 120 9 7 2 1 12 5 3 0 4 2 n.dat.dif/src_a_c.dif\n"
      "src/B.c| 981777906 40 2 2 0 0 2 2 0 0 0 0 n.dat.dif/src_b_c.dif\n"
      "src/new.c| 981777906 10 1 1 0 0 1 1 0 0 0 0 n.dat.dif/src_new_c.dif\n",
      blanks, white);
}

std::string Record(int32_t line, char type, double code) {
  unsigned char rec[kDiffRecordSize];
  EncodeDiffRecord(DiffData{line, type, code}, rec);
  return std::string(reinterpret_cast<char*>(rec), sizeof rec);
}

void MakeNewerFingerprints(const fuzz::Sandbox& sb) {
  mkdir((sb.root + "/n.dat.dif").c_str(), 0700);
  mkdir((sb.root + "/o.dat.dif").c_str(), 0700);
  std::string a;
  for (int k = 1; k <= 12; k++) a += Record(k, "LNGlngCB"[k % 8], k % 5 * 11.5);
  const std::string b = Record(1, 'G', 146.5) + Record(2, 'C', 0.0);
  fuzz::WriteFile(sb.root + "/n.dat.dif/src_a_c.dif", reinterpret_cast<const uint8_t*>(a.data()),
                  a.size());
  fuzz::WriteFile(sb.root + "/n.dat.dif/src_b_c.dif", reinterpret_cast<const uint8_t*>(b.data()),
                  b.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MakeNewerFingerprints(fuzz::SetUp());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const fuzz::Sandbox& sb = fuzz::SetUp();
  const uint8_t mode = data[0];
  const std::string older = sb.root + "/o.dat";
  const std::string newer = sb.root + "/n.dat";
  fuzz::WriteFile(older, data + 1, size - 1);
  fuzz::WriteFile(sb.root + "/o.dat.dif/src_a_c.dif", data + 1, size - 1);

  GlobalData* G = new GlobalData{};
  InitGlobals(G);
  G->release_upper = ReleaseUpperRecords;
  G->setup->workdiff_cfg_file = sb.home + "tvk_workdiff.cfg";
  G->setup->totals_flag = G->setup->report_flag = G->setup->totals_no_file_names_flag = 1;
  G->setup->code_diff_flag = mode & 1;
  G->setup->show_diff_details_flag = (mode >> 1) & 1;
  G->setup->show_equal_lines = G->setup->show_added_lines = G->setup->show_removed_lines = G->setup->show_diff_details_flag;
  switch ((mode >> 2) & 3) {
    case 1:
      G->setup->html_flag = 1;
      break;
    case 2:
      G->setup->csv_flag = 1;
      break;
    case 3:
      G->setup->xml_flag = 1;
      break;
    default:
      break;
  }
  G->setup->work_productivity_flag = (mode >> 4) & 1;
  G->setup->work_basis_flag = G->setup->work_glossary_flag = (mode >> 5) & 1;
  if (mode & 64) {
    G->setup->sort_flag = 1;
    G->setup->sort_key = 6;
    G->setup->sort_descend_flag = 1;
  }
  G->setup->case_sensitive_names = mode >> 7;
  G->setup->max_lcs_lines = 50;  // segments, and small tables

  // The newer baseline takes the settings the older file declares.
  int64_t created = 0;
  int blanks = 0, white = 0;
  Llist scratch{};
  LoadWorkFile(older.c_str(), &created, &scratch, &blanks, &white, G);
  LlistDestroy(&scratch, NodeDataFree);
  const std::string n = NewerWorkFile(blanks, white);
  fuzz::WriteFile(newer, reinterpret_cast<const uint8_t*>(n.data()), n.size());

  ExtractWork(older.c_str(), newer.c_str(), G, 1);
  ReleaseGlobals(G);
  return 0;
}

// Configuration file: defaults, reader, template writer and the version rule.
// Every key is a row of the one key table (config_keys.cpp).
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/config_keys.h"
#include "core/core.h"
#include "core/faults.h"
#include "core/language_traits.h"

namespace {

const char* const YesNo[2] = {"No", "Yes"};

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsLetterOrDigit(unsigned char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsLineBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A base-10 integer narrowed to signed 32 bits modulo 2^32, the same on every build.
int32_t NarrowedInteger(const char* v) {
  long long n = strtoll(v, nullptr, 10);
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(n)));
}

// The user-defined notice file: a short value names the default file of the
// configuration directory; a bare name is looked for there; a path with a
// directory is used as it stands.
void StoreUdqnFile(GlobalData* G, const CfgKey& k, const char* v) {
  const bool cfg_home = G->set->TVKCFGHOME.size() >= 2;
  if (strlen(v) < 2) {
    if (cfg_home) AssignCut(G->setup->udqn_file, G->set->TVKCFGHOME + "tvk_udqn.cfg", k.max);
  } else if (cfg_home && !strchr(v, '/')) {
    AssignCut(G->setup->udqn_file, G->set->TVKCFGHOME + v, k.max);
  } else {
    AssignCut(G->setup->udqn_file, v, k.max);
  }
}

// Applies a trimmed value to the setting of a key by the key's kind; a value
// the kind refuses leaves the setting as it was.
void StoreValue(GlobalData* G, const CfgKey& k, const char* v) {
  const unsigned char c0 = static_cast<unsigned char>(v[0]);
  const bool says_no = c0 == 'n' || c0 == 'N';
  int* ip = CfgIntRef(G, k.field);
  std::string* sp = CfgStringRef(G, k.field);
  switch (k.kind) {
    case CfgKind::kYesNo:
      *ip = says_no ? 0 : 1;
      break;
    case CfgKind::kYesNoInverted:
      *ip = says_no ? 1 : 0;
      break;
    case CfgKind::kInt:
      if (IsDigit(c0)) {
        int32_t n = NarrowedInteger(v);
        if ((k.flags & kCfgBounded) && n < k.below) n = k.becomes;
        if ((k.flags & kCfgCapped) && n > k.most) n = k.most;
        *ip = n;
      }
      break;
    case CfgKind::kDec:
      if (IsDigit(c0)) {
        float f = static_cast<float>(strtod(v, nullptr));
        *CfgFloatRef(G, k.field) = f < 0.0f ? 10.0f : f;
      }
      break;
    case CfgKind::kText:
      if (c0) AssignCut(*sp, v, k.max);
      break;
    case CfgKind::kKeyString:
      if (c0) {
        AssignCut(*sp, v, k.max);
        G->setup->key_string_flag = 1;
      }
      break;
    case CfgKind::kTextAlnum:
    case CfgKind::kVersion:
      if (IsLetterOrDigit(c0)) AssignCut(*sp, v, k.max);
      break;
    case CfgKind::kColour:
      if (IsLetterOrDigit(c0) || c0 == '#') AssignCut(*sp, v, k.max);
      break;
    case CfgKind::kExtensions:
      if (IsLetterOrDigit(c0)) {
        AssignCut(*sp, v, k.max);
        if (k.ulpi >= 0 && G->set->ulpi[k.ulpi]) parseUlpiExtensions(G->set->ulpi[k.ulpi], sp->c_str(), G);
      }
      break;
    case CfgKind::kTextEvenEmpty:
      AssignCut(*sp, v, k.max);
      break;
    case CfgKind::kUdqnFile:
      StoreUdqnFile(G, k, v);
      break;
    case CfgKind::kDeprecatedCyclo:
      fprintf(ConfigMessageStream(G),
              "Notice: Using \"include cyclo complexity in work files\"\n"
              "        in tvk.cfg is deprecated.  Use the %s\n"
              "        file to define the elements of the baseline metrics\n"
              "        differential report\n\n",
              "tvk_workdiff.cfg");
      break;
    case CfgKind::kInert:
    case CfgKind::kTemplateText:
    case CfgKind::kLocation:
      break;
  }
}

// One line of a configuration file: the key before the first ':' (trailing
// blanks removed, leading ones kept), the value after it (trimmed on both
// sides; a value of blanks and line ends alone is empty).
void ApplyLine(GlobalData* G, char* line) {
  char* colon = strchr(line, ':');
  if (!colon) return;
  size_t key_len = static_cast<size_t>(colon - line);
  while (key_len > 1 && IsLineBlank(line[key_len - 1])) key_len--;
  const CfgKey* k = FindCfgKey(std::string_view(line, key_len));
  if (!k) return;
  char* v = colon + 1;
  while (*v == ' ' || *v == '\t') v++;
  size_t len = strlen(v);
  while (len > 0 && IsLineBlank(v[len - 1])) len--;
  v[len] = '\0';
  StoreValue(G, *k, v);
}

// Reads the stream in the pieces fgets gives into 2,048 bytes; a last piece
// without a line end is used only when its first byte, as signed, is above 11.
void ReadCfgStream(FILE* fp, GlobalData* G) {
  char buf[kLineBufferSize];
  for (;;) {
    buf[0] = '\0';
    if (!fgets(buf, sizeof buf, fp)) break;
    if (feof(fp) && static_cast<signed char>(buf[0]) <= 11) break;
    ApplyLine(G, buf);
  }
}

// The value of a key as the template writes it.
std::string FormatValue(GlobalData* G, const CfgKey& k, bool html) {
  switch (k.kind) {
    case CfgKind::kYesNo:
      return YesNo[*CfgIntRef(G, k.field) != 0];
    case CfgKind::kYesNoInverted:
      return YesNo[*CfgIntRef(G, k.field) == 0];
    case CfgKind::kInt:
      return StrPrintf("%d", *CfgIntRef(G, k.field));
    case CfgKind::kDec:
      return StrPrintf("%-6.2f", static_cast<double>(*CfgFloatRef(G, k.field)));
    case CfgKind::kColour: {
      const std::string& c = *CfgStringRef(G, k.field);
      if (!html) return c;
      return StrPrintf("<font color=\"%s\">%s</font>", HTML_esc(c, true).c_str(),
                       HTML_esc(c).c_str());
    }
    default: {
      const std::string* s = CfgStringRef(G, k.field);
      if (!s) return std::string();
      return html ? HTML_esc(*s) : *s;
    }
  }
}

// The template, filled with the current settings; `html` wraps it in a page.
void WriteTemplate(FILE* out, GlobalData* G, bool html) {
  if (html) fputs("<html><header><title>\"TVK Configuration\"</title></header><body><pre>", out);
  for (const CfgKey& k : CfgTable()) {
    if (!(k.flags & kCfgWritten)) continue;
    if (k.kind == CfgKind::kTemplateText) {
      fputs(html ? HTML_esc(k.text).c_str() : k.text, out);
    } else if (html) {
      // Escaped for the page ('&&' is in a key), padded by the visible length.
      int pad = k.width - static_cast<int>(strlen(k.text));
      fprintf(out, "%s%*s: %s\n", HTML_esc(k.text).c_str(), pad > 0 ? pad : 0, "",
              FormatValue(G, k, html).c_str());
    } else {
      fprintf(out, "%-*s: %s\n", k.width, k.text, FormatValue(G, k, html).c_str());
    }
  }
  fprintf(out, "####################################################################\n# end of %s\n",
          "tvk.cfg");
  if (html) fputs("</pre></body></html>", out);
}

}  // namespace

void InitGlobals(GlobalData* G) {
  gTVKOUT = stdout;
  gTVKIN = stdin;
  *G = GlobalData{};
  for (const CfgKey& k : CfgTable()) {
    if (k.def && k.kind != CfgKind::kTemplateText) StoreValue(G, k, k.def);
  }
  if (char* cwd = SysGetcwd()) {
    AssignCut(G->setup->start_dir, cwd, 2047);
    free(cwd);
  }
  G->setup->program_version = "7.75";
  G->first_line_flag = 1;
  G->setup->ulpi_last = -1;
  G->ulpi_current = -1;
  G->lang = LanguageTraitsOf(G);
  G->setup->sort_key = 0;
  G->class_index = 0;
  G->run->list_file = nullptr;
}

FILE* ConfigMessageStream(const GlobalData* G) {
  return G && (G->set->markup_report_flag || G->set->xml_flag || G->set->html_flag) ? stderr : gTVKOUT;
}

FILE* OpenConfigFile(const char* path, bool& created) {
  created = false;
  // Only a regular file is read: a FIFO or device is refused without
  // waiting on it, and is not replaced.
  FILE* fp = OpenRegularFile(path, "rb");
  if (fp || errno != ENOENT) return fp;
  fp = SysFopen(path, "w+bx");
  created = fp != nullptr;
  return fp;
}

int LoadCfg(GlobalData* G) {
  const char* path = G->set->cfg_file.c_str();
  bool created = false;
  FILE* fp = OpenConfigFile(path, created);
  if (!fp) return 0;
  if (created) {
    WriteTemplate(fp, G, false);
    rewind(fp);
  }
  ReadCfgStream(fp, G);
  fclose(fp);
  if (strcasecmp(G->set->cfg_version.c_str(), G->set->program_version.c_str()) == 0) return 1;
  FILE* out = CreateRegularFile(path);
  if (!out) return 1;
  G->setup->cfg_version = G->set->program_version;
  WriteTemplate(out, G, false);
  fclose(out);
  return 1;
}

void ShowCfg(FILE* stream, GlobalData* G) { WriteTemplate(stream, G, G->set->html_flag != 0); }

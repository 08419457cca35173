// Item data rows: the block of one function, class or struct, interface,
// namespace or package in the project summaries, and the file detail list.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "analysis/analysis.h"
#include "core/core.h"
#include "report/report.h"
#include "report/summary_engine.h"

using namespace summary;

namespace {

// One heading line of an item block: its label in text, its HTML shape and
// colour, its XML element and CSV label, and how long texts are wrapped.
enum class Shape { Linked, Plain, ClassTemplate, StructTemplate };
struct HeadLine {
  const char* word;  // the HTML label
  const char* text;  // the text label, up to the value
  int width;
  int indent;
  std::string Settings::*color;
  Shape shape;
  const char* xml;       // element name
  const char* csv;       // CSV label, or null
  bool wrapped_outside;  // XML and CSV carry the wrapped text
};

const HeadLine kFunctionName = {"Function", "  Function: ", 62, 12,
                                &Settings::html_function_color, Shape::Linked, "name", nullptr,
                                false};
const HeadLine kFunctionParams = {"Parameters", "  Parameters: ", 60, 14,
                                  &Settings::html_parameter_color, Shape::Plain, "parameters",
                                  nullptr, false};
const HeadLine kFunctionTemplate = {"Template", "  Template: ", 62, 12,
                                    &Settings::html_template_color, Shape::Plain, "template",
                                    nullptr, false};
const HeadLine kClassTemplate = {"Template", "  Template: ", 65, 9,
                                 &Settings::html_template_color, Shape::ClassTemplate,
                                 "template", "Template", false};
const HeadLine kStructTemplate = {"Template", "  Template: ", 64, 10,
                                  &Settings::html_struct_color, Shape::StructTemplate,
                                  "template", "Template", false};
const HeadLine kInheritance = {"Inheritance", "  Inheritance: ", 59, 15,
                               &Settings::html_inheritance_color, Shape::Plain, "inheritance",
                               "Inheritance", true};
const HeadLine kNamespaceName = {"Namespace/Package", "  Namespace/Package: ", 53, 21,
                                 &Settings::html_notice_color, Shape::Linked, "name", nullptr,
                                 false};

// The kinds of class records: element, heading (nested classes and structs
// have no link).
struct ClassKind {
  const char* xml;
  HeadLine name;
};
const ClassKind kClassKinds[2][2] = {
    // not nested: class, struct
    {{"class", {"Class", "  Class: ", 65, 9, &Settings::html_class_color, Shape::Linked, "name",
                nullptr, false}},
     {"struct", {"Struct", "  Struct: ", 64, 10, &Settings::html_class_color, Shape::Linked,
                 "name", nullptr, false}}},
    // nested: class, struct
    {{"nested_class", {"Nested Class", "  Nested Class: ", 58, 16, &Settings::html_class_color,
                       Shape::Plain, "name", nullptr, false}},
     {"nested_struct", {"Nested Struct", "  Nested Struct: ", 57, 17,
                        &Settings::html_class_color, Shape::Plain, "name", nullptr, false}}},
};
const ClassKind kInterfaceKinds[2] = {
    {"interface", {"Interface", "  Interface: ", 61, 13, &Settings::html_macro_color,
                   Shape::Linked, "name", nullptr, false}},
    {"nested_interface", {"Nested Interface", "  Nested Interface: ", 55, 19,
                          &Settings::html_class_color, Shape::Linked, "name", nullptr, false}},
};

void WriteHeadLine(Form form, const HeadLine& h, const char* text, const char* file,
                   GlobalData* G) {
  if (!text) text = "";
  FILE* out = gTVKOUT;
  if (form == Form::Text && NameShownWhole(text, h.width, G)) {
    // The common line of a text report, written without a copy of the text.
    fputs(h.text, out);
    fputs(text, out);
    fputc('\n', out);
    return;
  }
  std::string wrapped;
  AdjNameLength(text, wrapped, h.width, h.indent, G);
  switch (form) {
    case Form::Text:
      fprintf(out, "%s%s\n", h.text, wrapped.c_str());
      break;
    case Form::Html: {
      const std::string color = HTML_esc(G->set->*h.color, true);
      const std::string shown = HTML_esc(wrapped);
      switch (h.shape) {
        case Shape::Linked:
          fprintf(out,
                  "  <b><a href=\"%s\" target=\"_blank\">%s</a></b>: <b><font color=\"%s\">%s"
                  "</font></b>\n",
                  HTML_esc(HTMLPathFile(file, G), true).c_str(), h.word, color.c_str(),
                  shown.c_str());
          break;
        case Shape::Plain:
          fprintf(out, "  <b>%s</b>: <b><font color=\"%s\">%s</font></b>\n", h.word, color.c_str(),
                  shown.c_str());
          break;
        case Shape::ClassTemplate:
          fprintf(out, "  <b>Template: </b><b><font color=\"%s\">%s</font></b>\n", color.c_str(),
                  shown.c_str());
          break;
        case Shape::StructTemplate:
          fprintf(out, "  <b>Template:</b> <b><font color=\"%s\">%s</font></b>\n", color.c_str(),
                  shown.c_str());
          break;
      }
      break;
    }
    case Form::Xml:
      fprintf(out, "<%s>%s</%s>\n", h.xml,
              xml_encode(h.wrapped_outside ? wrapped : std::string(text)).c_str(), h.xml);
      break;
    case Form::Csv:
      if (h.csv) {
        fprintf(out, "%s,%s\n", h.csv, CsvField(h.wrapped_outside ? wrapped : std::string(text)).c_str());
      }
      break;
  }
}

bool HasText(const char* s) { return s && *s; }

// The metric lines of an item block: members (classes, interfaces,
// namespaces), complexity, line counts and the function points of the
// record's own file.
void ItemMetrics(const NodeData* rec, bool members, GlobalData* G) {
  if (members) {
    DataLine(rec->public_attributes, rec->protected_attributes, rec->private_attributes, G);
    MethodLine(rec->public_methods, rec->protected_methods, rec->private_methods, G);
  }
  ComplexLine(static_cast<int32_t>(rec->params), rec->returns, rec->cyclo, G);
  LOCLine(rec->loc, rec->eloc, rec->lloc, rec->comments, rec->lines, G);
  FPLOCLine(rec->file, rec->loc, rec->eloc, rec->lloc, G);
}

// The end of a block: the XML closing tag, or an empty line.
void EndBlock(Form form, const char* xml) {
  if (form == Form::Xml) {
    fprintf(gTVKOUT, "</%s>\n", xml);
  } else {
    fputs("\n", gTVKOUT);
  }
}

// The block of a class or an interface after its CSV row or heading.
void ClassBlock(NodeData* rec, const ClassKind& kind, const char* shown, bool templates,
                GlobalData* G) {
  Form form = Form::Csv;
  if (G->set->csv_flag) {
    WriteCsvRow(gTVKOUT, kClassCsv, rec->name, nullptr, CsvRowOf(rec));
  } else {
    form = PickForm(G, "XHT");
    if (form == Form::Xml) fprintf(gTVKOUT, "<%s>\n", kind.xml);
    WriteHeadLine(form, kind.name, shown ? shown : rec->name, rec->file, G);
  }
  if (templates) {
    const Form lines = PickForm(G, "HXCT");
    if (HasText(rec->template_text)) {
      WriteHeadLine(lines, rec->struct_flag ? kStructTemplate : kClassTemplate, rec->template_text,
                    rec->file, G);
    }
    if (HasText(rec->inheritance)) {
      WriteHeadLine(lines, kInheritance, rec->inheritance, rec->file, G);
    }
  }
  ItemMetrics(rec, true, G);
  EndBlock(form, kind.xml);
}

using Totals = RunState::FileDetailTotals;

// One block of the file detail list: heading, quality, complexity, line and
// function point lines.
void FileBlock(const char* name, time_t date, const Totals& f,
               GlobalData* G) {
  const bool xml = PickForm(G, "HCXT") == Form::Xml;
  if (xml) fputs("<file>\n", gTVKOUT);
  ShowFileLine(name, date, static_cast<long>(f.size), 0, 1, G);
  FileMethodNotices(I32(f.funcs), I32(f.notices), I32(f.eloc), G);
  ComplexLine(I32(f.params), I32(f.returns), I32(f.cyclo), G);
  LOCLine(I32(f.loc), I32(f.eloc), I32(f.lloc), I32(f.comments), I32(f.lines), G);
  FPLine(G, f.fp_loc, f.fp_eloc, f.fp_lloc);
  if (xml) fputs("</file>\n", gTVKOUT);
}

// The figures of the file detail list: whole numbers and function points.
constexpr int64_t Totals::*kTotalInts[] = {&Totals::funcs,    &Totals::size,   &Totals::notices,
                                          &Totals::loc,      &Totals::eloc,   &Totals::lloc,
                                          &Totals::comments, &Totals::lines,  &Totals::params,
                                          &Totals::returns,  &Totals::cyclo};
constexpr double Totals::*kTotalFps[] = {&Totals::fp_loc, &Totals::fp_eloc, &Totals::fp_lloc};

void AddFileTotals(Totals& t, const Totals& f) {
  t.files += f.files;
  for (auto m : kTotalInts) t.*m += f.*m;
  for (auto m : kTotalFps) t.*m += f.*m;
}

// A quotient rounded up to the next whole number when it is not whole.
int64_t CeilDiv(int64_t total, int64_t n) { return total / n + (total % n > 0 ? 1 : 0); }

Totals AveragesOf(const Totals& t, int64_t n) {
  Totals a = t;
  for (auto m : kTotalInts) a.*m = CeilDiv(t.*m, n);
  for (auto m : kTotalFps) a.*m = std::ceil(t.*m / static_cast<double>(n));
  return a;
}

}  // namespace

void FunctionDataShow(NodeData* rec, GlobalData* G) {
  if (!rec || !IsItemName(rec->name)) return;
  if (G->set->csv_flag) {
    if (rec->parameters) {
      for (char* p = strchr(rec->parameters, ','); p; p = strchr(p + 1, ',')) *p = ';';
    }
    WriteCsvRow(gTVKOUT, kFunctionCsv, rec->name, rec->parameters, CsvRowOf(rec));
    return;
  }
  const Form form = PickForm(G, "HXT");
  if (form == Form::Xml) fputs("<function>\n", gTVKOUT);
  WriteHeadLine(form, kFunctionName, rec->name, rec->file, G);
  WriteHeadLine(form, kFunctionParams, rec->parameters, rec->file, G);
  if (form == Form::Xml) {
    fprintf(gTVKOUT, "<file>%s</file>\n<line>%d</line>\n",
            xml_encode(rec->file ? rec->file : "").c_str(), rec->line);
  }
  if (HasText(rec->template_text)) {
    WriteHeadLine(form, kFunctionTemplate, rec->template_text, rec->file, G);
  }
  ItemMetrics(rec, false, G);
  EndBlock(form, "function");
}

void ClassDataShow(NodeData* rec, GlobalData* G) {
  if (!rec || !IsItemName(rec->name)) return;
  ClassBlock(rec, kClassKinds[rec->nested != 0][rec->struct_flag != 0], nullptr, true, G);
}

void InterDataShow(NodeData* rec, GlobalData* G) {
  if (!rec || !IsItemName(rec->name) || !strstr(rec->name, "Interface-")) return;
  // The name shown is the text after the first '-' (of the prefix).
  const std::string shown = strchr(rec->name, '-') + 1;
  ClassBlock(rec, kInterfaceKinds[rec->nested != 0], shown.c_str(), false, G);
}

void NamespaceDataShow(NodeData* rec, GlobalData* G) {
  if (!rec || !IsItemName(rec->name)) return;
  const int32_t methods = rec->public_methods + rec->protected_methods + rec->private_methods;
  int32_t functions = methods;
  if (G->run->namespace_cpp_flag) functions = std::max(methods, TruncCount(rec->func_count));
  if (G->set->csv_flag) {
    CsvRow row = CsvRowOf(rec);
    row.v[kFuncs] = functions;
    WriteCsvRow(gTVKOUT, kNamespaceCsv, rec->name, nullptr, row);
    return;
  }
  const Form form = PickForm(G, "HXT");
  if (form == Form::Xml) fputs("<namespace_package>\n", gTVKOUT);
  WriteHeadLine(form, kNamespaceName, rec->name, rec->file, G);
  ClassFuncLine(rec->nested, functions, G);
  ItemMetrics(rec, true, G);
  EndBlock(form, "namespace_package");
}

void FileDetailShow(FileData* rec, GlobalData* G) {
  Totals& t = G->run->file_detail_totals;
  if (rec) {
    const Totals f = {1,           rec->func_count, rec->size,    rec->notices, rec->loc,
                      rec->eloc,   rec->lloc,       rec->comments, rec->lines,  rec->params,
                      rec->returns, rec->cyclo,     rec->fp_loc,  rec->fp_eloc, rec->fp_lloc};
    AddFileTotals(t, f);
    FileBlock(rec->name, static_cast<time_t>(rec->date), f, G);
    return;
  }
  // The labels follow the form of the heading that shows them.
  const Form form = PickForm(G, "HCXT");
  const bool text = form == Form::Text;
  const std::string total =
      StrPrintf(form == Form::Csv ? "Total All %d,Files" : "Total All %d Files", I32(t.files));
  FileBlock(total.c_str(), 0, t, G);
  if (t.files > 0) {
    FileBlock(text ? "Average per File" : "Average Per File", 0, AveragesOf(t, t.files), G);
  }
  if (t.funcs > 0) {
    Totals a = AveragesOf(t, t.funcs);
    a.funcs = 1;
    FileBlock(text ? "Average per Function" : "Average Per Function", 0, a, G);
  }
}

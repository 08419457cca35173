// Names, file headings and parse-time detail lines.
#include <cstring>

#include "analysis/analysis.h"
#include "core/core.h"
#include "report/report.h"

// ---- Detail lines written while a file is parsed ----

namespace {

const char kDashHalf[] = "------------------------------------";

// A name field as the lines show it: without the line ends it may still
// carry at its end.
std::string WithoutLineEnds(const char* s) {
  size_t n = strlen(s);
  while (n > 0 && (s[n - 1] == '\n' || s[n - 1] == '\r')) n--;
  return std::string(s, n);
}

// A colour or link as an HTML attribute value.
std::string Attr(const std::string& s) { return HTML_esc(s, true); }

// A text as a labelled detail line ("  Label: text") shows it: wrapped with
// the label's width as indent so that the lines end by column 74, and escaped
// in HTML.
std::string Labelled(const char* text, const std::string& label, bool html, const GlobalData* G) {
  const int indent = static_cast<int>(label.size()) + 4;
  std::string wrapped;
  AdjNameLength(text, wrapped, 74 - indent, indent, G);
  return html ? HTML_esc(wrapped) : wrapped;
}

std::string Labelled(const std::string& text, const std::string& label, bool html,
                     const GlobalData* G) {
  return Labelled(text.c_str(), label, html, G);
}

// The detail lines that have only an HTML and a text form.
bool HtmlForm(const GlobalData* G) { return PickForm(G, "H") == Form::Html; }

// The form of a labelled line: HTML, text, or in a CSV report the text line
// as one field.
Form LineForm(const GlobalData* G) { return PickForm(G, "HC"); }

void DashLine() { fprintf(gTVKOUT, "  %s%s\n", kDashHalf, kDashHalf); }

// Where the colon after a label stands in HTML: after the bold label, or inside it.
enum class Colon { Outside, Inside };

// A labelled line after its lead: "  Label: text" in text (in a CSV report
// that line is one field: the text comes from the sources); in HTML the label
// in bold and the text (as Labelled shows it) in bold in its colour.
void NamedLine(const char* lead, const std::string& label, const std::string& color,
               const std::string& shown, Form form, Colon colon = Colon::Outside) {
  if (form == Form::Csv) {
    fprintf(gTVKOUT, "%s%s\n", lead, CsvField("  " + label + ": " + shown).c_str());
  } else if (form != Form::Html) {
    fprintf(gTVKOUT, "%s  %s: %s\n", lead, label.c_str(), shown.c_str());
  } else {
    fprintf(gTVKOUT,
            colon == Colon::Inside ? "%s  <b>%s:</b> <b><font color=\"%s\">%s</font></b>\n"
                                   : "%s  <b>%s</b>: <b><font color=\"%s\">%s</font></b>\n",
            lead, label.c_str(), Attr(color).c_str(), shown.c_str());
  }
}

// The kind of the class being recognised, as the class lines show it.
struct ClassKind {
  const char* kind;   // "Class", "Struct" or "Interface"
  bool nested;        // inside another class
  std::string name;   // the stored name
  std::string shown;  // the name shown: an interface's without its "Interface-" prefix
  bool IsStruct() const { return strcmp(kind, "Struct") == 0; }
  bool IsInterface() const { return strcmp(kind, "Interface") == 0; }
  std::string Label() const { return std::string(nested ? "Nested " : "") + kind; }
};

ClassKind Classify(const GlobalData* G) {
  ClassKind k{"Class", G->class_index >= 1, WithoutLineEnds(G->class_name), {}};
  k.shown = k.name;
  if (k.name.find("Interface-") != std::string::npos) {
    k.kind = "Interface";
    k.shown = k.name.substr(k.name.find('-') + 1);
  } else if (G->struct_flag) {
    k.kind = "Struct";
  }
  return k;
}

// A class line with a template writes an interface as a class, under its stored name.
ClassKind Templated(ClassKind k) {
  if (k.IsInterface()) {
    k.kind = "Class";
    k.shown = k.name;
  }
  return k;
}

// The heading of a function in the listing form (-l): name and parameters as
// they stand (escaped in HTML).
void FunctionListingLine(Form form, bool inline_fn, bool templ, const GlobalData* G) {
  const std::string shown = WithoutLineEnds(G->func_name);
  const char* name = shown.c_str();
  const char* params = G->func_params;
  const char* tmpl = G->func_template;
  switch (form) {
    case Form::Html: {
      fprintf(gTVKOUT,
              inline_fn ? "  <b>Inline <font color=\"%s\">%s</font></b>"
                        : "  <b><font color=\"%s\">%s</font></b>",
              Attr(G->set->html_function_color).c_str(), HTML_esc(name).c_str());
      fprintf(gTVKOUT, " <b><font color=\"%s\">%s</font></b>", Attr(G->set->html_parameter_color).c_str(),
              HTML_esc(params).c_str());
      if (templ) {
        fprintf(gTVKOUT, " <b>template</b> <b><font color=\"%s\">%s</font></b>\n",
                Attr(G->set->html_template_color).c_str(), HTML_esc(tmpl).c_str());
      } else {
        fputs("\n", gTVKOUT);
      }
      break;
    }
    case Form::Csv: {
      const char* type = inline_fn ? "Inline Function" : "Function";
      fprintf(gTVKOUT, "%s,%s,%s", type, CsvField(name).c_str(), CsvField(params).c_str());
      if (templ) fprintf(gTVKOUT, ",%s", CsvField(std::string("template ") + tmpl).c_str());
      fputs("\n", gTVKOUT);
      break;
    }
    default:
      if (templ) {
        fprintf(gTVKOUT, inline_fn ? "  inline template %s %s %s\n" : "  template %s %s %s\n", tmpl,
                name, params);
      } else {
        fprintf(gTVKOUT, inline_fn ? "  Inline %s %s\n" : "  %s %s\n", name, params);
      }
      break;
  }
}

// The heading of a function in the detail form: name, parameters and
// template on lines of their own, wrapped. CSV has no such lines.
void FunctionDetailLines(Form form, bool inline_fn, bool templ, const GlobalData* G) {
  if (form == Form::Csv) return;
  const bool html = form == Form::Html;
  const std::string label = inline_fn ? "Inline Function" : "Function";
  const std::string name = Labelled(WithoutLineEnds(G->func_name).c_str(), label, html, G);
  const std::string params = Labelled(G->func_params, "Parameters", html, G);
  if (html && !inline_fn) {
    fprintf(gTVKOUT,
            "  <b><a href=\"%s\" target=\"_blank\">Function</a></b>: <b><font color=\"%s\">%s</font></b>\n",
            Attr(HTMLPathFile(G->file_name.c_str(), G)).c_str(),
            Attr(G->set->html_function_color).c_str(), name.c_str());
  } else {
    NamedLine("", label, G->set->html_function_color, name, form);
  }
  NamedLine("", "Parameters", G->set->html_parameter_color, params, form);
  if (templ) {
    NamedLine("", "Template", G->set->html_template_color, Labelled(G->func_template, label, html, G),
              form);
  }
}

void WriteFunctionHeading(const GlobalData* G) {
  if (G->set->comment_doc_flag) fputs("\n", gTVKOUT);
  const bool inline_fn =
      (G->class_flag && G->lang->inline_members && !G->set->list_functions_flag) || G->inline_flag;
  const bool templ = G->func_template_flag != 0;
  const Form form = PickForm(G, "HC");
  if (G->set->list_functions_flag) {
    FunctionListingLine(form, inline_fn, templ, G);
  } else {
    FunctionDetailLines(form, inline_fn, templ, G);
  }
  if (G->set->comment_doc_flag) DashLine();
  if (G->set->notices_flag) fputs("\n", gTVKOUT);
}

void WriteClassHeading(const GlobalData* G) {
  const Form form = PickForm(G, "HC");
  if (G->set->comment_doc_flag) fputs("\n", gTVKOUT);
  const bool templ = G->class_template_flag != 0;
  ClassKind k = Classify(G);
  if (templ) k = Templated(k);
  const std::string label = k.Label();
  switch (form) {
    case Form::Csv:
      fprintf(gTVKOUT, "%s,%s\n", label.c_str(), CsvField(k.shown).c_str());
      if (templ) fprintf(gTVKOUT, "Template,%s\n", CsvField(G->class_template).c_str());
      break;
    case Form::Html: {
      const std::string& color =
          templ && k.IsStruct() ? G->set->html_struct_color : G->set->html_class_color;
      fprintf(gTVKOUT,
              "  <b><a href=\"%s\" target=\"_blank\">%s</a></b>: <b><font color=\"%s\">%s</font></b>\n",
              Attr(HTMLPathFile(G->file_name.c_str(), G)).c_str(), label.c_str(),
              Attr(color).c_str(), Labelled(k.shown.c_str(), label, true, G).c_str());
      if (templ) {
        NamedLine("", "Template", G->set->html_template_color,
                  Labelled(G->class_template, label, true, G), Form::Html, Colon::Inside);
      }
      break;
    }
    default:
      NamedLine("", label, "", Labelled(k.shown.c_str(), label, false, G), Form::Text);
      if (templ) {
        NamedLine("", "Template", "", Labelled(G->class_template, label, false, G), Form::Text);
      }
      break;
  }
  if (G->set->comment_doc_flag) DashLine();
  if (G->set->notices_flag) fputs("\n", gTVKOUT);
}

// A macro line: "  Macro: %s\n", after the given lead.
void MacroLine(const char* lead, const char* name, const GlobalData* G) {
  const Form form = LineForm(G);
  NamedLine(lead, "Macro", G->set->html_macro_color,
            form == Form::Html ? HTML_esc(name) : std::string(name), form);
}

}  // namespace

void ShowStateLine(int line, const char* state) {
  const std::string text = StrPrintf(" %s Line: %d ", state ? state : "", line);
  const long more = 35 - static_cast<long>(text.size() / 2);
  std::string rule(1 + static_cast<size_t>(more > 0 ? more : 0), '-');
  rule += text;
  if (rule.size() < 72) rule.append(72 - rule.size(), '-');
  fprintf(gTVKOUT, state && strstr(state, "End") ? "  %s\n" : "\n  %s\n", rule.c_str());
}

void FunctionBegin(const GlobalData* G) {
  if (G->set->totals_flag) return;
  if (G->set->notices_flag) ShowStateLine(G->line_no, "Function Begin");
  const Form form = LineForm(G);
  const bool html = form == Form::Html;
  NamedLine("", "Function", G->set->html_function_color,
            Labelled(WithoutLineEnds(G->func_name).c_str(), "Function", html, G), form);
  NamedLine("", "Parameters", G->set->html_parameter_color,
            Labelled(G->func_params, "Parameters", html, G), form, Colon::Inside);
  if (G->func_template_flag) {
    NamedLine("", "Template", G->set->html_template_color,
              Labelled(G->func_template, "Function", html, G), form, Colon::Inside);
  }
}

void FunctionEnd(const GlobalData* G) {
  if (G->set->totals_flag) return;
  const Form form = LineForm(G);
  NamedLine("\n", "Function", G->set->html_function_color,
            Labelled(WithoutLineEnds(G->func_name).c_str(), "Function", form == Form::Html, G), form);
}

void ClassBegin(const GlobalData* G) {
  if (G->set->totals_flag) return;
  ClassKind k = Classify(G);
  if (G->set->notices_flag) ShowStateLine(G->line_no, (k.Label() + " Begin").c_str());
  const Form form = LineForm(G);
  const bool html = form == Form::Html;
  const bool templ = G->class_template_flag != 0;
  if (templ) k = Templated(k);
  const std::string label = k.Label();
  const std::string name = Labelled(k.shown.c_str(), label, html, G);
  // In HTML an interface's name is padded to 46 characters.
  NamedLine("", label, k.IsStruct() ? G->set->html_struct_color : G->set->html_class_color,
            html && k.IsInterface() ? StrPrintf("%-46s", name.c_str()) : name, form);
  if (templ) {
    NamedLine("", "Template", G->set->html_template_color, Labelled(G->class_template, label, html, G),
              form);
  }
}

void ClassEnd(const GlobalData* G) {
  if (G->set->totals_flag) return;
  const ClassKind k = Classify(G);
  const std::string label = k.Label();
  const Form form = LineForm(G);
  NamedLine("\n", label, G->set->html_class_color,
            Labelled(k.shown.c_str(), label, form == Form::Html, G), form);
}

void MacroBegin(const char* name, const GlobalData* G) {
  if (!name || G->set->totals_flag) return;
  if (G->set->notices_flag) ShowStateLine(G->line_no, "Macro Begin");
  MacroLine("", name, G);
  if (!G->set->notices_flag) return;
  fputs("\n", gTVKOUT);
  const bool html = HtmlForm(G);
  if (html) SectionTitleOpen(G);
  Center("~~ Macro Quality Notices ~~");
  if (html) fputs("</font></b>", gTVKOUT);
}

void MacroEnd(const char* name, const GlobalData* G) {
  if (G->set->totals_flag) return;
  if (name) MacroLine("\n", name, G);
  if (G->set->notices_flag) ShowStateLine(G->line_no, "Macro End");
}

void EmitFunction(const GlobalData* G) {
  if (!G->set->function_forced_flag && !G->set->totals_flag) WriteFunctionHeading(G);
}

void ShowFunction(int32_t loc, int32_t eloc, int32_t lloc, int32_t comments, int32_t lines,
                  GlobalData* G) {
  const int32_t cyclo = GetCycloComplexity(G);
  if (G->set->csv_function_lines) {
    // A comma of the parameter text would shift the columns: it is shown as a ';'.
    std::string params = G->func_params;
    for (char& c : params) {
      if (c == ',') c = ';';
    }
    CSV_Function_Line(gTVKOUT, {.name = G->func_name, .params = params.c_str(), .loc = loc,
        .eloc = eloc, .lloc = lloc, .comments = comments,
        .blanks = I32(G->blank_count - G->func_start_blanks), .lines = lines, .functions = 1,
        .nparams = G->func_params_count, .returns = G->func_returns, .cyclo = cyclo}, G);
    return;
  }
  if (G->set->totals_flag || G->set->comment_doc_flag) return;
  ComplexDetails(cyclo, G);
  ComplexLine(G->func_params_count, G->func_returns, cyclo, G);
  LOCLine(loc, eloc, lloc, comments, lines, G);
  FPLOCLine(loc, eloc, lloc, G);
  if (G->set->notices_flag) {
    ShowStateLine(G->line_no, "Function End");
  } else {
    fputs("\n", gTVKOUT);
  }
}

void EmitClass(const GlobalData* G) {
  if (!G->set->totals_flag) WriteClassHeading(G);
}

void ShowClassFigures(int32_t loc, int32_t eloc, int32_t lloc, int32_t comments, int32_t lines,
                      const GlobalData* G) {
  DataLine(G->public_attributes, G->protected_attributes, G->private_attributes, G);
  MethodLine(G->public_methods, G->protected_methods, G->private_methods, G);
  LOCLine(loc, eloc, lloc, comments, lines, G);
  FPLOCLine(loc, eloc, lloc, G);
}

void EmitNamespace(const GlobalData* G, int begin) {
  if (G->set->totals_flag) return;
  if (!G->set->class_analysis_flag) {
    if (!G->set->comment_doc_flag) return;
    fputs("\n", gTVKOUT);
  } else if (G->set->comment_doc_flag || (G->set->notices_flag && G->notice_total > 0)) {
    fputs("\n", gTVKOUT);
  }
  std::string label = G->namespace_index >= 1 ? "Nested " : "";
  label += G->lang->namespace_label;
  label += begin ? " Begin" : " End";
  std::string shown = WithoutLineEnds(G->namespace_name);
  if (!G->lang->packages && !isfirstchar(static_cast<unsigned char>(shown[0]))) {
    shown = "Anonymous - File Scope";
  }
  switch (PickForm(G, "HC")) {
    case Form::Html:
      fprintf(gTVKOUT,
              "  <b><a href=\"%s\" target=\"_blank\">%s</a></b>: <b><font color=\"%s\">%s</font></b>\n",
              Attr(HTMLPathFile(G->file_name.c_str(), G)).c_str(), label.c_str(),
              Attr(G->set->html_notice_color).c_str(), Labelled(shown, label, true, G).c_str());
      break;
    case Form::Csv:
      fprintf(gTVKOUT, "%s,%s\n", label.c_str(), CsvField(shown).c_str());
      break;
    default:
      NamedLine("", label, "", Labelled(shown, label, false, G), Form::Text);
      break;
  }
  if (!G->set->notices_flag && !G->set->csv_flag) fputs("\n", gTVKOUT);
  if (G->set->comment_doc_flag) DashLine();
}

void EmitMacro(const char* name, const GlobalData* G) {
  if (!name || G->set->totals_flag) return;
  MacroLine("", name, G);
  fputs("\n", gTVKOUT);
}

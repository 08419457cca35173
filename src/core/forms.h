// The report forms and the pieces of the report frame that every part of the
// program writes (forms.cpp).
#pragma once

#include <ctime>
#include <string>

#include "core/context.h"

// ---- Format choice ----
// The report forms. A writer names its test order as a string of the letters
// H (HTML), C (CSV), X (XML) and T (text); the first whose flag is set wins,
// and text when none is.
enum class Form { Text, Html, Csv, Xml };
Form PickForm(const GlobalData* G, const char* order);

// ---- Centred titles, rules, dates ----
void Center(const char* text);
void Center_HTML(const char* visible, const char* marked);
// Opens an HTML section title: "<b><font color=\"%s\">" with the header colour.
void SectionTitleOpen(const GlobalData* G);
std::string get_date(time_t t);
// "  %s%s\n\n" with two halves of 36 characters of ch ('_' or '-').
void WriteRule(char ch);

// ---- Names and file headings ----
void AdjNameLength(const char* name, std::string& out, int width, int indent, const GlobalData* G);
// Whether AdjNameLength gives the name back as it is (no wrap, no cut).
bool NameShownWhole(const char* name, int width, const GlobalData* G);
void ShowFileLine(const char* name, time_t date, long size, int totals_form, int no_rule,
                  GlobalData* G);
std::string PathFile(const char* path, const GlobalData* G);
std::string HTMLPathFile(const char* path, const GlobalData* G);

// ---- The end of a report ----
// The closing lines of a report: the banner line when configured and the
// format's trailer.
void WriteReportTrailer(GlobalData* G);
// Writes "</pre></body></html>" when the report is HTML.
void CloseHtml(GlobalData* G);

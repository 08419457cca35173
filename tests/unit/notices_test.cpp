// Quality notices: the raising rule, the long forms of every member of the
// emitter family in its three variants, the one-line forms, the notice
// summary and the quality line.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/analysis.h"
#include "report_capture.h"
#include "test_files.h"

namespace {

using testfiles::CaptureReport;
using testfiles::GPtr;

// A context with every notice switched on, quality notices on (-n), the
// thresholds at their defaults and the current file src/a.c at line 7.
GPtr NoticeContext() {
  // Later tests change single fields of this context after it is built, so each test starts from a
  // fresh one. The counters, the store and the state for notices 22 and 55 all live in G and would
  // carry over from one case to the next if a context were shared.
  GPtr G = testfiles::NewDefaultG();
  // Slot 0 is left alone because it belongs to no notice; RaiseNotice turns the number 0 down.
  // With the other slots on, a silent member in a test has to be silent because of the one
  // condition which that test sets.
  for (int n = 1; n < kNoticeSlots; n++) G->setup->notice_enable[n] = 1;
  // This flag lets the long forms out. The rule table clears it for one row to show that a notice
  // is then still counted, with nothing written.
  G->setup->notices_flag = 1;
  G->file_name = "src/a.c";
  // The 7 turns up in most expected texts. The exceptions take their line from elsewhere: 22 reads
  // notice22_line, 24 gets the line as an argument, and 40 and 41 get both a file and a line.
  G->line_no = 7;
  G->setup->html_notice_color = "#FF0000";
  // The two colours are different so that a mix-up shows. The notice colour wraps the word Notice,
  // while this one wraps the title of the HTML summary.
  G->setup->html_header_color = "#993300";
  // The limits from here on are printed in the expected texts, for instance "terminal width of 80"
  // and "specified limit of 6", so changing one here means changing the matching strings in
  // kFamily. The raising calls pass values beyond them, such as a length of 95 against 80 or a
  // complexity of 12 against 10.
  G->setup->max_line_length = 80;
  G->setup->max_return_points = 1;
  G->setup->max_cyclomatic = 10;
  G->setup->max_interface_complexity = 6;
  G->setup->max_class_methods = 100;
  G->setup->max_inheritance_depth = 4;
  G->setup->max_derived_children = 10;
  // A minimum of 0 still lets notice 48 be raised, since its comparison includes equality: the
  // family row passes 0 logical lines and expects "0 is <= to the specified minimum of 0".
  G->setup->min_function_lloc = 0;
  G->setup->max_scope_depth = 7;
  // An ordinary function name is needed for notice 49, which is not raised when the current name
  // is that of a destructor. The condition table puts "A::~A" here to show that.
  snprintf(G->func_name, sizeof G->func_name, "%s", "f");
  return G;
}

// Counts the occurrences kept for the summary. This is separate from notice_total and
// notice_count, which also go up for notices that are written in long form or not written at all.
int ListCount(const GlobalData* G) { return G->run->notice_list.size(); }

// ---- Every member of the family, in each variant ----

struct FamilyCase {
  // The name serves as the label in failure messages, which matters because a single test loops
  // over the whole table.
  const char* name;
  // The number doubles as the index into notice_enable and notice_count, so it has to be the
  // number that the raise call really uses, or the count checks look at the wrong slot.
  int notice;
  // A plain function pointer, so the lambdas in the table cannot capture anything and must get all
  // they need through G. Some of them first set the state their member depends on: 22 sets the
  // line and kind of the keyword, 39 sets struct_flag and 55 sets the scope depth.
  void (*raise)(GlobalData* G);
  // PlainForm hands this text to the raising rule tests too, so the long forms of 26 and 55 are
  // written down once.
  const char* plain;
  const char* reordered;
  const char* html;  // the HTML form of 48 writes "<=" as "&lt;=" (well-formed pages)
};

// The texts are compared byte for byte, and a variant is not just a rearranged copy of another.
// The HTML form of 27, for example, has no line number, that of 42 breaks its lines elsewhere, and
// 43 has a comma after the line number where the reordered form has a colon. Each form starts with
// an empty line, and 40 and 41 also end with one. A new member needs one row with all three texts,
// and the family tests then cover it.
const FamilyCase kFamily[] = {
    {"EmitLineLengthNotice", 1, [](GlobalData* G) { EmitFamilyNotice(1, G->line_no, 95, G->setup->max_line_length, nullptr, G); },
    "\n"
     "    Notice #1: Line 7: Line character length = 95.  This width\n"
     "           exceeds the standard terminal width of 80 characters.\n",
    "\n"
     "    Line 7: Notice #1: Line character length = 95.  This width\n"
     "           exceeds the standard terminal width of 80 characters.\n",
    "\n"
     "    <font color=\"#FF0000\"><b>Notice</b></font> #1: <b>Line 7</b>: Line character length = <b>95</b>.  This width\n"
     "           exceeds the standard terminal width of 80 characters.\n"
    },
    {"EmitScopeError", 22, [](GlobalData* G) { G->setup->function_flag = 1; G->notice22_line = 5; G->notice22_kind = 4; EmitScopeError(G); },
    "\n"
     "    Notice #22: Line 5: The keyword, 'if', appears not to be delimited\n"
     "           with scope { .. } operators around its content.  This\n"
     "           could cause a maintenance problem where code falls outside\n"
     "           the intended scope of the 'if' statement.\n",
    "\n"
     "    Line 5: Notice #22: The keyword, 'if', appears not to be delimited\n"
     "           with scope { .. } operators around its content.  This\n"
     "           could cause a maintenance problem where code falls outside\n"
     "           the intended scope of the 'if' statement.\n",
    "\n"
     "    <font color=\"#FF0000\"><b>Notice</b></font> #22: <b>Line 5</b>: The keyword, '<b>if</b>', appears not to be delimited\n"
     "           with scope { .. } operators around its content.  This\n"
     "           could cause a maintenance problem where code falls outside\n"
     "           the intended scope of the '<b>if</b>' statement.\n"
    },
    {"CPP_Symbol", 24, [](GlobalData* G) { CPP_Symbol(9, "class", G); },
    "\n"
     "    Notice #24: Line 9: An ANSI C++ keyword 'class' has been found\n"
     "           within a C file.  This will cause a compile error if this file\n"
     "           is compiled with a C++ compiler.  It is suggested that this\n"
     "           symbol name be changed to a non-conflicting name for C to\n"
     "           C++ migration.\n",
    "\n"
     "    Line 9: Notice #24: An ANSI C++ keyword 'class' has been found\n"
     "           within a C file.  This will cause a compile error if this file\n"
     "           is compiled with a C++ compiler.  It is suggested that this\n"
     "           symbol name be changed to a non-conflicting name for C to\n"
     "           C++ migration.\n",
    "\n"
     "    <font color=\"#FF0000\"><b>Notice</b></font> #24: <b>Line 9</b>: An ANSI C++ keyword '<b>class</b>' has been found\n"
     "           within a C file.  This will cause a compile error if this file\n"
     "           is compiled with a C++ compiler.  It is suggested that this\n"
     "           symbol name be changed to a non-conflicting name for C to\n"
     "           C++ migration.\n"
    },
    {"EmitVoidStarNotice", 26, [](GlobalData* G) { EmitVoidStarNotice(G); },
    "\n"
     "    Notice #26: Line 7: The type 'void *' has been identified.\n"
     "           This data type is type independent, whereby it\n"
     "           prevents the compiler from checking the types\n"
     "           of variables and parameters.\n",
    "\n"
     "    Line 7: Notice #26: The type 'void *' has been identified.\n"
     "           This data type is type independent, whereby it\n"
     "           prevents the compiler from checking the types\n"
     "           of variables and parameters.\n",
    "\n"
     "    <font color=\"#FF0000\"><b>Notice</b></font> #26: <b>Line 7</b>: The type <b>void *</b> has been identified.\n"
     "           This data type is type independent, whereby it\n"
     "           prevents the compiler from checking the types\n"
     "           of variables and parameters.\n"
    },
    {"Notice_Return_Limit", 27, [](GlobalData* G) { Notice_Return_Limit(3, G); },
    "\n"
     "    Notice #27: Line 7: The number of function return points\n"
     "           3 exceeds the specified limit of 1.\n",
    "\n"
     "    Line 7: Notice #27: The number of function return points\n"
     "           3 exceeds the specified limit of 1.\n",
    "\n"
     "    <font color=\"#FF0000\"><b>Notice</b></font> #27: The number of function return points\n"
     "           <b>3</b> exceeds the specified limit of <b>1</b>.\n"
    },
    {"Notice_Logical_Limit", 28, [](GlobalData* G) { Notice_Logical_Limit(12, G); },
    "\n"
     "    Notice #28: Line 7: The function cyclomatic complexity of\n"
     "           12 exceeds the specified limit of 10.\n",
    "\n"
     "    Line 7: Notice #28: The function cyclomatic complexity of\n"
     "           12 exceeds the specified limit of 10.\n",
    "\n"
     "    <font color=\"#FF0000\"><b>Notice</b></font> #28: The function cyclomatic complexity of\n"
     "           <b>12</b> exceeds the specified limit of <b>10</b>.\n"
    },
    {"Notice_Interface_Limit", 29, [](GlobalData* G) { Notice_Interface_Limit(8, G); },
    "\n"
     "    Notice #29: Line 7: The number of function input parameters,\n"
     "           8 exceeds the specified limit of 6.\n",
    "\n"
     "    Line 7: Notice #29: The number of function input parameters,\n"
     "           8 exceeds the specified limit of 6.\n",
    "\n"
     "    <font color=\"#FF0000\"><b>Notice</b></font> #29: The number of function input parameters,\n"
     "           <b>8</b> exceeds the specified limit of <b>6</b>.\n"
    },
    {"EmitUsingNamespace", 32, [](GlobalData* G) { EmitUsingNamespace(G); },
    "\n"
     "    Notice #32: Line 7: The construct 'using namespace' has\n"
     "           been identified.  This type of design can lead to\n"
     "           spurious name collisions during integration.\n",
    "\n"
     "    Line 7: Notice #32: The construct 'using namespace' has\n"
     "           been identified.  This type of design can lead to\n"
     "           spurious name collisions during integration.\n",
    "\n"
     "    <font color=\"#FF0000\"><b>Notice</b></font> #32: <b>Line 7</b>: The construct <b>using namespace</b> has\n"
     "           been identified.  This type of design can lead to\n"
     "           spurious name collisions during integration.\n"
    },
    {"EmitClassPointerNotice", 34, [](GlobalData* G) { EmitClassPointerNotice(G); },
    "\n"
     "    Notice #34: Line 7: A pointer to a data object has been detected\n"
     "           within the specification for a class.  This class must\n"
     "           be inspected to insure proper memory allocation and\n"
     "           de-allocation.  This class must implement a public copy\n"
     "           constructor or a private copy constructor where by the\n"
     "           compiler will enforce no pass-by-value.\n",
    "\n"
     "    Line 7: Notice #34: A pointer to a data object has been detected\n"
     "           within the specification for a class.  This class must\n"
     "           be inspected to insure proper memory allocation and\n"
     "           de-allocation.  This class must implement a public copy\n"
     "           constructor or a private copy constructor where by the\n"
     "           compiler will enforce no pass-by-value.\n",
    "\n"
     "    <font color=\"#FF0000\"><b>Notice</b></font> #34: <b>Line 7</b>: A pointer to a data object has been detected\n"
     "           within the specification for a class.  This class must\n"
     "           be inspected to insure proper memory allocation and\n"
     "           de-allocation.  This class must implement a public copy\n"
     "           constructor or a private copy constructor where by the\n"
     "           compiler will enforce no pass-by-value.\n"
    },
    {"EmitClassPublicDataNotice", 35, [](GlobalData* G) { EmitClassPublicDataNotice(G); },
    "\n"
     "    Notice #35: Line 7: Public data has been identified with a class\n"
     "           specification.  This design breaks object encapsulation\n"
     "           allowing free access from other objects and functions.\n",
    "\n"
     "    Line 7: Notice #35: Public data has been identified with a class\n"
     "           specification.  This design breaks object encapsulation\n"
     "           allowing free access from other objects and functions.\n",
    "\n"
     "    <font color=\"#FF0000\"><b>Notice</b></font> #35: <b>Line 7</b>: Public data has been identified with a class\n"
     "           specification.  This design breaks object encapsulation\n"
     "           allowing free access from other objects and functions.\n"
    },
    {"EmitClassProtectedDataNotice", 36, [](GlobalData* G) { EmitClassProtectedDataNotice(G); },
    "\n"
     "    Notice #36: Line 7:  Protected data has been identified with a class\n"
     "           specification.  This design allows the protected data\n"
     "           to be freely accessed down the inheritance tree.\n",
    "\n"
     "    Line 7: Notice #36: Protected data has been identified with a class\n"
     "           specification.  This design allows the protected data\n"
     "           to be freely accessed down the inheritance tree.\n",
    "\n"
     "    <font color=\"#FF0000\"><b>Notice</b></font> #36: <b>Line 7</b>: Protected data has been identified with a class\n"
     "           specification.  This design allows the protected data\n"
     "           to be freely accessed down the inheritance tree.\n"
    },
    {"EmitVirtualDestructorNotice", 37, [](GlobalData* G) { EmitVirtualDestructorNotice(G); },
    "\n"
     "    Notice #37: Line 7: This class does not appear to contain a\n"
     "           virtual destructor when this class defines a virtual\n"
     "           method.  This condition will cause a incomplete class\n"
     "           destruction of the derived classes from this base class.\n",
    "\n"
     "    Line 7: Notice #37: This class does not appear to contain a\n"
     "           virtual destructor when this class defines a virtual\n"
     "           method.  This condition will cause a incomplete class\n"
     "           destruction of the derived classes from this base class.\n",
    "\n"
     "    <font color=\"#FF0000\"><b>NOTICE</b></font> #37: <b>Line 7</b>: This class does not appear to contain a\n"
     "           virtual destructor when this class defines a virtual\n"
     "           method.  This condition will cause a incomplete class\n"
     "           destruction of the derived classes from this base class.\n"
    },
    {"EmitExceptionNotice", 38, [](GlobalData* G) { EmitExceptionNotice(G); },
    "\n"
     "    Notice #38: Line 7: Exception handling 'try' - 'catch' has been\n"
     "           identified.  Exception handling can be a form indirect logic\n"
     "           control similar to a goto.  The use of exception handling\n"
     "           should be driven by the design and not casually imposed\n"
     "           upon the code.\n",
    "\n"
     "    Line 7: Notice #38: Exception handling 'try' - 'catch' has been\n"
     "           identified.  Exception handling can be a form indirect logic\n"
     "           control similar to a goto.  The use of exception handling\n"
     "           should be driven by the design and not casually imposed\n"
     "           upon the code.\n",
    "\n"
     "    <font color=\"#FF0000\"><b>Notice</b></font> #38: <b>Line 7</b>: Exception handling 'try' - 'catch' has been\n"
     "           identified.  Exception handling can be a form indirect logic\n"
     "           control similar to a goto.  The use of exception handling\n"
     "           should be driven by the design and not casually imposed\n"
     "           upon the code.\n"
    },
    {"EmitClassFunctionNotice", 39, [](GlobalData* G) { G->struct_flag = 1; EmitClassFunctionNotice(G); },
    "\n"
     "    Notice #39: Line 7: The Number of struct methods exceeds the specified\n"
     "           maximum of 100 methods (public, protected and private).\n",
    "\n"
     "    Line 7: Notice #39: The Number of struct methods exceeds the specified\n"
     "           maximum of 100 methods (public, protected and private).\n",
    "\n"
     "    <font color=\"#FF0000\"><b>Notice</b></font> #39: The number of struct methods exceeds the specified\n"
     "           maximum of 100 methods (public, protected and private).\n"
    },
    {"EmitInheritanceDepthNotice", 40, [](GlobalData* G) { EmitInheritanceDepthNotice("src/b.h", 12, G); },
    "\n"
     "    Notice #40: File src/b.h: Line 12\n"
     "           The depth of the inheritance tree is greater than the specified\n"
     "           maximum value, 4.  This condition can be attributed to mixing\n"
     "           the Is-A and Has-A relationships and can make maintenance\n"
     "           very difficult.\n"
     "\n",
    "\n"
     "    File src/b.h: Line 12: Notice #40\n"
     "           The depth of the inheritance tree is greater than the specified\n"
     "           maximum value, 4.  This condition can be attributed to mixing\n"
     "           the Is-A and Has-A relationships and can make maintenance\n"
     "           very difficult.\n"
     "\n",
    "\n"
     "    <font color=\"#FF0000\"><b>Notice</b></font> #40: <b>File src/b.h: Line 12</b>\n"
     "           The depth of the inheritance tree is greater than the specified\n"
     "           maximum value, <b>4</b>.  This condition can be attributed\n"
     "           to mixing the Is-A and Has-A relationships and can make maintenance\n"
     "           very difficult.\n"
     "\n"
    },
    {"EmitNumberOfChildrenNotice", 41, [](GlobalData* G) { EmitNumberOfChildrenNotice("src/b.h", 12, G); },
    "\n"
     "    Notice #41: File src/b.h: Line 12\n"
     "           The number of direct child classes derived from the parent\n"
     "           exceed the specified maximum, 10. This condition may indicated\n"
     "           that the base class could be parameterized to accomplish the\n"
     "           variability of the children. This creates an obscure design\n"
     "           with difficult maintenance\n"
     "\n",
    "\n"
     "    File src/b.h: Line 12: Notice #41\n"
     "           The number of direct child classes derived from the parent\n"
     "           exceed the specified maximum, 10. This condition may indicated\n"
     "           that the base class could be parameterized to accomplish the\n"
     "           variability of the children. This creates an obscure design\n"
     "           with difficult maintenance\n"
     "\n",
    "\n"
     "    <font color=\"#FF0000\"><b>NOTICE</b></font> #41: <b>File src/b.h: Line 12</b>\n"
     "           The number of direct child classes derived from the parent\n"
     "           exceed the specified maximum, <b>10</b>. This condition may\n"
     "           indicated that the base class could be parameterized to \n"
     "           accomplish the variability of the children. This creates\n"
     "           an obscure design with difficult maintenance\n"
     "\n"
    },
    {"EmitMultipleInheritanceNotice", 42, [](GlobalData* G) { EmitMultipleInheritanceNotice("Derived", G); },
    "\n"
     "    Notice #42: File src/a.c: Line 7\n"
     "           Class multiple inheritance has been identified for class Derived.\n"
     "           Multiple inheritance should be driven by the design and\n"
     "           never imposed as an ad-hoc solution in implementation.\n"
     "           Unexpected object behavior may result and maintenance may\n"
     "           be difficult.\n",
    "\n"
     "    File src/a.c: Line 7: Notice #42\n"
     "           Class multiple inheritance has been identified for class Derived.\n"
     "           Multiple inheritance should be driven by the design and\n"
     "           never imposed as an ad-hoc solution in implementation.\n"
     "           Unexpected object behavior may result and maintenance may\n"
     "           be difficult.\n",
    "\n"
     "    <font color=\"#FF0000\"><b>NOTICE</b></font> #42: <b>Line 7:</b> Class multiple inheritance has been\n"
     "           identified for class <b>Derived</b>.\n"
     "           Multiple inheritance should be driven by the design and\n"
     "           never imposed as an ad-hoc solution in implementation.\n"
     "           Unexpected object behavior may result and maintenance may\n"
     "           be difficult.\n"
    },
    {"EmitContinueNotice", 43, [](GlobalData* G) { EmitContinueNotice(G); },
    "\n"
     "    Notice #43: Line 7, The keyword 'continue' has been found.\n"
     "           The use of 'continue' can create code which is difficult\n"
     "           to maintain where the logic flow jumps to the beginning\n"
     "           of the framing control structure.\n",
    "\n"
     "    Line 7: Notice #43: The keyword 'continue' has been found.\n"
     "           The use of 'continue' can create code which is difficult\n"
     "           to maintain where the logic flow jumps to the beginning\n"
     "           of the framing control structure.\n",
    "\n"
     "    <font color=\"#FF0000\"><b>Notice</b></font> #43: <b>Line 7</b>: The keyword 'continue' has been found.\n"
     "           The use of 'continue' can create code which is difficult\n"
     "           to maintain where the logic flow jumps to the beginning\n"
     "           of the framing control structure.\n"
    },
    {"EmitBreakNotice", 44, [](GlobalData* G) { EmitBreakNotice(G); },
    "\n"
     "    Notice #44: Line 7, The keyword 'break' has been identified\n"
     "           outside a 'switch' logic control structure.  The use\n"
     "           of 'break' interrupts the linear logic flow and can create\n"
     "           source code which is difficult to maintain.\n",
    "\n"
     "    Line 7: Notice #44: The keyword 'break' has been identified\n"
     "           outside a 'switch' logic control structure.  The use\n"
     "           of 'break' interrupts the linear logic flow and can create\n"
     "           source code which is difficult to maintain.\n",
    "\n"
     "    <font color=\"#FF0000\"><b>Notice</b></font> #44: <b>Line 7</b>: The keyword 'break' has been identified\n"
     "           outside a 'switch' logic control structure.  The use\n"
     "           of 'break' interrupts the linear logic flow and can create\n"
     "           source code which is difficult to maintain.\n"
    },
    {"EmitNewDelNotice", 45, [](GlobalData* G) { EmitNewDelNotice(G); },
    "\n"
     "    Notice #45: File src/a.c: Line 7\n"
     "           New and delete counts do not match for this file.\n"
     "           This could indicate the potential for a memory leak.\n",
    "\n"
     "    File src/a.c: Line 7: Notice #45\n"
     "           New and delete counts do not match for this file.\n"
     "           This could indicate the potential for a memory leak.\n",
    "\n"
     "    <font color=\"#FF0000\"><b>NOTICE</b></font> #45: New and delete counts do not match for this file.\n"
     "           This could indicate the potential for a memory leak.\n"
    },
    {"Notice_MinFuncLloc", 48, [](GlobalData* G) { Notice_MinFuncLloc(0, G); },
    "\n"
     "    Notice #48: Line 7: The number of logical lines of code or statements\n"
     "           0 is <= to the specified minimum of 0.  This could\n"
     "           indicate a null function with no operational purpose.\n",
    "\n"
     "    Line 7: Notice #48: The number of logical lines of code or statements\n"
     "           0 is <= to the specified minimum of 0.  This could\n"
     "           indicate a null function with no operational purpose.\n",
    "\n"
     "    <font color=\"#FF0000\"><b>Notice</b></font> #48: The number of logical lines of code or statements\n"
     "           <b>0</b> is &lt;= to the specified minimum of <b>0</b>.  This could\n"
     "           indicate a null function with no operational purpose.\n"
    },
    {"Notice_FuncNoParams", 49, [](GlobalData* G) { Notice_FuncNoParams(G); },
    "\n"
     "    Notice #49: Line 7: The function has no input parameters or void.\n"
     "           Suggest using explicit parameters for interface clarity.\n",
    "\n"
     "    Line 7: Notice #49: The function has no input parameters or void.\n"
     "           Suggest using explicit parameters for interface clarity.\n",
    "\n"
     "    <font color=\"#FF0000\"><b>Notice</b></font> #49: The function contains no input parameters or void.\n"
     "           Suggest using explict parameters for interface clarity.\n"
    },
    {"EmitNumericAssignment", 50, [](GlobalData* G) { EmitNumericAssignment(" 5;", G); },
    "\n"
     "    Notice #50: Line 7, A variable has been identified which is\n"
     "           assigned to a literal number.  Symbolic constants should\n"
     "           be used to enhance maintainability.\n",
    "\n"
     "    Line 7: Notice #50: A variable has been identified which is\n"
     "           assigned to a literal number.  Symbolic constants should\n"
     "           be used to enhance maintainability.\n",
    "\n"
     "    <font color=\"#FF0000\"><b>Notice</b></font> #50: <b>Line 7</b>: A variable has been identified which is\n"
     "           assigned to a literal number.  Symbolic constants should\n"
     "           be used to enhance maintainability.\n"
    },
    {"EmitNoComment", 53, [](GlobalData* G) { EmitNoComment(53, "struct", G); },
    "\n"
     "    Notice #53: Line 7, A struct has been identified which does not\n"
     "           have a preceding comment.  Comments that detail the purpose,\n"
     "           algorithms, and parameter/return definitions are suggested.\n",
    "\n"
     "     Line 7: Notice #53: A struct has been identified which does not\n"
     "           have a preceding comment.  Comments that detail the purpose,\n"
     "           algorithms, and parameter/return definitions are suggested.\n",
    "\n"
     "    <font color=\"#FF0000\"><b>Notice</b></font> #53: <b>Line 7</b>: A struct has been identified which does not\n"
     "           have a preceding comment.  Comments that detail the purpose,\n"
     "           algorithms, and parameter/return definitions are suggested.\n"
    },
    {"EmitScopeNotice", 55, [](GlobalData* G) { G->setup->function_flag = 1; G->function_scope = 9; EmitScopeNotice(G); },
    "\n"
     "    Notice #55: Line 7\n"
     "           The depth of scope '9' exceeds the notice limit of 7.\n",
    "\n"
     "    Line 7: Notice #55\n"
     "           The depth of scope '9' exceeds the notice limit of 7.\n",
    "\n"
     "    <font color=\"#FF0000\"><b>Notice</b></font> #55: <b>Line 7</b>\n"
     "           The depth of scope '<b>9</b>' exceeds the notice limit of 7.\n"
    },
    {"EmitBreakBreak", 56, [](GlobalData* G) { EmitBreakBreak(G); },
    "\n"
     "    Notice #56: Line 7, Sequential 'break' keyword have been\n"
     "           identified without a respective case statement.  This is an\n"
     "           extremely poor programming construct and denotes an attempt to\n"
     "           circumvent TVK break/case quality notice.\n",
    "\n"
     "    Line 7: Notice #56: Sequential 'break' keyword have been\n"
     "           identified without a respective case statement.  This is an\n"
     "           extremely poor programming construct and denotes an attempt to\n"
     "           circumvent TVK break/case quality notice.\n",
    "\n"
     "    <font color=\"#FF0000\"><b>Notice</b></font> #56: <b>Line 7</b>: Sequential 'break' keyword have been\n"
     "           identified without a respective case statement.  This is an\n"
     "           extremely poor programming construct and denotes an attempt to\n"
     "           circumvent TVK break/case quality notice.\n"
    },
};

// The plain long form of a member in the context of NoticeContext.
const char* PlainForm(int notice) {
  // A linear search that returns the first row with the number, so a number should have one row in
  // the table.
  for (const FamilyCase& c : kFamily) {
    if (c.notice == notice) return c.plain;
  }
  // A number that is not in the table gives an empty text, which a caller would then compare with
  // the output as if silence were expected. The callers ask for 26 and 55, and both have rows.
  return "";
}

// The numeric value is printed when a long form differs: 0 is plain, 1 reordered and 2 HTML.
// Reordering the enumerators changes what those messages mean.
enum class Variant { kPlain, kReordered, kHtml };

// Raises one member in one variant and returns what it wrote. The changes stay in G, so the caller
// can read the counters and the store afterwards. State that a row's lambda prepares is set inside
// the capture as well, immediately before the member runs.
std::string RaiseIn(const FamilyCase& c, Variant v, GlobalData* G) {
  // Both flags are assigned on each call, not just switched on, so that at most one of them is
  // set. If both were left on, the HTML form would win and a reordered case would test the wrong
  // text.
  G->setup->reorder_notice_line = v == Variant::kReordered;
  G->setup->html_flag = v == Variant::kHtml;
  return CaptureReport([&] { c.raise(G); });
}

TEST(NoticeFamily, EveryLongFormInEveryVariant) {
  for (const FamilyCase& c : kFamily) {
    // Pairs each variant with its column of the table. The wanted texts are plain C strings, but
    // the captured output is a std::string, so the comparison below is by content and not by
    // address.
    const std::pair<Variant, const char*> variants[] = {
        {Variant::kPlain, c.plain}, {Variant::kReordered, c.reordered}, {Variant::kHtml, c.html}};
    for (const auto& [variant, want] : variants) {
      // A new context for each variant keeps the expected counts at 1. With one context per member
      // the total would reach 3 by the last variant.
      GPtr G = NoticeContext();
      EXPECT_EQ(RaiseIn(c, variant, G.get()), want) << c.name << " variant " << static_cast<int>(variant);
      EXPECT_EQ(G->notice_total, 1) << c.name;
      EXPECT_EQ(G->notice_count[c.notice], 1) << c.name;
      EXPECT_EQ(ListCount(G.get()), 0) << c.name << ": a long form is never recorded";
    }
  }
}

TEST(NoticeFamily, EveryMemberIsSilentWhenItsNoticeIsOff) {
  for (const FamilyCase& c : kFamily) {
    GPtr G = NoticeContext();
    // Just the member's own slot is cleared and the others stay on. A member that checked the
    // wrong slot would therefore still write its text and fail here.
    G->setup->notice_enable[c.notice] = 0;
    EXPECT_EQ(RaiseIn(c, Variant::kPlain, G.get()), "") << c.name;
    // A notice that is off is not counted either. That differs from notices_flag being 0, where
    // the text is dropped but the count still goes up.
    EXPECT_EQ(G->notice_total, 0) << c.name;
    EXPECT_EQ(G->notice_count[c.notice], 0) << c.name;
  }
}

TEST(NoticeFamily, EveryMemberGivesItsOneLineFormWithNs) {
  for (const FamilyCase& c : kFamily) {
    GPtr G = NoticeContext();
    // Both flags are needed. With notice_list_flag alone the long form is written and nothing is
    // recorded, as the rule table shows.
    G->setup->notice_list_flag = G->setup->notice_single_line = 1;
    const std::string out = RaiseIn(c, Variant::kPlain, G.get());
    // This is an ASSERT because the next line reads record 0, which does not exist in an empty
    // store. A failure ends the whole test, so later members are not tried in that run.
    ASSERT_EQ(ListCount(G.get()), 1) << c.name;
    const NoticeRecords::View rec = G->run->notice_list.At(0);
    EXPECT_EQ(rec.type, c.notice) << c.name;
    // The short text of 22 is put together from the keyword kind, here 4 for 'if', so it cannot be
    // taken from the catalogue. For the other members the text comes from GetNoticeStr, which
    // means that this test checks the layout of the line and not the wording.
    const std::string text = c.notice == 22 ? "'if' is not bound with scope braces {}"
                                            : GetNoticeStr(c.notice, G.get());
    EXPECT_EQ(out, StrPrintf("  Notice #%4d: Line %4d, %s\n", c.notice, rec.line, text.c_str()))
        << c.name;
  }
}

// Names from the source are escaped in HTML.
TEST(NoticeFamily, NamesAreEscapedInHtml) {
  GPtr G = NoticeContext();
  G->setup->html_flag = 1;
  // The name holds four kinds of special character, and each must be escaped exactly once:
  // A<B>&'x' becomes A&lt;B&gt;&amp;&apos;x&apos;. Escaping the ampersand after the brackets would
  // turn &lt; into &amp;lt; and fail this check.
  const std::string out = CaptureReport([&] { EmitMultipleInheritanceNotice("A<B>&'x'", G.get()); });
  EXPECT_NE(out.find("class <b>A&lt;B&gt;&amp;&apos;x&apos;</b>."), std::string::npos) << out;
  // The colour goes inside a quoted attribute, where a raw double quote would end the attribute
  // early. It therefore has to come out as &quot;. The HTML flag set above is still on for this
  // second capture.
  G->setup->html_notice_color = "\"red\"";
  const std::string coloured = CaptureReport([&] { EmitVoidStarNotice(G.get()); });
  EXPECT_NE(coloured.find("<font color=\"&quot;red&quot;\">"), std::string::npos) << coloured;
}

// The further conditions of the members that have them.
struct ConditionCase {
  const char* name;
  // Runs after NoticeContext and before the raise, so it overrides the defaults. Rows that need no
  // special state pass an empty lambda, since the test calls this pointer without checking it.
  void (*setup)(GlobalData* G);
  void (*raise)(GlobalData* G);
  // The expected notice_total after one raise, which is 0 or 1 in this table.
  int counted;
};

// Where a row needs no arguments, the emitter itself is the function pointer. Some rows exist to
// be read in pairs: " 0;" is not counted by default, yet " 0.0;" is once zero_literal_flag is on.
// The row with EmitNoComment(50) stays at 0 although slot 50 is on, because that member accepts 51
// to 54. The last two rows leave out function_flag, which the family rows for 22 and 55 do set.
const ConditionCase kConditions[] = {
    {"24 on an #error line", [](GlobalData* G) { G->error_directive = 1; },
     [](GlobalData* G) { CPP_Symbol(7, "new", G); }, 0},
    {"34 in a struct", [](GlobalData* G) { G->struct_flag = 1; }, EmitClassPointerNotice, 0},
    {"34 after an assignment", [](GlobalData* G) { G->assignment_flag = 1; },
     EmitClassPointerNotice, 0},
    {"35 in a struct", [](GlobalData* G) { G->struct_flag = 1; }, EmitClassPublicDataNotice, 0},
    {"35 inside an enum", [](GlobalData* G) { G->enum_state = 1; }, EmitClassPublicDataNotice, 0},
    {"35 event member ignored", [](GlobalData* G) { G->member_event = G->setup->ignore_public_event = 1; },
     EmitClassPublicDataNotice, 0},
    {"35 event member counted",
     [](GlobalData* G) {
       // The neighbouring event row sets both fields to 1 and expects silence. Here the member is
       // still an event but the ignore setting is 0, and the notice is counted, so it takes the
       // two together to suppress it.
       G->member_event = 1;
       G->setup->ignore_public_event = 0;
     },
     EmitClassPublicDataNotice, 1},
    {"35 const member ignored", [](GlobalData* G) { G->member_const = G->setup->ignore_public_const = 1; },
     EmitClassPublicDataNotice, 0},
    {"35 delegate member ignored",
     [](GlobalData* G) { G->member_delegate = G->setup->ignore_public_delegate = 1; },
     EmitClassPublicDataNotice, 0},
    {"36 in a struct", [](GlobalData* G) { G->struct_flag = 1; }, EmitClassProtectedDataNotice, 0},
    {"44 inside a switch", [](GlobalData* G) { G->switch_depth = 1; }, EmitBreakNotice, 0},
    {"49 in a destructor", [](GlobalData* G) { snprintf(G->func_name, 8, "%s", "A::~A"); },
     Notice_FuncNoParams, 0},
    {"50 zero literal", [](GlobalData*) {}, [](GlobalData* G) { EmitNumericAssignment(" 0;", G); },
     0},
    {"50 zero literal counted", [](GlobalData* G) { G->setup->zero_literal_flag = 1; },
     [](GlobalData* G) { EmitNumericAssignment(" 0.0;", G); }, 1},
    {"50 float literal", [](GlobalData*) {}, [](GlobalData* G) { EmitNumericAssignment("  2.5 ;", G); },
     1},
    {"50 name", [](GlobalData*) {}, [](GlobalData* G) { EmitNumericAssignment(" count;", G); }, 0},
    {"51-54 only", [](GlobalData*) {}, [](GlobalData* G) { EmitNoComment(50, "class", G); }, 0},
    {"22 without function analysis", [](GlobalData* G) { G->notice22_line = 3; }, EmitScopeError, 0},
    {"55 without function analysis", [](GlobalData* G) { G->function_scope = 9; }, EmitScopeNotice,
     0},
};

TEST(NoticeFamily, FurtherConditions) {
  for (const ConditionCase& c : kConditions) {
    GPtr G = NoticeContext();
    c.setup(G.get());
    // The captured text is dropped because the family test already checks it; this test is about
    // whether the notice is raised at all.
    CaptureReport([&] { c.raise(G.get()); });
    // The total is compared and not one slot, so a member that raised some other number by mistake
    // would show up here as well.
    EXPECT_EQ(G->notice_total, c.counted) << c.name;
  }
}

TEST(NoticeFamily, ScopeErrorClearsItsStateWhetherOrNotItRaises) {
  // The loop value is used both as function_flag and as the expected count: 0 means no function
  // analysis and no notice, 1 means analysis and one notice. The clearing must happen in both
  // runs.
  for (int on : {0, 1}) {
    GPtr G = NoticeContext();
    G->setup->function_flag = on;
    // Kind 3 stands for the keyword 'for', just as 4 gives 'if' in the family table.
    G->notice22_kind = 3;
    // The four fields get values above zero so that a reset can be seen. They are 3, 4, 4 and 2,
    // which add up to 13, and the sum checked at the end is 0.
    G->notice22_line = G->notice22_line_start = 4;
    G->notice22_paren = 2;
    const std::string out = CaptureReport([&] { EmitScopeError(G.get()); });
    EXPECT_EQ(G->notice_total, on);
    // Compares two truth values: the keyword must be in the text when the notice is raised and
    // must be absent when it is not.
    EXPECT_EQ(out.find("'for'") != std::string::npos, on == 1) << out;
    // The reset matters because this state lives in G between calls. A line or kind left behind
    // would still be there when the next keyword is examined.
    EXPECT_EQ(G->notice22_kind + G->notice22_line + G->notice22_line_start + G->notice22_paren, 0);
  }
}

// ---- The raising rule ----

struct RuleCase {
  const char* name;
  void (*setup)(GlobalData* G);
  const char* output;  // "long" for the long form
  // Checked against both notice_total and notice_count[26], which have to move together.
  int counted;
  // Held apart from the count because the two can differ: a notice in long form is counted but
  // gives no record, and the same goes for totals without a notice list.
  int recorded;
};

const char kShort26[] = "  Notice #  26: Line    7, void * generic type identified\n";

// The rows show the order of the rule. A disabled notice or a skip region stops everything, so
// count and record are both 0. After that the notice is counted, whatever gets written. Then the
// output is chosen: a one-line form goes with a record, a long form does not. The context already
// has notices_flag on, so the -Tp row shows that totals_flag by itself holds back the long form.
const RuleCase kRules[] = {
    {"-n: the long form", [](GlobalData*) {}, "long", 1, 0},
    {"notice off", [](GlobalData* G) { G->setup->notice_enable[26] = 0; }, "", 0, 0},
    {"skip-notices region", [](GlobalData* G) { G->skip_quality_flag = 1; }, "", 0, 0},
    {"notices off: counted only", [](GlobalData* G) { G->setup->notices_flag = 0; }, "", 1, 0},
    {"-Ns", [](GlobalData* G) { G->setup->notice_list_flag = G->setup->notice_single_line = 1; }, kShort26, 1, 1},
    {"-Nv",
     [](GlobalData* G) { G->setup->notice_list_flag = G->setup->notice_vs_format = 1; },
     "src/a.c(7) : Notice #26   - void * generic type identified\n", 1, 1},
    {"-N without s or v: the long form, recorded by nothing",
     [](GlobalData* G) { G->setup->notice_list_flag = 1; }, "long", 1, 0},
    {"-Tn", [](GlobalData* G) { G->setup->totals_flag = G->setup->notice_list_flag = G->setup->notice_by_file_flag = 1; },
     kShort26, 1, 1},
    {"-Tq", [](GlobalData* G) { G->setup->totals_flag = G->setup->notice_list_flag = 1; }, kShort26, 1, 1},
    {"-Tp", [](GlobalData* G) { G->setup->totals_flag = 1; }, "", 1, 0},
    {"-Tn with -Nv",
     [](GlobalData* G) {
       // The -Tn row without notice_vs_format writes the ordinary one-line form. Adding that flag
       // changes the layout but not the count or the record.
       G->setup->totals_flag = G->setup->notice_list_flag = G->setup->notice_by_file_flag = G->setup->notice_vs_format = 1;
     },
     "src/a.c(7) : Notice #26   - void * generic type identified\n", 1, 1},
    {"totals, -Tn in a skip-notices region",
     [](GlobalData* G) {
       // The same totals flags as in the plain -Tn row, which counts and records 1. With the skip
       // region on, both are 0, so the region is decided before any of the output modes.
       G->setup->totals_flag = G->setup->notice_list_flag = G->setup->notice_by_file_flag = 1;
       G->skip_quality_flag = 1;
     },
     "", 0, 0},
};

TEST(RaisingRule, EveryMode) {
  for (const RuleCase& c : kRules) {
    GPtr G = NoticeContext();
    c.setup(G.get());
    const std::string out = CaptureReport([&] { EmitVoidStarNotice(G.get()); });
    // The word "long" is a marker that is swapped for the real text of notice 26. It is wrapped in
    // a std::string first, since comparing the C strings directly would compare their addresses.
    const std::string want = std::string(c.output) == "long" ? PlainForm(26) : c.output;
    EXPECT_EQ(out, want) << c.name;
    EXPECT_EQ(G->notice_total, c.counted) << c.name;
    EXPECT_EQ(G->notice_count[26], c.counted) << c.name;
    EXPECT_EQ(ListCount(G.get()), c.recorded) << c.name;
  }
}

// While a function-like macro is being defined, 22 and 55 skip the third step
// of the rule: with -n nothing is written; a kept notice list still gets the
// one-line form.
TEST(RaisingRule, ADefinedMacroSkipsTheThirdStep) {
  GPtr G = NoticeContext();
  // Without function analysis notice 55 is not raised at all, and the empty output below would
  // prove nothing about macros. The depth of 9 lies above the limit of 7 for the same reason.
  G->setup->function_flag = 1;
  G->function_scope = 9;
  G->macro_call_flag = 1;
  EXPECT_EQ(CaptureReport([&] { EmitScopeNotice(G.get()); }), "");
  // The macro affects what is written and not the counting: one raise, total 1, no text, no
  // record.
  EXPECT_EQ(G->notice_total, 1);
  EXPECT_EQ(ListCount(G.get()), 0);
  // With a list kept, the raise is written and recorded even though the macro flag is still on.
  // The list holds 1 afterwards and not 2, because the first raise was counted without a record.
  G->setup->notice_list_flag = 1;  // -N
  EXPECT_EQ(CaptureReport([&] { EmitScopeNotice(G.get()); }),
            "  Notice #  55: Line    7, Scope level exceeds the defined limit of 7\n");
  EXPECT_EQ(ListCount(G.get()), 1);
  // Now the third step runs again. The list flag is still on, but neither the single-line nor the
  // -Nv flag is set, so the long form comes out, as it does in the rule table.
  G->macro_call_flag = 0;
  EXPECT_EQ(CaptureReport([&] { EmitScopeNotice(G.get()); }), PlainForm(55));
}

TEST(RaisingRule, RaiseNoticeWritesTheVariantOfTheRun) {
  GPtr G = NoticeContext();
  // The same call is repeated while the flags change in between, so any difference in output comes
  // from the run settings. The three short strings are the plain, reordered and HTML forms, in the
  // order in which RaiseNotice takes them.
  auto raise = [&] { return CaptureReport([&] { RaiseNotice(19, 40, "P\n", "R\n", "H\n", G.get()); }); };
  EXPECT_EQ(raise(), "P\n");
  G->setup->reorder_notice_line = 1;
  EXPECT_EQ(raise(), "R\n");
  // The reorder flag is still on here, so this also fixes the order of choice: HTML comes before
  // reordered.
  G->setup->html_flag = 1;
  EXPECT_EQ(raise(), "H\n");
  // Going back from HTML leaves the reordered form selected, which is what the next call needs to
  // test its empty reordered text.
  G->setup->html_flag = 0;
  EXPECT_EQ(CaptureReport([&] { RaiseNotice(19, 40, "P\n", "", "H\n", G.get()); }), "P\n")
      << "an empty reordered form is the plain one";
  // In the one-line form the three given texts are not used. The description comes from the
  // catalogue, the file from G and the line from the argument, hence src/a.c(40).
  G->setup->notice_list_flag = G->setup->notice_vs_format = 1;
  EXPECT_EQ(raise(), "src/a.c(40) : Notice #19   - File white space < 10.0%\n");
  // Five raises on one context: plain, reordered, HTML, the one with an empty reordered text, and
  // -Nv. Each counts once, whichever form it took.
  EXPECT_EQ(G->notice_total, 5);
  EXPECT_EQ(G->notice_count[19], 5);
}

TEST(RaisingRule, NumbersOutsideTheCatalogueAreNeverCounted) {
  GPtr G = NoticeContext();
  // The number is used as an array index for the counters, so values such as -1 and 1 << 30 have
  // to be turned down before any lookup. Both entry points are tried, and both must return 0 and
  // leave the total alone.
  for (int n : {0, -1, 59, 101, 1 << 30}) {
    EXPECT_EQ(RaiseNotice(n, 1, "x", "", "x", G.get()), 0) << n;
    EXPECT_EQ(EmitFamilyNotice(n, 1, 0, 0, nullptr, G.get()), 0) << n;
  }
  EXPECT_EQ(EmitFamilyNotice(2, 1, 0, 0, nullptr, G.get()), 0) << "2 has no long form here";
  EXPECT_EQ(G->notice_total, 0);
}

// ---- The one-line forms ----

struct StyleCase {
  const char* name;
  void (*setup)(GlobalData* G);
  // Notice 26 stands for the ordinary case: its text comes from the catalogue and its line from
  // the argument.
  const char* line26;
  // Notice 22 stands for the special case, where the text names the keyword and the line is that
  // of the keyword.
  const char* line22;
};

// The rows also settle which style wins: -Nv comes before HTML when both are set. In the XML row
// the keyword of 22 has no quotes around it, unlike in the other styles. XML together with -TN
// writes nothing, but the test still expects both occurrences in the store.
const StyleCase kStyles[] = {
    {"-Nv", [](GlobalData* G) { G->setup->notice_vs_format = 1; },
     "src/a.c(7) : Notice #26   - void * generic type identified\n",
     "src/a.c(5) : Notice #22   - 'if' is not bound with scope braces {}\n"},
    {"HTML", [](GlobalData* G) { G->setup->html_flag = 1; },
     "  <font color=\"#FF0000\"><b>Notice</b></font> <b>#  26</b>: Line <b>7</b>, void * generic type "
     "identified\n",
     "  <font color=\"#FF0000\"><b>Notice</b></font> <b>#  22</b>: Line <b>5</b>, 'if' is not bound "
     "with scope braces {}\n"},
    {"XML", [](GlobalData* G) { G->setup->xml_flag = 1; },
     "<notice>\n<type>26</type>\n<line>7</line><description>void * generic type "
     "identified</description>\n</notice>\n",
     "<notice>\n<type>22</type>\n<line>5</line><description>if is not bound with scope braces "
     "{}</description>\n</notice>\n"},
    {"XML with -TN", [](GlobalData* G) { G->setup->xml_flag = G->setup->totals_no_file_names_flag = 1; }, "", ""},
    {"reordered", [](GlobalData* G) { G->setup->reorder_notice_line = 1; },
     "  Line    7: Notice #  26: void * generic type identified\n",
     "  Line    5: Notice #  22: 'if' is not bound with scope braces {}\n"},
    {"plain", [](GlobalData*) {}, "  Notice #  26: Line    7, void * generic type identified\n",
     "  Notice #  22: Line    5, 'if' is not bound with scope braces {}\n"},
    {"-Nv before HTML", [](GlobalData* G) { G->setup->notice_vs_format = G->setup->html_flag = 1; },
     "src/a.c(7) : Notice #26   - void * generic type identified\n",
     "src/a.c(5) : Notice #22   - 'if' is not bound with scope braces {}\n"},
};

TEST(EmitNotice, FiveStylesAndTheScopeVariant) {
  for (const StyleCase& c : kStyles) {
    // Either flag alone must be enough to get the line written, so each style runs once with
    // notice_by_file_flag and once with notice_list_flag.
    for (int by_file : {0, 1}) {
      GPtr G = NoticeContext();
      c.setup(G.get());
      (by_file ? G->setup->notice_by_file_flag : G->setup->notice_list_flag) = 1;
      G->setup->function_flag = 1;
      G->notice22_line = 5;
      G->notice22_kind = 4;
      EXPECT_EQ(CaptureReport([&] { EmitNotice("src/a.c", 7, 26, G.get()); }), c.line26) << c.name;
      EXPECT_EQ(CaptureReport([&] { EmitNotice("src/a.c", 9, 22, G.get()); }), c.line22) << c.name;
      ASSERT_EQ(ListCount(G.get()), 2) << c.name;
      const NoticeRecords::View first = G->run->notice_list.At(0);
      const NoticeRecords::View second = G->run->notice_list.At(1);
      // The name in a view is a C string, so STREQ is used to compare its characters instead of
      // the address.
      EXPECT_STREQ(first.name, "src/a.c");
      EXPECT_EQ(first.line, 7);
      EXPECT_EQ(first.type, 26);
      EXPECT_EQ(second.line, 5) << "notice 22 records the line of its keyword";
      EXPECT_EQ(second.type, 22);
    }
  }
}

TEST(EmitNotice, WritesNothingWithoutANoticeListButAlwaysRecords) {
  GPtr G = NoticeContext();
  EXPECT_EQ(CaptureReport([&] { EmitNotice("a.c", 3, 9, G.get()); }), "");
  // The store itself refuses a null name, as a later test shows, yet the count below is 2.
  // EmitNotice therefore has to supply some name that is not null before it records.
  EXPECT_EQ(CaptureReport([&] { EmitNotice(nullptr, 3, 9, G.get()); }), "");
  EXPECT_EQ(ListCount(G.get()), 2);
}

TEST(EmitNotice, Notice22WithoutFunctionAnalysisIsAnOrdinaryNotice) {
  GPtr G = NoticeContext();
  G->setup->notice_list_flag = 1;
  G->notice22_line = 5;
  EXPECT_EQ(CaptureReport([&] { EmitNotice("a.c", 9, 22, G.get()); }),
            "  Notice #  22: Line    9, if, else, for or while not bound by scope\n");
}

TEST(EmitNotice, OutsideTextsAreEscaped) {
  GPtr G = NoticeContext();
  // With -Nv and HTML both on, the line keeps the -Nv layout but the file name is still escaped,
  // because the output ends up in an HTML page.
  G->setup->notice_list_flag = G->setup->notice_vs_format = G->setup->html_flag = 1;
  EXPECT_EQ(CaptureReport([&] { EmitNotice("<a>&b.c", 1, 9, G.get()); }),
            "&lt;a&gt;&amp;b.c(1) : Notice #9    - 'goto' keyword identified\n");
  // Switching -Nv off lets the HTML style through on the same context, so the next check sees the
  // catalogue text itself being escaped.
  G->setup->notice_vs_format = 0;
  G->setup->min_function_blank_pct = 5.0f;
  EXPECT_EQ(CaptureReport([&] { EmitNotice("a.c", 1, 46, G.get()); }),
            "  <font color=\"#FF0000\"><b>Notice</b></font> <b>#  46</b>: Line <b>1</b>, "
            "Function/Class Blank Line content less &lt; 10.0%\n")
      << "the one '<' of the catalogue is escaped in HTML";
}

// ---- The store of occurrences ----

using Occurrence = std::tuple<std::string, int32_t, int32_t>;

// Copies the store into tuples in its current order. The names become std::string values, so two
// sequences are equal when their texts are, no matter where each side keeps its characters.
std::vector<Occurrence> InStore(const NoticeRecords& store) {
  std::vector<Occurrence> out;
  store.ForEach([&](const NoticeRecords::View& d) { out.emplace_back(d.name, d.line, d.type); });
  return out;
}

// Does the same for a linked list. The node data is an untyped pointer, so the cast holds only for
// lists filled through AddNameNode, as the one in the test below is.
std::vector<Occurrence> InList(const Llist& list) {
  std::vector<Occurrence> out;
  for (const LlistNode* n = list.head; n; n = n->next) {
    const auto* d = static_cast<const NameData*>(n->data);
    out.emplace_back(d->name, d->line, d->type);
  }
  return out;
}

// The store orders its occurrences by name as a list of name records
// re-sorted by name does, ties in the reverse of their order before, also
// when sorted twice and when occurrences come after a sort; small and large
// (indexed) lists alike.
TEST(NoticeRecords, SortByNameOrdersAsTheSortedNameListDoes) {
  // The fixed seed makes each run draw the same names and lines, so a failure can be repeated.
  std::mt19937 rng(7);
  // The names are picked for the comparison: an empty one, one that is the beginning of another
  // (src/a.c and src/a.c.h), and an upper-case one. With six names, any run of 7 or more
  // occurrences must contain equal names, which is what exercises the order of ties.
  const char* const names[] = {"src/b.c", "src/a.c", "x&y.c", "", "src/a.c.h", "B.c"};
  for (int size : {1, 2, 7, 40, 3000}) {
    GPtr G = NoticeContext();
    NoticeRecords store;
    Llist list{};
    // Adds the same occurrence to both sides. The index k goes in as the type and is different for
    // each occurrence, so a swap between two entries with equal name and line can still be seen.
    auto add = [&](int k) {
      const char* name = names[rng() % 6];
      const int32_t line = static_cast<int32_t>(rng() % 50);
      ASSERT_TRUE(store.Add(name, line, k));
      ASSERT_EQ(AddNameNode(name, line, k, &list, 0, G.get()), 1);
    };
    for (int k = 0; k < size; k++) add(k);
    EXPECT_EQ(InStore(store), InList(list)) << size;
    // The second round is not a repeat of the first. Each sort reverses the order among equal
    // names, so entries 0, 1, 2 of one file become 2, 1, 0 and then 0, 1, 2 again. A store that
    // skipped sorting because it was already in order would fail here.
    for (int round = 0; round < 2; round++) {
      store.SortByName();
      LlistReorder(&list, CompName_NameData, G.get());
      EXPECT_EQ(InStore(store), InList(list)) << size << " sorted " << round + 1;
    }
    // The types carry on from size, so they stay distinct from those already added. Both sides
    // must put new entries after the sorted ones and not into their sorted place.
    for (int k = 0; k < 5; k++) add(size + k);
    EXPECT_EQ(InStore(store), InList(list)) << size << " added after";
    store.SortByName();
    LlistReorder(&list, CompName_NameData, G.get());
    EXPECT_EQ(InStore(store), InList(list)) << size << " sorted again";
    EXPECT_EQ(store.size(), list.count);
    // The list has no destructor call to rely on here, so its nodes and name records are released
    // by hand. A fresh list and a fresh store are made for each size.
    LlistDestroy(&list, NameDataFree);
  }
}

TEST(NoticeRecords, EachFileNameIsHeldOnce) {
  NoticeRecords store;
  const std::string a = "dir/a.c", b = "dir/b.c";
  // Multiples of 3 get b and the rest get a. Entries 0, 3 and 99 therefore belong to dir/b.c, and
  // entries 1 and 2 to dir/a.c.
  for (int k = 0; k < 100; k++) ASSERT_TRUE(store.Add((k % 3 ? a : b).c_str(), k, 9));
  // A null name is refused without leaving a trace, so the size stays at 100.
  EXPECT_FALSE(store.Add(nullptr, 1, 9));
  EXPECT_EQ(store.size(), 100);
  // EXPECT_EQ on two C strings compares addresses, and that is intended: equal addresses prove
  // that both entries share one copy. The STREQ lines after it check the text.
  EXPECT_EQ(store.At(1).name, store.At(2).name);  // the one copy of each name
  EXPECT_EQ(store.At(0).name, store.At(3).name);
  EXPECT_STREQ(store.At(1).name, "dir/a.c");
  EXPECT_STREQ(store.At(3).name, "dir/b.c");
  EXPECT_EQ(store.At(99).line, 99);
  // The names must stay readable through the new owner after a move. From here on only the target
  // is used.
  NoticeRecords moved = std::move(store);
  EXPECT_STREQ(moved.At(3).name, "dir/b.c");
  moved.Clear();
  EXPECT_TRUE(moved.empty());
}

// ---- The notice summary ----

GPtr SummaryContext() {
  GPtr G = NoticeContext();
  // The occurrences go straight into the store, in the order b, a, x, which is not the order of
  // their names. That lets the sorted summary be told apart from the unsorted one. The name x&y.c
  // is there for escaping, and the notice numbers 9 and 4 show the padding to two places.
  G->run->notice_list.Add("src/b.c", 12, 26);
  G->run->notice_list.Add("src/a.c", 3, 9);
  G->run->notice_list.Add("x&y.c", 1, 4);
  return G;
}

TEST(NoticeSummary, NothingWithoutNotices) {
  GPtr G = NoticeContext();
  // With an empty store even the heading and the total are left out.
  EXPECT_EQ(CaptureReport([&] { ShowNoticeSummary(G.get()); }), "");
}

struct SummaryCase {
  const char* name;
  void (*setup)(GlobalData* G);
  // A std::string and not a C string, since some of the expected texts are joined from the shared
  // heading and the centred title.
  std::string want;
};

// The heading of the text form. The HTML case builds its own, because there the colour tags go
// around the centred title and the rule stays outside them.
const std::string kSummaryHead =
    "\n" + report_test::kDashRule + report_test::Centred("~~ Quality Notice Summary ~~");

TEST(NoticeSummary, EveryForm) {
  // The forms differ in more than layout. HTML shows the bare file name and keeps the path in the
  // link, XML escapes the single quotes that text and HTML leave as they are, and -Nv combined
  // with CSV keeps the CSV heading but writes its own kind of lines. Without a sort key the order
  // is that of insertion.
  const SummaryCase cases[] = {
      {"text", [](GlobalData*) {},
       kSummaryHead +
           "\n"
           "  Total Quality Notices: 3\n"
           "  src/b.c - Notice #26: Line 12, void * generic type identified\n"
           "  src/a.c - Notice # 9: Line 3, 'goto' keyword identified\n"
           "  x&y.c - Notice # 4: Line 1, Assignment '=' within 'if' statement\n"},
      {"HTML",
       [](GlobalData* G) {
         G->setup->html_flag = 1;
         G->setup->relative_html_links = 0;
         G->setup->start_dir = "/w";
       },
       "\n" + report_test::kDashRule + "<b><font color=\"#993300\">" +
           report_test::Centred("~~ Quality Notice Summary ~~") +
           "</font></b>\n"
           "  Total Quality Notices: 3\n"
           "  <a href=\"file:///w/src/b.c\" target=\"_blank\">b.c</a> - <font "
           "color=\"#FF0000\"><b>Notice</b></font> <b>#26</b>: Line <b>12</b>, void * generic "
           "type identified\n"
           "  <a href=\"file:///w/src/a.c\" target=\"_blank\">a.c</a> - <font "
           "color=\"#FF0000\"><b>Notice</b></font> <b># 9</b>: Line <b>3</b>, 'goto' keyword "
           "identified\n"
           "  <a href=\"file:///w/x&amp;y.c\" target=\"_blank\">x&amp;y.c</a> - <font "
           "color=\"#FF0000\"><b>Notice</b></font> <b># 4</b>: Line <b>1</b>, Assignment '=' "
           "within 'if' statement\n"},
      {"CSV", [](GlobalData* G) { G->setup->csv_flag = 1; },
       "Total Quality Notices. 3\n\n"
       "Filename, Notice, Line, Description\n"
       "src/b.c, 26, 12, void * generic type identified\n"
       "src/a.c,  9, 3, 'goto' keyword identified\n"
       "x&y.c,  4, 1, Assignment '=' within 'if' statement\n"},
      {"XML", [](GlobalData* G) { G->setup->xml_flag = 1; },
       "<report>\n<name>Total Quality Notices</name>\n<notice_count>3</notice_count>\n"
       "<notice>\n<file>src/b.c</file>\n<type>26</type>\n<line>12</line>\n"
       "<description>void * generic type identified</description>\n</notice>\n"
       "<notice>\n<file>src/a.c</file>\n<type>9</type>\n<line>3</line>\n"
       "<description>&apos;goto&apos; keyword identified</description>\n</notice>\n"
       "<notice>\n<file>x&amp;y.c</file>\n<type>4</type>\n<line>1</line>\n"
       "<description>Assignment &apos;=&apos; within &apos;if&apos; statement</description>\n"
       "</notice>\n"
       "</report>\n"},
      {"-Nv, before CSV", [](GlobalData* G) { G->setup->notice_vs_format = G->setup->csv_flag = 1; },
       "Total Quality Notices. 3\n\n"
       "Filename, Notice, Line, Description\n"
       "src/b.c(12) : Notice #26 - void * generic type identified\n"
       "src/a.c(3) : Notice # 9 - 'goto' keyword identified\n"
       "x&y.c(1) : Notice # 4 - Assignment '=' within 'if' statement\n"},
  };
  for (const SummaryCase& c : cases) {
    GPtr G = SummaryContext();
    c.setup(G.get());
    EXPECT_EQ(CaptureReport([&] { ShowNoticeSummary(G.get()); }), c.want) << c.name;
  }
}

TEST(NoticeSummary, SortedByFileNameWithASortKey) {
  GPtr G = SummaryContext();
  // The same three occurrences were added as b, a, x. With a sort key they must come out as a, b,
  // x, which is checked by comparing their positions in the text.
  G->setup->sort_flag = 1;
  const std::string out = CaptureReport([&] { ShowNoticeSummary(G.get()); });
  EXPECT_LT(out.find("src/a.c - Notice"), out.find("src/b.c - Notice")) << out;
  EXPECT_LT(out.find("src/b.c - Notice"), out.find("x&y.c - Notice")) << out;
}

TEST(NoticeSummary, UserDefinedNoticeWithoutSummaryHasAnEmptyText) {
  GPtr G = NoticeContext();
  // The number 150 is put into the store directly, without going through the raising rule. Its
  // three digits also show that the two-place field widens instead of cutting the number.
  G->run->notice_list.Add("a.c", 2, 150);
  EXPECT_EQ(CaptureReport([&] { NoticeDataShow(G->run->notice_list.At(0), G.get()); }),
            "  a.c - Notice #150: Line 2, Unsupported\n")
      << "no such notice: the catalogue's row 0";
}

// A summary line holds at most 2,047 characters: the text and then the file
// name are shortened, the line end is kept, and no entity is cut.
TEST(NoticeSummary, LongLinesAreCutInTheirBuffer) {
  // The forms are 0 for text, 1 for HTML, 2 for XML and 3 for CSV, and at most one flag is set in
  // each pass.
  for (int form = 0; form < 4; form++) {
    GPtr G = NoticeContext();
    G->setup->html_flag = form == 1;
    G->setup->xml_flag = form == 2;
    G->setup->csv_flag = form == 3;
    // The name has 1000 + 1 + 3000 + 2 = 4003 characters, too many even before escaping, and each
    // & grows to five in HTML and XML. The slash is placed so that the part after it, 3002
    // characters long, is also too much for a line by itself.
    const std::string name = std::string(1000, '&') + "/" + std::string(3000, '&') + ".c";
    G->run->notice_list.Add(name.c_str(), 2, 9);
    const std::string out = CaptureReport([&] { NoticeDataShow(G->run->notice_list.At(0), G.get()); });
    EXPECT_LE(out.size(), 2047u) << form;
    // A cut that simply kept the first characters would lose the line end and join this line to
    // the next one.
    EXPECT_EQ(out.back(), '\n') << form;
    // Text and CSV write the raw &, so the check for whole entities applies to HTML and XML alone.
    if (form == 1 || form == 2) {
      for (size_t amp = out.find('&'); amp != std::string::npos; amp = out.find('&', amp + 1)) {
        // Six characters are enough to hold the longest entity accepted here, &apos;. Searching
        // backwards from position 0 works as a test for a prefix, so each & must start a complete
        // entity, including the last one before the cut.
        const std::string tail = out.substr(amp, 6);
        EXPECT_TRUE(tail.rfind("&amp;", 0) == 0 || tail.rfind("&apos;", 0) == 0) << form << tail;
      }
    }
  }
  // The counterpart to the long lines: one that fits must come out complete and unchanged.
  GPtr G = NoticeContext();
  G->run->notice_list.Add("short.c", 2, 9);
  EXPECT_EQ(CaptureReport([&] { NoticeDataShow(G->run->notice_list.At(0), G.get()); }),
            "  short.c - Notice # 9: Line 2, 'goto' keyword identified\n");
}

// ---- The quality line ----

TEST(FileMethodNotices, EveryForm) {
  struct Case {
    const char* name;
    void (*setup)(GlobalData* G);
    // These follow the order of the arguments of FileMethodNotices: functions, notices, then
    // effective lines.
    int32_t funcs, notices, eloc;
    const char* want;
  };
  // In the first case 6 notices over 4 functions give 1.5, and 6 notices over 1500 lines, or 1.5
  // thousand, give 4. With no functions or no lines the matching ratio is printed as 0 instead of
  // being divided. The XML case mixes the two: 1 over 3 is shown as 0.3, and 0 lines give 0. The
  // padding after the numbers belongs to the expected text.
  const Case cases[] = {
      {"text", [](GlobalData*) {}, 4, 6, 1500,
       "  Quality      Funcs 4       Notice 6      QN/Func  1.5    QN/KeLOC      4\n"},
      {"text, nothing to divide by", [](GlobalData*) {}, 0, 0, 0,
       "  Quality      Funcs 0       Notice 0      QN/Func  0.0    QN/KeLOC      0\n"},
      {"HTML", [](GlobalData* G) { G->setup->html_flag = 1; }, 4, 6, 1500,
       "  <b>Quality      Funcs</b> 4       <b>Notice</b> 6      <b>QN/Func</b>  1.5    "
       "<b>QN/KeLOC</b>      4\n"},
      {"CSV", [](GlobalData* G) { G->setup->csv_flag = 1; }, 4, 6, 1500,
       "Funcs ,4      ,Notice,6      ,QN/Func,1.5    ,QN/KeLOC,4      \n"},
      {"XML", [](GlobalData* G) { G->setup->xml_flag = 1; }, 3, 1, 0,
       "<function_count>3</function_count>\n<quality_notices>1</quality_notices>\n"
       "<notices_per_function>0.3</notices_per_function>\n<notices_per_KeLOC>0</notices_per_KeLOC>\n"},
  };
  for (const Case& c : cases) {
    GPtr G = NoticeContext();
    c.setup(G.get());
    EXPECT_EQ(CaptureReport([&] { FileMethodNotices(c.funcs, c.notices, c.eloc, G.get()); }), c.want)
        << c.name;
  }
}

}  // namespace

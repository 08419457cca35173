// Well-formedness checks of HTML pages (as XHTML) and XML documents through
// xmllint, for the tests of report writers fed with hostile names.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace xmlcheck {

inline bool HaveXmllint() { return system("command -v xmllint >/dev/null 2>&1") == 0; }

// xmllint's messages on the document; empty when it is well-formed.
inline std::string Xmllint(const std::string& doc) {
  char path[] = "/tmp/tvk-xmlcheck-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return "cannot create a temporary file";
  FILE* f = fdopen(fd, "w");
  fwrite(doc.data(), 1, doc.size(), f);
  fclose(f);
  const std::string cmd = std::string("xmllint --noout --nonet ") + path + " 2>&1";
  std::string messages;
  FILE* p = popen(cmd.c_str(), "r");
  char buf[512];
  while (p && fgets(buf, sizeof buf, p)) messages += buf;
  const int status = p ? pclose(p) : -1;
  unlink(path);
  if (status != 0 && messages.empty()) messages = "xmllint failed";
  return messages;
}

// A report body inside the XML root, and inside an XHTML page's <pre>.
inline std::string XmlDocument(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<zelvo>\n" + body + "</zelvo>\n";
}
inline std::string HtmlPage(const std::string& body) {
  return "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><pre>" + body + "</pre></body></html>";
}

}  // namespace xmlcheck

// Text and number utilities.
#include "core/core.h"

std::string HTML_esc(std::string_view src, bool attribute) {
  (void)attribute;
  return std::string(src);
}

std::string xml_encode(std::string_view src, size_t max) {
  (void)max;
  return std::string(src);
}

std::string xml_tag_encode(std::string_view src, size_t max) {
  (void)max;
  return std::string(src);
}

char* Lefttrim(char* s) { return s; }

char* Rtrim(char* s) { return s; }

char* stripLF(char* s) { return s; }

char* StripCommas(char* s) { return s; }

char* ChangeCase(char* s, int upper) {
  (void)upper;
  return s;
}

std::string dhms(double seconds) {
  (void)seconds;
  return std::string();
}

std::string IntAscii(int v) { return std::to_string(v); }

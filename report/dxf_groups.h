#pragma once
// DXF as text: group codes and values, and texts as CAD programs read them.
#include <cstdio>
#include <string>
#include <string_view>

namespace kestavo {

// The groups of a DXF file, each "code\r\nvalue\r\n"; numbers to 0.1 mm.
class DxfGroups {
 public:
  void pair(int code, const std::string& value) {
    out_ += std::to_string(code);
    out_ += "\r\n";
    out_ += value;
    out_ += "\r\n";
  }
  void number(int code, double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.4f", value);  // 0.1 mm
    pair(code, text);
  }
  void point(int code, double east, double north) {
    number(code, east);
    number(code + 10, north);
    number(code + 20, 0);
  }
  std::string text() && { return std::move(out_); }

 private:
  std::string out_;
};

// Decodes one UTF-8 sequence at `i`; U+FFFD for a broken one.
char32_t nextCodePoint(std::string_view s, std::size_t& i);

// A text as DXF writes it: GBK bytes, or \U+XXXX for what is neither plain
// printable ASCII nor GBK.
std::string dxfText(std::string_view utf8);

// The width a text takes at `height` as the SHX fonts set it: a Chinese
// character is square, a Latin one of gbenor.shx about 0.7 of it.
double dxfTextWidth(std::string_view utf8, double height);

}  // namespace kestavo

#pragma once
// The encodings a job file comes in: UTF-8, and GB18030 (with its subset
// GBK), which spreadsheets on Chinese Windows write by default.
#include <optional>
#include <string>
#include <string_view>

namespace kestavo {

// Well-formed UTF-8: no overlong forms, surrogates or code points past
// U+10FFFF.
bool isUtf8(std::string_view bytes);

// GB18030 bytes as UTF-8; nullopt when they are not well-formed GB18030.
// The platform's own converter does the work: the C library's iconv, or
// the browser's TextDecoder in the browser edition.
std::optional<std::string> gb18030ToUtf8(std::string_view bytes);

// UTF-8 as GB18030 bytes, through the C library's iconv; nullopt where there
// is no converter (the browser edition) or the text is not UTF-8.
std::optional<std::string> utf8ToGb18030(std::string_view utf8);

// `utf8` with the full-width forms a Chinese keyboard types in place of
// ASCII read as ASCII: the digits ０–９, the Latin letters Ａ–Ｚ and ａ–ｚ, and
// the comma ，, full stop ．, plus ＋ and minus － (U+FF0B–U+FF5A, whose
// compatibility decomposition is the ASCII character U+FEE0 below). Chinese
// text and every other character are left as they are.
std::string halfWidthForms(std::string_view utf8);

}  // namespace kestavo

#include "job/text_encoding.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#else
#include <iconv.h>

#include <cerrno>
#endif

namespace kestavo {

bool isUtf8(std::string_view bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    int length;
    unsigned lowest;  // the smallest code point of that length
    if ((c & 0xE0) == 0xC0) {
      length = 2, lowest = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3, lowest = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4, lowest = 0x10000;
    } else {
      return false;
    }
    if (n - i < static_cast<std::size_t>(length)) return false;
    unsigned code = c & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
      code = (code << 6) | (s[i + k] & 0x3F);
    }
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

#ifdef __EMSCRIPTEN__
// clang-format off
// A fatal decoder refuses malformed input instead of putting U+FFFD in. A
// NUL would end the text early on its way back: no job file holds one.
EM_JS(char*, js_gb18030ToUtf8, (const char* bytes, int length), {
  try {
    const text = new TextDecoder("gb18030", { fatal: true })
        .decode(HEAPU8.slice(bytes, bytes + length));
    return text.indexOf(String.fromCharCode(0)) >= 0 ? 0 : allocateUTF8(text);
  } catch (e) {
    return 0;
  }
});
// clang-format on

std::optional<std::string> gb18030ToUtf8(std::string_view bytes) {
  char* text = js_gb18030ToUtf8(bytes.data(), static_cast<int>(bytes.size()));
  if (text == nullptr) return std::nullopt;
  std::string out(text);
  std::free(text);
  return out;
}

// Browsers encode UTF-8 alone.
std::optional<std::string> utf8ToGb18030(std::string_view) { return std::nullopt; }
#else
namespace {

// `bytes` from one encoding to another through iconv; nullopt for a
// sequence the first does not hold.
std::optional<std::string> converted(std::string_view bytes, const char* from, const char* to_) {
  iconv_t converter = iconv_open(to_, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  // Room for the usual case; more is made when it runs out.
  out.resize(bytes.size() * 2 + 4);
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* to = out.data();
  std::size_t toLeft = out.size();
  bool ok = true;
  while (inLeft > 0) {
    if (iconv(converter, &in, &inLeft, &to, &toLeft) == static_cast<std::size_t>(-1)) {
      if (errno == E2BIG) {
        const std::size_t used = to - out.data();
        out.resize(out.size() * 2);
        to = out.data() + used;
        toLeft = out.size() - used;
        continue;
      }
      ok = false;  // EILSEQ, or EINVAL for a sequence cut off at the end
      break;
    }
  }
  iconv_close(converter);
  if (!ok) return std::nullopt;
  out.resize(to - out.data());
  return out;
}

}  // namespace

std::optional<std::string> gb18030ToUtf8(std::string_view bytes) {
  return converted(bytes, "GB18030", "UTF-8");
}

std::optional<std::string> utf8ToGb18030(std::string_view utf8) {
  if (!isUtf8(utf8)) return std::nullopt;
  return converted(utf8, "UTF-8", "GB18030");
}
#endif

std::string halfWidthForms(std::string_view utf8) {
  // U+FF01–U+FF5E in UTF-8: EF BC 81–BF (U+FF01–FF3F), EF BD 80–9E (U+FF40–FF5E).
  constexpr char32_t kFullWidthOffset = 0xFEE0;
  auto halfWidth = [](char32_t c) {
    return (c >= U'０' && c <= U'９') || (c >= U'Ａ' && c <= U'Ｚ') || (c >= U'ａ' && c <= U'ｚ') || c == U'，' ||
           c == U'．' || c == U'＋' || c == U'－';
  };
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b == 0xEF && i + 2 < utf8.size()) {
      const auto b1 = static_cast<unsigned char>(utf8[i + 1]), b2 = static_cast<unsigned char>(utf8[i + 2]);
      if ((b1 == 0xBC || b1 == 0xBD) && b2 >= 0x80 && b2 <= 0xBF) {
        const char32_t c = 0xF000 | (static_cast<char32_t>(b1 & 0x3F) << 6) | (b2 & 0x3F);
        if (halfWidth(c)) {
          out += static_cast<char>(c - kFullWidthOffset);
          i += 2;
          continue;
        }
      }
    }
    out += utf8[i];
  }
  return out;
}

}  // namespace kestavo

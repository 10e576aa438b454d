#include "report/command_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

namespace kestavo {

bool readAll(const std::string& path, std::size_t limit, std::string& bytes) {
  std::ifstream file;
  std::istream* in = &std::cin;
  if (path != "-") {
    file.open(path, std::ios::binary);
    if (!file) return false;
    in = &file;
  }
  constexpr std::size_t kPiece = 1 << 16;
  char piece[kPiece];
  bytes.clear();
  while (bytes.size() <= limit && *in) {
    in->read(piece, static_cast<std::streamsize>(std::min(kPiece, limit + 1 - bytes.size())));
    bytes.append(piece, static_cast<std::size_t>(in->gcount()));
  }
  return !in->bad();
}

std::string writeAtomically(const std::string& path, const std::string& bytes) {
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return "无法在“" + path + "”旁建立文件。";
  // mkstemp makes the file private; a written report is as any new file.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  const bool whole = written == bytes.size() && fsync(fd) == 0;
  if (close(fd) != 0 || !whole || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return "无法写入“" + path + "”。";
  }
  return {};
}

std::string baseName(const std::string& path) {
  if (path == "-") return "标准输入";
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace kestavo

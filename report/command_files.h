#pragma once
// What the command-line programs (kestavo-net, kestavo-level) read and
// write: a whole input file within a size limit, and an output file that
// takes the place of the old one only once every byte is on the disk.
#include <cstddef>
#include <string>

namespace kestavo {

// The file, or standard input for "-", up to `limit` bytes and one more,
// so that a larger file is known to be larger without being held.
bool readAll(const std::string& path, std::size_t limit, std::string& bytes);

// Writes `bytes` to a new file beside `path` that takes its place only once
// every byte is on the disk: a failure leaves what was there. Empty, or
// what went wrong.
std::string writeAtomically(const std::string& path, const std::string& bytes);

// The file's name without its folder, as a message names it; "标准输入"
// for "-".
std::string baseName(const std::string& path);

}  // namespace kestavo

#pragma once
// kestavo-level --book BOOK.csv: the levelling book reduced, checked and
// written as CSV, the levelling file, or the printed book (text, HTML,
// PDF). kestavo-level's main hands its arguments here when they name a
// book; the exit statuses are its own (0; 1 nothing written; 2 usage; 3 a
// station or a section over its limit).
#include <optional>

namespace kestavo::levelbook {

// The command's exit status, or nothing when the arguments name no book.
std::optional<int> bookCommand(int argc, char** argv);

// The lines of kestavo-level's usage that tell of the book.
inline constexpr const char* kBookUsage =
    "       kestavo-level --book 手簿文件 [--format csv|level|text|html|pdf] [--grade 等级]\n"
    "                     [--standard gb50026|gb12898] [--by L|n] [-o 文件]\n";

}  // namespace kestavo::levelbook

#pragma once
// kestavo-coord's command line: a task and its options by name, and the
// plane system the options of gauss and rezone describe.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "coord/grid_system.h"

namespace kestavo::coord {

struct CommandLine {
  std::string task, path;
  std::map<std::string, std::string> options;  // a flag's value is empty
  bool has(const std::string& name) const { return options.count(name) > 0; }
  std::string value(const std::string& name) const { return has(name) ? options.at(name) : std::string(); }
};

// Empty, or why the line cannot be used. argv[1] is the task.
std::string readCommandLine(int argc, char** argv, CommandLine& line);

// The system of a gauss or rezone line; `side` is "" or "--from-" or
// "--to-". Empty, or why the options describe none.
std::string systemOf(const CommandLine& line, const std::string& side, GridSystem& system);

// A plain decimal number, or a whole one, as an option's value.
std::optional<double> numberOption(std::string_view text);
std::optional<int> wholeOption(std::string_view text);

}  // namespace kestavo::coord

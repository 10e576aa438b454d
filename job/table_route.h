#pragma once
// The two routes between the job's table and a calculation: the table
// answers the prompts (the table route), and the prompts fill the table
// (the prompt route). Both run the very same calculation through the
// window's FormPort; only where the replies come from differs.
#include <functional>
#include <optional>
#include <string>

#include "app/form_port.h"
#include "job/figure.h"

namespace kestavo {

// A cell that cannot start a calculation, and why.
struct CellProblem {
  Column column;
  std::string message;  // "A点纵座标 Xa：未填写。"
};

// Whether a packed angle with a minute or second of 60 or more is refused
// (the table's own rule) or taken as the prompts take it (a report of a
// figure entered through the prompts, which flags such angles instead).
enum class SixtyRule { Refuse, AsPrompts };

// The figure as the prompts will be answered from it (every angle in the
// packed form), or the first cell that is empty, does not read as a number
// as the prompts read replies, or has a minute or second of 60 or more.
struct TableCheck {
  Figure figure;
  std::optional<CellProblem> problem;
};
TableCheck checkFigure(const Figure& figure, SixtyRule sixty = SixtyRule::Refuse);

// Shows, writes captions and ends through the window; only the prompts are
// another's.
class WindowShowingPort : public FormPort {
 public:
  explicit WindowShowingPort(FormPort& window) : window_(window) {}
  void setText(Field field, const std::string& text) override { window_.setText(field, text); }
  void setCaption(int label, const std::string& caption) override {
    window_.setCaption(label, caption);
  }
  void endProgram() override { window_.endProgram(); }

 protected:
  FormPort& window_;
};

// Answers every prompt of a calculation from a checked figure, each value
// and then its confirmation (Enter).
class TableFormPort : public WindowShowingPort {
 public:
  TableFormPort(FormPort& window, const Figure& checked);
  std::string ask(const std::string& message) override;

 private:
  const Figure& figure_;
  int step_ = 0;  // prompts answered so far
};

// Passes every prompt to the window and writes each value that the user
// confirms (and each point name) into the figure at once, telling
// `changed` which cell it wrote.
class PromptFillingPort : public WindowShowingPort {
 public:
  PromptFillingPort(FormPort& window, Figure& figure, std::function<void(Column)> changed);
  std::string ask(const std::string& message) override;

 private:
  Figure& figure_;
  std::function<void(Column)> changed_;
  std::optional<Column> pending_;  // the value whose question comes next
  std::string pendingReply_;
  int names_ = 0;
  int angles_ = 0;
};

}  // namespace kestavo

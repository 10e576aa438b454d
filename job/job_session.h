#pragma once
// The job panel's state and every operation on it, for each front end to
// draw: the figures of the job, the current one, the status line, the two
// routes of calculation, and the job file. The front ends only show what
// this holds and hand it what the user did.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/form_port.h"
#include "job/figure.h"

namespace kestavo {

// How a calculation ended.
enum class Outcome { Finished, Stopped, Cancelled, Refused };
struct RunResult {
  Outcome outcome;
  std::string message;         // the stop message, or why a cell was refused
  std::optional<Column> cell;  // the refused cell, for the focus
};

// What 打开… does with a file when the job already holds input.
enum class OpenChoice { Replace, Append };

// Runs one whole calculation through `form` and turns how it ended into
// an outcome: a stop with its message, or the user giving up.
RunResult runGuarded(FormPort& form);

class JobSession {
 public:
  // Called with the job file's text after every change, to keep it.
  using Store = std::function<void(const std::string& jobFile)>;
  // Called after a finished calculation of the current figure: the
  // verdict on it, which the status line adds to how the run ended.
  using Judge = std::function<std::string()>;

  JobSession();  // one empty figure

  void setStore(Store store) { store_ = std::move(store); }
  // Called with the field book file's text after every change, to keep it
  // beside the job ("" when no figure has a reading).
  void setBookStore(Store store) { bookStore_ = std::move(store); }
  void setJudge(Judge judge) { judge_ = std::move(judge); }
  // The job kept from the last session. False when the copy cannot be
  // used: the session then starts with one empty figure, the status line
  // says so, and the front end must set the copy aside before anything is
  // stored over it. Stores nothing.
  bool restore(std::string_view jobFile);

  // The field book kept with the job: false, with the status line saying
  // so, when the copy cannot be used (set it aside; the job has no
  // readings then). Stores nothing.
  bool restoreBook(std::string_view bookFile);

  const Job& job() const { return job_; }
  int current() const { return current_; }
  const Figure& figure() const { return job_.figures[current_]; }
  // "1  东山" for the list of figures: the number, and the name if any.
  std::string figureTitle(int index) const;
  const std::string& status() const { return status_; }

  void select(int index);
  // A new empty figure after the current one, which it becomes.
  void addFigure();
  // Removes the current figure; the last one left is emptied instead.
  void removeFigure();
  // Whether the current figure holds anything that removing it would lose.
  bool figureHasInput() const { return figure() != Figure{}; }
  // The text of a cell as typed.
  void editCell(Column column, std::string text);
  // A detail of the current figure (project, people, dates, grade); none
  // of them changes what the window shows.
  void editDetail(Detail detail, std::string text);
  // The details for the current figure, or for every figure of the job.
  void setDetails(const std::array<std::string, kDetailCount>& details, bool everyFigure);
  // Known points taken from a coordinate list: A's and B's coordinates
  // (as the list writes them) and names into the current figure's cells.
  void takeKnownPoints(const std::string& nameA, const std::string& xA, const std::string& yA,
                       const std::string& nameB, const std::string& xB, const std::string& yB);
  // The user left a cell: an angle in a field book's form becomes packed.
  // Gives the problem with it, if any, also shown on the status line.
  std::optional<std::string> leaveCell(Column column);

  // The table route: checks every cell, then runs the calculation with
  // the prompts answered from the current figure. No dialog opens.
  RunResult calculateFromTable(FormPort& window);
  // The prompt route: the window's own prompts, every confirmed value and
  // name written into the current figure at once (`cellChanged` is told
  // which, to show it).
  RunResult calculateFromPrompts(FormPort& window, const std::function<void(Column)>& cellChanged);

  // The field book of the current figure: a reading typed (L, or R when
  // `right`) in row `row` of round `round` at `station`.
  void editReading(Role station, int round, int row, bool right, std::string text);
  // A new round at `station`, after its last: the targets in the previous
  // round's order (or the other three in turn from the station, closing on
  // the first), no readings. Gives its index.
  int addRound(Role station);
  // Removes a round with nothing typed in it.
  void removeEmptyRound(Role station, int round);
  // The field book view comes to a station: its last round, a first one
  // made if it has none. Leaving it drops the empty rounds at its end.
  int enterStation(Role station);
  void leaveStation(Role station);
  // 下一测回: the round after `round`, made when `round` is the last.
  int nextRound(Role station, int round);
  // The eight angles reduced from the field book into the B cells (index
  // 1..8; an empty text leaves its cell as it is); `shortfall` says which
  // could not be reduced yet.
  void fillAngles(const std::array<std::string, 9>& packed, const std::string& shortfall = "");
  // 打开手簿…: the field book file in place of the job's readings, read
  // once. A refused file changes nothing and gives its problem (also on the
  // status line); over readings already in the job, `replace` (when given)
  // is asked first, and a no keeps them and says so. Nothing given back:
  // the book was opened.
  using Ask = std::function<bool(const std::string& question)>;
  std::optional<std::string> openBook(std::string_view bytes, const std::string& fileName,
                                      const Ask& replace = {});
  std::string bookText() const;
  std::string bookSaveName() const;  // "东山-手簿.csv"
  void bookSaved(const std::string& where, std::size_t bytes);

  // Whether opening a file must first ask: the job holds some input that
  // replacing it would lose.
  bool jobHasInput() const;
  // The question 打开… asks then; its answers are 替换当前作业,
  // 追加到当前作业 and 取消.
  std::string openQuestion(const std::string& fileName) const;
  // Replaces the job with the file's, or appends the file's figures after
  // the job's; on a problem keeps the job as it was and gives the message.
  // `fileName` is for the status line.
  std::optional<std::string> openFile(std::string_view bytes, const std::string& fileName,
                                      OpenChoice choice = OpenChoice::Replace);
  std::string fileText() const;
  // "<figure name or kestavo>.csv", the name a download is given.
  std::string saveName() const;
  // The job file was written to `where` (a path, or a download's name):
  // `bytes` long.
  void saved(const std::string& where, std::size_t bytes);

  // The window shows the results of a calculation of a figure whose cells
  // have been edited since: the figure's row and when the window's results
  // were calculated ("16:05:12"). Empty while the window agrees with the
  // table.
  struct Outdated {
    int figure;
    std::string calculatedAt;
  };
  std::optional<Outdated> windowOutdated() const;
  void failed(const std::string& message) { status_ = message; }
  // What the status line says next, for what the front end did (a report
  // saved, an open given up).
  void tell(const std::string& message) { status_ = message; }
  // Whether a job file can be used, before anything is asked or changed:
  // the problem, also on the status line, or nothing.
  std::optional<std::string> fileProblem(std::string_view bytes, const std::string& fileName);

 private:
  void changed();
  // The figure's cells changed after the window showed its results.
  void cellsEdited();
  // "图形“东山”", or "第 2 个图形" for one without a name.
  std::string figureNamed() const;
  void ended(const char* route, const RunResult& result);

  Job job_;
  int current_ = 0;
  // The figure whose results the window shows, when it was calculated,
  // and whether its cells changed since.
  std::optional<int> shown_;
  std::string shownAt_;
  bool shownEdited_ = false;
  std::string status_;
  Store store_;
  Store bookStore_;
  Judge judge_;
};

}  // namespace kestavo

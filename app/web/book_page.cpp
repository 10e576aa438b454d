#include "app/web/book_page.h"

#include <emscripten.h>

#include "app/web/browser.h"
#include "app/web/job_page.h"
#include "fieldbook/book_view.h"

// clang-format off
EM_JS(void, js_setText, (const char* id, const char* text), {
  document.getElementById(UTF8ToString(id)).textContent = UTF8ToString(text);
});

// Items separated by line feeds; an item never holds one.
EM_JS(void, js_setOptions, (const char* id, const char* items, int chosen), {
  Kestavo.setOptions(UTF8ToString(id), UTF8ToString(items).split("\n"), chosen);
});

// A row's cells stand in two places (盘左 down, 盘右 back up): both shown or hidden.
EM_JS(void, js_showBookRow, (int row, int shown), {
  for (const e of document.querySelectorAll(".bookRow[data-book-row='" + row + "']")) e.hidden = shown === 0;
});

// The round's checks, one a line item, and for each whether it is over ("1") or not ("0").
EM_JS(void, js_showBookMarks, (const char* marks, const char* over), {
  Kestavo.showBookMarks(UTF8ToString(marks), UTF8ToString(over));
});

EM_JS(void, js_showBookState, (const char* state, int over, const char* lines), {
  Kestavo.showBookState(UTF8ToString(state), over !== 0, UTF8ToString(lines));
});

EM_JS(void, js_openBookView, (int open), {
  Kestavo.openBookView(open !== 0);
});

// clang-format on

namespace kestavo::web {
namespace {

// Where the browser keeps the field book, beside the job.
constexpr const char* kBookKey = "kestavo.fieldbook";

constexpr int kRows = 4;  // three targets and the closing one
constexpr InstrumentClass kClasses[] = {InstrumentClass::One, InstrumentClass::Two, InstrumentClass::Six};

Role station_ = Role::A;
int round_ = 0;

std::string id(const char* what, int row) { return std::string(what) + std::to_string(row + 1); }

void show(const JobSession& session) {
  const Figure& figure = session.figure();
  std::string stations;
  for (Role r : kRoles) stations += (r == Role::A ? "" : "\n") + roleLabel(figure, r);
  js_setOptions("BookStation", stations.c_str(), static_cast<int>(station_));
  std::string rounds;
  const auto& typed = figure.book[station_];
  for (std::size_t i = 0; i < typed.size(); ++i)
    rounds += (i ? "\n" : "") + ("第 " + std::to_string(i + 1) + " 测回");
  js_setOptions("BookRound", rounds.c_str(), round_);
  int instrument = 0;
  while (kClasses[instrument] != instrumentClassOf(figure)) ++instrument;
  std::string classes;
  for (InstrumentClass c : kClasses) classes += (classes.empty() ? "" : "\n") + instrumentClassName(c);
  js_setOptions("InstrumentClass", classes.c_str(), instrument);

  const BookRoundView view = roundView(figure, station_, round_);
  js_setText("BookTitle", view.title.c_str());
  js_setText("BookLimits", view.limits.c_str());
  for (int row = 0; row < kRows; ++row) {
    const bool shown = row < static_cast<int>(view.rows.size());
    js_showBookRow(row + 1, shown ? 1 : 0);
    if (!shown) continue;
    const BookRowView& r = view.rows[row];
    js_setText(id("BookTarget", row).c_str(), r.target.c_str());
    setControlValue(id("BookL", row), r.left);
    setControlValue(id("BookR", row), r.right);
    js_setText(id("Book2C", row).c_str(), r.twoC.c_str());
    js_setText(id("BookMean", row).c_str(), r.mean.c_str());
    js_setText(id("BookReduced", row).c_str(), (r.problem.empty() ? r.reduced : r.problem).c_str());
  }
  std::string marks, over;
  for (const auto& m : view.markList) {
    marks += (marks.empty() ? "" : "\n") + m.text;
    over += m.over ? '1' : '0';
  }
  js_showBookMarks(marks.c_str(), over.c_str());
  std::string lines;
  for (const std::string& line : view.station) lines += (lines.empty() ? "" : "\n") + line;
  js_showBookState(view.state.c_str(), view.over ? 1 : 0, lines.c_str());
  js_setText("BookStatus", session.status().c_str());
  showStatus(session);
}

}  // namespace

void restoreBook(JobSession& session) {
  restoreKept(kBookKey, [&](const std::string& kept) { return session.restoreBook(kept); });
  session.setBookStore([](const std::string& book) { keep(kBookKey, book); });
}

void openBook(JobSession& session) {
  station_ = Role::A;
  round_ = session.enterStation(station_);
  show(session);
  js_openBookView(1);
}

void closeBook(JobSession& session) {
  session.leaveStation(station_);
  js_openBookView(0);
  showJob(session);
}

void showStation(JobSession& session, int station) {
  if (station < 0 || station > 3) return;
  session.leaveStation(station_);
  station_ = kRoles[station];
  round_ = session.enterStation(station_);
  show(session);
}

void showRound(JobSession& session, int round) {
  if (round < 0 || round >= static_cast<int>(session.figure().book[station_].size())) return;
  round_ = round;
  show(session);
}

void nextRound(JobSession& session) {
  round_ = session.nextRound(station_, round_);
  show(session);
}

void nextStation(JobSession& session) { showStation(session, (static_cast<int>(station_) + 1) % 4); }

void readReading(JobSession& session, int row, bool right) {
  if (row < 0 || row >= kRows) return;
  session.editReading(station_, round_, row, right, controlValue(id(right ? "BookR" : "BookL", row)));
  show(session);
}

void chooseInstrument(JobSession& session, int index) {
  if (index < 0 || index > 2) return;
  session.editDetail(Detail::InstrumentClass, instrumentClassKey(kClasses[index]));
  show(session);
}

void fillAngles(JobSession& session) {
  const FigureReduction reduction = reduceFigure(session.figure());
  const std::string question = fillQuestion(session.figure(), reduction);
  if (!question.empty() && !confirmOnPage(question)) {
    session.tell("没有填入角度：角度格保持原样。");
  } else {
    session.fillAngles(reduction.packed, fillShortfall(reduction));
    showJob(session);
  }
  show(session);
}

void openBookFile(JobSession& session, std::string_view bytes, const std::string& name) {
  if (!session.openBook(bytes, name, confirmOnPage)) round_ = session.enterStation(station_);
  show(session);
}

void saveBook(JobSession& session) {
  const std::string name = session.bookSaveName();
  const std::string text = session.bookText();
  downloadFile(name, text);
  session.bookSaved("浏览器的下载文件夹（" + name + "）", text.size());
  show(session);
}

}  // namespace kestavo::web

#include "app/web/job_page.h"

#include <emscripten.h>

#include <array>

#include "app/web/book_page.h"
#include "app/web/browser.h"
#include "standard/grade.h"

// clang-format off
EM_JS(void, js_addCell, (const char* id, const char* label, int numeric), {
  Kestavo.addCell(UTF8ToString(id), UTF8ToString(label), numeric !== 0);
});

EM_JS(void, js_setCell, (const char* id, const char* text), {
  const e = document.getElementById(UTF8ToString(id));
  const value = UTF8ToString(text);
  if (e.value !== value) e.value = value;
});

// Titles separated by line feeds; a title never holds one.
EM_JS(void, js_setFigures, (const char* titles, int current), {
  Kestavo.setFigures(UTF8ToString(titles).split("\n"), current);
});

EM_JS(void, js_setStatus, (const char* text), {
  document.getElementById("JobStatus").textContent = UTF8ToString(text);
});

EM_JS(void, js_focus, (const char* id), {
  document.getElementById(UTF8ToString(id)).focus();
});

// The file's bytes as they are: decoding them as text would drop the
// byte-order mark.
EM_JS(void, js_download, (const char* name, const char* bytes, int length), {
  Kestavo.download(UTF8ToString(name), HEAPU8.slice(bytes, bytes + length));
});

EM_JS(int, js_checked, (const char* id), {
  return document.getElementById(UTF8ToString(id)).checked ? 1 : 0;
});

EM_JS(void, js_addDetail, (const char* id, const char* label), {
  Kestavo.addDetail(UTF8ToString(id), UTF8ToString(label));
});

EM_JS(void, js_showDetails, (), {
  Kestavo.showDetails();
});

EM_JS(void, js_setGrade, (int index), {
  document.getElementById("Grade").selectedIndex = index;
});

// Items separated by line feeds; a point's line never holds one.
EM_JS(void, js_askKnownPoints, (const char* items), {
  Kestavo.askKnownPoints(UTF8ToString(items).split("\n"));
});

EM_JS(void, js_askOpen, (const char* question), {
  Kestavo.askOpen(UTF8ToString(question));
});

// clang-format on

namespace kestavo::web {
namespace {

// Where the browser keeps the job between visits.
constexpr const char* kJobKey = "kestavo.job";

std::string titleLine(std::string title) {
  for (char& c : title)
    if (c == '\n' || c == '\r') c = ' ';
  return title;
}

}  // namespace

void buildJobPanel(JobSession& session) {
  restoreKept(kJobKey, [&](const std::string& kept) { return session.restore(kept); });
  restoreBook(session);
  session.setStore([](const std::string& jobFile) { keep(kJobKey, jobFile); });
  for (const auto& info : columnSpecs())
    js_addCell(info.control, info.label, info.kind == CellKind::Text ? 0 : 1);
  for (const auto& info : detailSpecs())
    if (!chosenElsewhere(info.detail)) js_addDetail(info.control, info.label);
  showJob(session);
}

void showDetails(const JobSession& session) {
  for (const auto& info : detailSpecs())
    if (!chosenElsewhere(info.detail)) setControlValue(info.control, session.figure()[info.detail]);
  js_showDetails();
}

void readDetails(JobSession& session) {
  std::array<std::string, kDetailCount> details{};
  for (const auto& info : detailSpecs()) {
    if (chosenElsewhere(info.detail)) continue;
    details[detailIndex(info.detail)] = controlValue(info.control);
  }
  session.setDetails(details, js_checked("DetailsEveryFigure") != 0);
}

void showJob(const JobSession& session) {
  std::string titles;
  for (int i = 0; i < static_cast<int>(session.job().figures.size()); ++i)
    titles += (i ? "\n" : "") + titleLine(session.figureTitle(i));
  js_setFigures(titles.c_str(), session.current());
  for (const auto& info : columnSpecs()) showCell(session, info.column);
  js_setGrade(static_cast<int>(gradeNamed(session.figure()[Detail::Grade]).value_or(Grade::None)));
  showStatus(session);
}

void showCell(const JobSession& session, Column column) {
  js_setCell(columnSpec(column).control, session.figure()[column].c_str());
}

void showStatus(const JobSession& session) { js_setStatus(session.status().c_str()); }

void focusCell(Column column) { js_focus(columnSpec(column).control); }

bool confirmRemoval(const JobSession& session) {
  if (!session.figureHasInput()) return true;
  const std::string question =
      "删除图形 " + session.figureTitle(session.current()) + " 及其全部输入吗？";
  return confirmOnPage(question);
}

void readCell(JobSession& session, Column column) {
  session.editCell(column, controlValue(columnSpec(column).control));
}

void askKnownPoints(const PointList& list) {
  std::string items;
  for (const ListedPoint& p : list.points)
    items += (items.empty() ? "" : "\n") + titleLine(p.name + "  X " + p.north + "  Y " + p.east);
  js_askKnownPoints(items.c_str());
}

void askOpenChoice(const std::string& question) { js_askOpen(question.c_str()); }

void downloadFile(const std::string& name, const std::string& text) {
  js_download(name.c_str(), text.data(), static_cast<int>(text.size()));
}

}  // namespace kestavo::web

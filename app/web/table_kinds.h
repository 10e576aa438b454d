#pragma once
// The kinds the page's table view shows (控制网…, 水准网…): each its
// session, where the browser keeps it, its report and its downloads. The
// view itself (app/web/table_page.cpp) is the same for every kind.
#include <string>

#include "report/table_session.h"

namespace kestavo::web {

// A download's bytes, or why there are none.
struct Made {
  std::string bytes;
  std::string problem;
};

struct TableKind {
  TableSession& session;
  const char* keptKey;  // the browser's storage key, beside the job
  const char* viewId;   // the page's section: "networkView"
  // The report as the view shows it (HTML), "" before a calculation.
  std::string (*reportHtml)();
  // Download `what` (0 CSV, 1 HTML, 2 DXF, 3 the coordinate file); the
  // kind offers the first `downloads`.
  int downloads;
  Made (*download)(int what);
};

// 0 the plane network, 1 the level network; nullptr for any other index.
TableKind* tableKind(int kind);

}  // namespace kestavo::web

// Writes the job table's cells as HTML, from the same column table the
// program builds them from, so that the page holds them from its first
// paint: nothing moves on the screen when the program starts, and a phone
// shows the table before the program has arrived. They take no typing
// until the program has put the kept job in them (nothing typed is lost).
#include <cstdio>
#include <string>

#include "job/figure.h"
#include "report/report_format.h"

int main() {
  std::string html;
  for (const auto& info : kestavo::columnSpecs()) {
    const std::string id = kestavo::escapeMarkup(info.control);
    html += "<label for=\"" + id + "\">" + kestavo::escapeMarkup(info.label) + "</label>";
    html += "<input type=\"text\" id=\"" + id +
            "\" class=\"cell\" autocomplete=\"off\" spellcheck=\"false\" readonly";
    if (info.kind != kestavo::CellKind::Text) html += " inputmode=\"decimal\"";
    html += ">\n";
  }
  std::fputs(html.c_str(), stdout);
  return 0;
}

// Kestavo in a browser: the page is the window, built from the layout at
// start; its two buttons call the commands below.
#include <emscripten.h>

#include <optional>
#include <string>

#include "app/calculation.h"
#include "app/web/browser.h"
#include "app/web/page.h"
#include "app/web/web_form_port.h"

namespace {

kestavo::web::WebFormPort port;
bool calculating = false;  // a click while the dialogs hand over is ignored

}  // namespace

// Calculate: one whole calculation. A stop is told in a modal message and
// giving up ends silently; either way the fields stay as they stand.
extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_calculate() {
  if (calculating) return;
  calculating = true;
  std::optional<std::string> stopped;
  try {
    kestavo::runCalculation(port);
  } catch (const kestavo::CalculationStopped& stop) {
    stopped = stop.what();
  } catch (const kestavo::CalculationCancelled&) {
  }
  if (stopped) kestavo::web::stopMessageOnPage(*stopped);
  calculating = false;
}

// End: ends the program at once. During a calculation its modal dialogs
// keep the button out of reach; a click that slips in between is ignored.
extern "C" EMSCRIPTEN_KEEPALIVE void kestavo_end() {
  if (!calculating) port.endProgram();
}

int main() {
  kestavo::web::buildPage();
  return 0;
}

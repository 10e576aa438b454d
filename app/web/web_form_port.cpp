#include "app/web/web_form_port.h"

#include "app/calculation.h"
#include "app/web/browser.h"

namespace kestavo::web {

// Cancel asks whether to give up; going on opens the same prompt again
// with what its entry held, as in the desktop window.
std::string WebFormPort::ask(const std::string& message) {
  std::string held;
  for (;;) {
    if (auto reply = promptOnPage(message, held)) return *reply;
    if (abandonOnPage()) throw CalculationCancelled();
  }
}

void WebFormPort::setText(Field field, const std::string& text) {
  setFieldText(controlName(field), text);
}

void WebFormPort::setCaption(int label, const std::string& caption) {
  setLabelText("Label" + std::to_string(label), caption);
}

void WebFormPort::endProgram() { endPage(); }

}  // namespace kestavo::web

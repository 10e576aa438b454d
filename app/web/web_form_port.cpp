#include "app/web/web_form_port.h"

#include "app/way_out.h"
#include "app/web/browser.h"

namespace kestavo::web {

std::string WebFormPort::ask(const std::string& message) {
  return askWithWayOut([&](std::string& held) { return promptOnPage(message, held); },
                       abandonOnPage);
}

void WebFormPort::setText(Field field, const std::string& text) {
  setFieldText(controlName(field), text);
}

void WebFormPort::setCaption(int label, const std::string& caption) {
  setLabelText("Label" + std::to_string(label), caption);
}

void WebFormPort::endProgram() { endPage(); }

}  // namespace kestavo::web

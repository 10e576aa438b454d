#pragma once
#include "app/form_port.h"

namespace kestavo::web {

// FormPort on the page: its dialogs, its fields and captions, its end.
class WebFormPort : public FormPort {
 public:
  std::string ask(const std::string& message) override;
  void setText(Field field, const std::string& text) override;
  void setCaption(int label, const std::string& caption) override;
  void endProgram() override;

 private:
  std::string lastReply_;  // the value the next question asks to confirm
};

}  // namespace kestavo::web

#include "app/way_out.h"

#include "app/calculation.h"

namespace kestavo {

std::string askWithWayOut(const PromptOnce& prompt, const AbandonQuestion& abandon) {
  std::string held;
  for (;;) {
    if (auto reply = prompt(held)) return *reply;
    if (abandon()) throw CalculationCancelled();
  }
}

}  // namespace kestavo

#include "adjustment/sparse_factor.h"

namespace kestavo::adjustment {

std::unique_ptr<SparseFactor> supernodalOrSimplicialFactor() {
#ifdef KESTAVO_CHOLMOD
  return supernodalFactor();
#else
  return simplicialFactor();
#endif
}

}  // namespace kestavo::adjustment

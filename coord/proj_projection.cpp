#include "coord/proj_projection.h"

#include <proj.h>

#include <charconv>
#include <cmath>

namespace kestavo::coord {
namespace {

std::string exact(double value) {
  char text[400];
  // The shortest digits that read back to the value, never an exponent.
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr;
  return std::string(text, end);
}

}  // namespace

// Each projection has a context of its own: no state is shared between
// threads or with another projection's errors.
struct ProjProjection::Handle {
  PJ_CONTEXT* context = nullptr;
  PJ* projection = nullptr;
  ~Handle() {
    if (projection) proj_destroy(projection);
    if (context) proj_context_destroy(context);
  }
};

std::string ProjProjection::definition(const GridSystem& s) {
  // poder_engsager named, not left to a proj.ini's default: the exact
  // algorithm everywhere, never the shorter Evenden–Snyder series.
  return "+proj=tmerc +algo=poder_engsager +lat_0=0 +lon_0=" + exact(s.centralMeridian) + " +k_0=" + exact(s.k0()) +
         " +x_0=" + exact(kFalseEasting) + " +y_0=0 +a=" + exact(s.ellipsoid.a) +
         " +rf=" + exact(s.ellipsoid.inverseFlattening) + " +units=m +no_defs";
}

ProjProjection::ProjProjection(const GridSystem& system, std::string& problem) : handle_(std::make_unique<Handle>()) {
  handle_->context = proj_context_create();
  if (!handle_->context) {
    problem = "PROJ 不能启动。";
    return;
  }
  // A projection string needs no database or grid: nothing is looked up
  // on the network.
  proj_context_set_enable_network(handle_->context, 0);
  proj_log_level(handle_->context, PJ_LOG_NONE);
  handle_->projection = proj_create(handle_->context, definition(system).c_str());
  if (!handle_->projection)
    problem = std::string("PROJ 不接受这个投影：") +
              proj_context_errno_string(handle_->context, proj_context_errno(handle_->context));
}

ProjProjection::~ProjProjection() = default;

bool ProjProjection::forward(double latitude, double longitude, double& x, double& y) const {
  if (!handle_->projection) return false;
  PJ_COORD c = proj_coord(proj_torad(longitude), proj_torad(latitude), 0, 0);
  c = proj_trans(handle_->projection, PJ_FWD, c);
  y = c.xy.x;
  x = c.xy.y;
  return std::isfinite(x) && std::isfinite(y) && x != HUGE_VAL && y != HUGE_VAL;
}

bool ProjProjection::inverse(double x, double y, double& latitude, double& longitude) const {
  if (!handle_->projection) return false;
  PJ_COORD c = proj_coord(y, x, 0, 0);
  c = proj_trans(handle_->projection, PJ_INV, c);
  longitude = proj_todeg(c.lp.lam);
  latitude = proj_todeg(c.lp.phi);
  return std::isfinite(latitude) && std::isfinite(longitude) && c.lp.lam != HUGE_VAL;
}

std::string ProjProjection::method() const {
  const PJ_INFO info = proj_info();
  return std::string("PROJ ") + info.version + " tmerc（Poder–Engsager 精确算法）";
}

}  // namespace kestavo::coord

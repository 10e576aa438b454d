#include "network/network_calculation.h"

#include "network/placing/approximate.h"
#include "report/job_report.h"
#include "report/report.h"

namespace kestavo::net {

std::optional<CalculatedNetwork> calculateNetwork(const PlaneNetwork& network, NetworkGrade grade,
                                                  std::string title, std::string& why) {
  if (!grade) {
    const std::string& own = network.detail(NetworkDetail::Grade);
    if (!own.empty()) {
      grade = traverseGradeNamed(own);
      if (!grade) {
        why = "文件中的等级“" + own + "”不是控制网的等级（三等、四等、一级、二级、三级）。";
        return std::nullopt;
      }
    }
  }
  const std::optional<Approximation> start = approximateCoordinates(network, why);
  if (!start) return std::nullopt;
  NetworkAdjustment adjustment = adjustNetwork(network, *start);
  if (!adjustment.converged) {
    why = "平差未能完成：" + adjustment.message;
    return std::nullopt;
  }
  NetworkAddenda addenda = networkAddenda(network, adjustment, grade);
  NetworkVerdict verdict = judgeNetwork(adjustment, grade, addenda.overLimits);
  return CalculatedNetwork{network,          std::move(adjustment), std::move(verdict), std::move(addenda),
                           std::move(title), localDateTime(),       programVersion()};
}

}  // namespace kestavo::net

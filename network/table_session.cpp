#include "network/table_session.h"

namespace kestavo::net {

std::string outdatedText(const TableSession& session) {
  const auto outdated = session.resultsOutdated();
  return outdated ? "以下是 " + *outdated + " 的计算结果，表中数据此后已改动。" : "";
}

}  // namespace kestavo::net

#pragma once
// The project's details every network file and report carries, as the
// job's detail columns: #project=, #grid=, #instrument=, #observer=,
// #observed=, #computer=, #checker=, #reviewer=, #grade= in the files.
namespace kestavo {

enum class NetworkDetail { Project, Grid, Instrument, Observer, Observed, Computer, Checker, Reviewer, Grade };
inline constexpr int kNetworkDetailCount = 9;

// The key of a detail line, "project" for #project=.
inline const char* networkDetailKey(NetworkDetail detail) {
  static const char* const kKeys[kNetworkDetailCount] = {"project",  "grid",    "instrument", "observer", "observed",
                                                         "computer", "checker", "reviewer",   "grade"};
  return kKeys[static_cast<int>(detail)];
}

// A detail's label as the tables show it: 项目名称, 坐标系统, … 等级.
inline const char* networkDetailLabel(NetworkDetail detail) {
  static const char* const kLabels[kNetworkDetailCount] = {"项目名称", "坐标系统", "仪器",   "观测者", "观测日期",
                                                           "计算者",   "检查者",   "审核者", "等级"};
  return kLabels[static_cast<int>(detail)];
}

}  // namespace kestavo

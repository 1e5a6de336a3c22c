// The scripts that the benchmark runs in both engines. Each is written once in
// the subset that both languages share, or twice where their syntax differs
// (namespaces and classes here, prototypes and object literals there); each
// leaves the same `result` in both, so the benchmark can check that they agree.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct Workload {
  std::string name;
  std::string ours;  // in our script language
  std::string duk;   // in ECMAScript 5
  bool parseOnly = false;
  // After the script ran, the host calls Syscall.ChangeDefaultValue this often.
  int hostCalls = 0;
};

// stringsJs: the path of a generated gen/strings.js (all languages); when it
// cannot be read, a script of the same shape and size stands in for it.
std::vector<Workload> MakeWorkloads(const std::string& stringsJs);

}  // namespace bench

// Runs snippets for the tests: a snippet is the body of a function (or, without
// a return, one expression) and its result is reported as "type:text", for
// instance "integer:3"; a failure as "error:" and the message.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "scrt/script/Host.h"

namespace scrt::script::test {

inline std::string RunSnippet(Runtime& rt, const std::string& snippet) {
  std::string body = snippet.find("return") == std::string::npos ? "return (" + snippet + ");" : snippet;
  Result def = rt.Evaluate("function snippet() {\n" + body +
                               "\n}\nfunction main() { var r = snippet(); return (typeof r) + \":\" + r; }\n",
                           "test.tis");
  if (!def.ok) return "error:" + def.error.message;
  Result r = rt.Call("main", {});
  if (!r.ok) return "error:" + r.error.message;
  return r.value.AsUtf8();
}

inline std::string RunSnippet(const std::string& snippet) {
  Runtime rt;
  return RunSnippet(rt, snippet);
}

struct Case {
  const char* snippet;
  const char* expected;
};

// Each snippet gives its expected result.
inline void RunTable(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(RunSnippet(c.snippet), c.expected) << c.snippet;
}

}  // namespace scrt::script::test

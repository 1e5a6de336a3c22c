#include "scrt/script/ParseAhead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scrt/script/Host.h"

namespace scrt::script {
namespace {

std::string Big(int functions) {
  std::string text;
  for (int i = 0; i < functions; ++i) text += "function f" + std::to_string(i) + "(a) { return a + " + std::to_string(i) + "; }\n";
  return text;
}

TEST(ParseAhead, AScriptParsedAheadRunsAsItsOwnTextDoes) {
  const std::string script = Big(2000) + "function answer() { return f41(1); }\n";
  ParseAhead ahead({"var other = 1;", script});
  Runtime rt;
  ASSERT_TRUE(rt.Evaluate(script, "this://app/big.js").ok);
  Result answer = rt.Call("answer", {});
  ASSERT_TRUE(answer.ok);
  EXPECT_EQ(answer.value.AsInteger(), 42);
  // Each tree is handed out once; the same text again is parsed anew.
  Runtime again;
  EXPECT_TRUE(again.Evaluate(script, "this://app/big.js").ok);
}

TEST(ParseAhead, ErrorsNameTheAddressTheScriptIsLoadedFrom) {
  const std::string broken = Big(500) + "var x = ;\n";
  const std::string throwing = Big(500) + "throw \"stop\";\n";
  ParseAhead ahead({broken, throwing});
  Runtime rt;
  Result syntax = rt.Evaluate(broken, "this://app/broken.js");
  ASSERT_FALSE(syntax.ok);
  EXPECT_NE(syntax.error.Text().find("this://app/broken.js"), std::string::npos) << syntax.error.Text();
  Result thrown = rt.Evaluate(throwing, "this://app/throwing.js");
  ASSERT_FALSE(thrown.ok);
  EXPECT_NE(thrown.error.Text().find("this://app/throwing.js"), std::string::npos) << thrown.error.Text();
}

TEST(ParseAhead, EndsWithoutWaitingForScriptsNobodyAskedFor) {
  std::vector<std::string> texts(40, Big(3000));
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] += "var n" + std::to_string(i) + " = 0;\n";
  ParseAhead ahead(std::move(texts));
}

// Whether a worker parsed the script in time must not change what the page
// may hold: the tree and its literals come from the host's text, so neither
// the parse ahead nor the parse in place counts them against the limit.
TEST(ParseAhead, ALiteralCountsAlikeWhereverItsScriptWasParsed) {
  const std::string script = "var kept = \"" + std::string(400000, 'a') +
                             "\";\nfunction grow() { var s = \"ab\"; for (var k = 0; k < 16; k++) s += s; return s.length; }\n";
  Runtime::Config config;
  config.maxHeapBytes = 1 << 20;
  auto grow = [&](Runtime& rt) {
    EXPECT_TRUE(rt.Evaluate(script, "this://app/kept.js").ok);
    Result r = rt.Call("grow", {});
    return r.ok ? std::to_string(r.value.AsInteger()) : r.error.message;
  };
  {
    ParseAhead ahead({script});
    Runtime rt(config);
    EXPECT_EQ(grow(rt), "131072");
  }
  Runtime rt(config);
  EXPECT_EQ(grow(rt), "131072");
}

}  // namespace
}  // namespace scrt::script

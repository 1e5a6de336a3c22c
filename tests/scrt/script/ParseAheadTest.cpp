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

}  // namespace
}  // namespace scrt::script

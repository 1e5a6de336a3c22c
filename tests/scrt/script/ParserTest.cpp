#include "scrt/script/Parser.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace scrt::script {
namespace {

template <class T>
const T& As(const Node* node) {
  const T* t = dynamic_cast<const T*>(node);
  // A node of another kind fails this test alone instead of crashing the program.
  if (!t) throw std::logic_error("the node is of another kind");
  return *t;
}

// Names, strings and patterns are read from the script's text while parsing;
// the tree must keep its own copies, since a script's text is often dropped
// before its tree runs (parsed ahead, or loaded from a resource buffer).
TEST(Parser, TheTreeKeepsNoPartOfTheTextItWasParsedFrom) {
  auto text = std::make_unique<std::string>(
      "const T = { en_US: String.$(Ready (now)), \"de DE\": 'a\\tb\\\xC3\xA9" "c', k: /b+[/]/gi, n: name };\n");
  std::shared_ptr<Program> program = ParseProgram(*text, "this://app/t.js");
  text->assign(text->size(), 'x');
  text.reset();

  const auto& decl = As<VarStmt>(program->top.body.at(0).get()).decls.at(0);
  EXPECT_EQ(decl.targets.at(0).name.str(), u"T");
  const auto& object = As<ObjectExpr>(decl.init.get());
  ASSERT_EQ(object.keys.size(), 4u);
  EXPECT_EQ(object.keys[0].str(), u"en_US");
  EXPECT_EQ(object.keys[1].str(), u"de DE");
  EXPECT_EQ(object.keys[2].str(), u"k");
  EXPECT_EQ(As<StringizerTextExpr>(object.values[0].get()).text.AsString(), u"Ready (now)");
  EXPECT_EQ(As<LiteralExpr>(object.values[1].get()).value.AsString(), u"a\tb\u00E9c");
  EXPECT_EQ(As<RegExpExpr>(object.values[2].get()).pattern, u"b+[/]");
  EXPECT_EQ(As<RegExpExpr>(object.values[2].get()).flags, u"gi");
  EXPECT_EQ(As<ScopedExpr>(object.values[3].get()).name.str(), u"name");
}

// A stringizer inside another's {expression} part reads its parts while the
// outer one's are still being turned into arguments.
TEST(Parser, NestedStringizersKeepTheirOwnParts) {
  std::shared_ptr<Program> program =
      ParseProgram("var s = x.$(a {y.$(b {1} c)} d {2});\n", "this://app/t.js");
  const auto& call = As<CallExpr>(As<VarStmt>(program->top.body.at(0).get()).decls.at(0).init.get());
  ASSERT_EQ(call.args.size(), 5u);
  EXPECT_EQ(As<LiteralExpr>(call.args[0].get()).value.AsString(), u"a ");
  const auto& inner = As<CallExpr>(call.args[1].get());
  ASSERT_EQ(inner.args.size(), 3u);
  EXPECT_EQ(As<LiteralExpr>(inner.args[0].get()).value.AsString(), u"b ");
  EXPECT_EQ(As<LiteralExpr>(inner.args[1].get()).value.AsInteger(), 1);
  EXPECT_EQ(As<LiteralExpr>(inner.args[2].get()).value.AsString(), u" c");
  EXPECT_EQ(As<LiteralExpr>(call.args[2].get()).value.AsString(), u" d ");
  EXPECT_EQ(As<LiteralExpr>(call.args[3].get()).value.AsInteger(), 2);
  EXPECT_EQ(As<LiteralExpr>(call.args[4].get()).value.AsString(), u"");
}

}  // namespace
}  // namespace scrt::script

/*
 * Checks the HTML parser mostly by a round trip: markup is parsed into an element tree and the
 * tree is written back out as text. Fragments go in through an element's inner HTML, whole pages
 * through ParseDocument. A mismatch can therefore come from the parsing half or from the writing
 * half. The last test looks at plain text content and at how setting text replaces children.
 */
#include "dom/HtmlParser.h"

#include "dom/Element.h"

#include <gtest/gtest.h>

namespace scrt::dom {
namespace {

// The div only gives the fragment a parent to be parsed into; InnerHtml leaves its own tag out of
// the result.
std::string Fragment(std::string_view html) {
  auto div = Element::Create("div");
  div->SetInnerHtml(html);
  return div->InnerHtml();
}

// Expected strings are in the writer's form: lower-case names, double quotes, escaped text and
// explicit end tags except on void elements. When an attribute repeats, the first one stands, so
// ID=x followed by id=y gives x, while a class shorthand and a class attribute are joined.
TEST(HtmlParserTest, ParsesThePagesMarkupTolerantly) {
  struct Case {
    const char* html;
    const char* expected;
  } cases[] = {
      // Shorthands inside the tag.
      {R"(<lu-page #content>x</lu-page>)", R"(<lu-page id="content">x</lu-page>)"},
      {R"(<a href="" #license-agreement-link tabindex="1">L</a>)",
       R"(<a href="" id="license-agreement-link" tabindex="1">L</a>)"},
      {R"(<group.left.horizontal #top-group>)", R"(<group id="top-group" class="left horizontal"></group>)"},
      {R"(<div.a class="b">)", R"(<div class="a b"></div>)"},
      {R"(<input|checkbox(agree)>)", R"(<input type="checkbox" name="agree">)"},
      // Attributes without values, unquoted, repeated, upper case.
      {R"(<lu-checkbox checked disabled>)", R"(<lu-checkbox checked="" disabled=""></lu-checkbox>)"},
      {R"(<DIV ID=x Title='a "q"' id=y>)", R"(<div id="x" title="a &quot;q&quot;"></div>)"},
      // Void and self-closed elements, stray and missing end tags.
      {R"(a<br>b<img src="x.png">c<hr/>)", R"(a<br>b<img src="x.png">c<hr>)"},
      {R"(<include src="part.htm"/><span/>t)", R"(<include src="part.htm"><span></span>t)"},
      {R"(<p>one</span>two</p>)", R"(<p>onetwo</p>)"},
      {R"(<div><span>open)", R"(<div><span>open</span></div>)"},
      {R"(<b><i>x</b>y)", R"(<b><i>x</i></b>y)"},
      // Implied ends.
      {R"(<ul><li>1<li>2</ul>)", R"(<ul><li>1</li><li>2</li></ul>)"},
      {R"(<select><option>a<option>b</select>)", R"(<select><option>a</option><option>b</option></select>)"},
      {R"(<p>para<div>block</div>)", R"(<p>para</p><div>block</div>)"},
      // Entities, comments, text that is not a tag.
      {R"(&lt;&amp;&gt; &#65;&#x42; &nbsp;&unknown; & x)", "&lt;&amp;&gt; AB \xC2\xA0&amp;unknown; &amp; x"},
      {R"(<a title="&quot;&amp;">b</a>)", R"(<a title="&quot;&amp;">b</a>)"},
      {R"(x<!-- a <b> comment -->y)", R"(x<!-- a <b> comment -->y)"},
      {R"(1 < 2 and 3 <> 4)", R"(1 &lt; 2 and 3 &lt;&gt; 4)"},
      {R"(<!DOCTYPE html><?xml?>t)", R"(t)"},
      // Script and style keep their text as it stands.
      {R"(<script type="text/tiscript">if (a < b && c > d) x = "</div>";</script>)",
       R"(<script type="text/tiscript">if (a < b && c > d) x = "</div>";</script>)"},
      {R"(<style>a > b { color: red; }</STYLE>after)", R"(<style>a > b { color: red; }</style>after)"},
      {R"(<script>unterminated)", R"(<script>unterminated</script>)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Fragment(c.html), c.expected) << c.html;
}

TEST(HtmlParserTest, DocumentGetsOneHtmlRoot) {
  // The newlines around head and title must not survive as text nodes, or they would show up in
  // the exact comparison below.
  auto root =
      ParseDocument("<!DOCTYPE html>\n<html lang=en>\n<head>\n<title>T</title>\n</head><body>b</body></html>\n");
  EXPECT_EQ(root->Tag(), "html");
  EXPECT_EQ(root->OuterHtml(), R"(<html lang="en"><head><title>T</title></head><body>b</body></html>)");

  auto bare = ParseDocument("<body><p>x</p></body>");
  EXPECT_EQ(bare->OuterHtml(), "<html><body><p>x</p></body></html>");
  // Empty input still yields a root element, so the result can be dereferenced here.
  EXPECT_EQ(ParseDocument("")->OuterHtml(), "<html></html>");
  // The three leading bytes are a UTF-8 byte order mark, which must not become text before the
  // paragraph.
  EXPECT_EQ(ParseDocument("\xEF\xBB\xBF<p>x</p>")->OuterHtml(), "<html><p>x</p></html>");
}

TEST(HtmlParserTest, TextAndInnerHtmlOfElements) {
  auto div = Element::Create("div");
  div->SetInnerHtml("By clicking, you agree to the<br><a href=\"\" #l>License</a> &amp; more.");
  // The br adds nothing to the text, so the words on either side of it run together.
  EXPECT_EQ(div->Text(), "By clicking, you agree to theLicense & more.");
  ASSERT_NE(div->SelectFirst("#l"), nullptr);
  EXPECT_EQ(div->SelectFirst("#l")->Text(), "License");

  // SetText takes its argument literally: the < becomes part of a text node and is escaped only on
  // output.
  div->SetText("a < b");
  EXPECT_EQ(div->InnerHtml(), "a &lt; b");
  EXPECT_EQ(div->Children().size(), 1u);
  div->SetText("");
  // Empty text leaves no child at all, not an empty text node.
  EXPECT_TRUE(div->Children().empty());
}

}  // namespace
}  // namespace scrt::dom

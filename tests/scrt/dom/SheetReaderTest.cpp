// Frames of one load that show the same page: what their sheets come to,
// and what they fetch, when the sheets come again the same or otherwise.
#include "Fixtures.h"

#include <gtest/gtest.h>

namespace scrt::dom {
namespace {

// The script of the page in the first frame sets a media variable that
// the sheets test while they load.
class BrandingBinding : public testing::RecordingBinding {
public:
  Environment* env = nullptr;
  void DocumentParsed(Document& d) override {
    RecordingBinding::DocumentParsed(d);
    if (env && d.Url() == "this://app/page.htm" && env->Media().variables.empty()) env->SetMediaVariable("brand", "orlex");
  }
};

class SheetReaderTest : public ::testing::Test {
protected:
  void SetUp() override {
    view.source.files["this://app/main.htm"] = R"(<html><body><frame #a src="page.htm"/><frame #b src="page.htm"/></body></html>)";
    view.source.files["this://app/page.htm"] = R"(<html><head>
        <style>@import "base.css"; p { color: @tint; }</style>
        <link rel="stylesheet" href="more.css">
      </head><body><p #p/></body></html>)";
    view.source.files["this://app/base.css"] = R"(@const tint: red; @media brand == orlex { @const tint: blue; } @import "inner.css";)";
    view.source.files["this://app/inner.css"] = "p { margin-top: 1px; }";
    view.source.files["this://app/more.css"] = "p { padding-top: 2px; }";
  }
  void Load() {
    main = Document::Load(view.env, "this://app/main.htm");
    ASSERT_NE(main, nullptr);
    for (const char* frame : {"#a", "#b"}) {
      Document* page = main->SelectFirst(frame)->FrameDocument();
      ASSERT_NE(page, nullptr);
      frames.push_back(page);
    }
  }
  std::string Style(int frame) {
    const ComputedStyle& s = frames[frame]->SelectFirst("#p")->Style();
    return s.Get("color") + " " + s.Get("margin-top") + " " + s.Get("padding-top");
  }
  // What the load fetched after the first frame's page had all its sheets.
  std::vector<std::string> SecondFrameFetches() const {
    const std::size_t first = std::min(eachSheet.size() + 1, view.source.fetched.size());  // main page, then each sheet
    return std::vector<std::string>(view.source.fetched.begin() + first, view.source.fetched.end());
  }

  testing::BasicTestView<BrandingBinding> view;
  std::shared_ptr<Document> main;
  std::vector<Document*> frames;
  const std::vector<std::string> eachSheet = {"this://app/page.htm", "this://app/base.css", "this://app/inner.css",
                                              "this://app/more.css"};
};

TEST_F(SheetReaderTest, APageShownAgainWithTheSameSheetsSharesItsRules) {
  Load();
  std::vector<std::string> twice = {"this://app/main.htm"};
  for (int frame = 0; frame < 2; ++frame) twice.insert(twice.end(), eachSheet.begin(), eachSheet.end());
  EXPECT_EQ(view.source.fetched, twice);
  EXPECT_EQ(&frames[0]->Styles(), &frames[1]->Styles());
  EXPECT_EQ(Style(0), "red 1px 2px");
  EXPECT_EQ(Style(1), "red 1px 2px");
}

TEST_F(SheetReaderTest, ASheetOrImportThatComesOtherwiseTheSecondTimeIsParsedAgain) {
  struct Case {
    const char* url;
    const char* second;
    const char* style;
    std::vector<std::string> fetched;
  };
  const Case cases[] = {
      // an import of an import, the second sheet, the import of the first
      {"this://app/inner.css", "p { margin-top: 5px; }", "red 5px 2px", eachSheet},
      {"this://app/more.css", "p { padding-top: 7px; }", "red 1px 7px", eachSheet},
      {"this://app/base.css", "@const tint: green;", "green  2px",
       {"this://app/page.htm", "this://app/base.css", "this://app/more.css"}},
      // the page with one sheet fewer, and with one more
      {"this://app/page.htm", R"(<style>@import "base.css"; p { color: @tint; }</style><p #p/>)", "red 1px ",
       {"this://app/page.htm", "this://app/base.css", "this://app/inner.css"}},
      {"this://app/page.htm", R"(<style>@import "base.css"; p { color: @tint; }</style>
          <link rel="stylesheet" href="more.css"><style>p { padding-top: 3px; }</style><p #p/>)", "red 1px 3px",
       eachSheet},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    view.source = {};
    frames.clear();
    SetUp();
    view.source.later[c.url] = c.second;
    Load();
    EXPECT_EQ(SecondFrameFetches(), c.fetched);
    EXPECT_NE(&frames[0]->Styles(), &frames[1]->Styles());
    EXPECT_EQ(Style(0), "red 1px 2px");
    EXPECT_EQ(Style(1), c.style);
  }
}

TEST_F(SheetReaderTest, SheetsReadUnderOtherMediaVariablesAreParsedAgain) {
  view.binding.env = &view.env;
  Load();
  EXPECT_EQ(SecondFrameFetches(), eachSheet);
  EXPECT_NE(&frames[0]->Styles(), &frames[1]->Styles());
  EXPECT_EQ(Style(0), "red 1px 2px");
  EXPECT_EQ(Style(1), "blue 1px 2px");
}

}  // namespace
}  // namespace scrt::dom

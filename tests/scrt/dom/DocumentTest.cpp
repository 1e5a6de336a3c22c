/*
 * Loads small pages from an in-memory file map and checks the resulting trees, styles, scripts and
 * frame documents. Tests put pages into view.source.files before loading them, then read two
 * records: view.source.fetched for the URLs asked for and view.binding.log for the order of
 * script, attach, ready, detach and closing events. Both records keep growing, so a test clears
 * them before the step it wants to observe. The fixture has already loaded a main page with two
 * frames when a test body starts, while the tests at the end build views of their own.
 */
#include "Fixtures.h"

#include <gtest/gtest.h>

namespace scrt::dom {
namespace {

using testing::TestView;

class DocumentTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto& f = view.source.files;
    f["this://app/main.htm"] = R"(<html><head>
        <style>@import "main.css";</style>
        <script type="text/tiscript">include "gen/kernel.js";</script>
        <script type="text/template">not a script</script>
      </head><body aria-hidden="true">
        <lu-page-frame #page-frame>
          <frame #front src="pages/install/welcome.htm"/>
          <frame #back src="pages/common/background.htm"/>
        </lu-page-frame>
        <include src="parts/footer.htm"/>
      </body></html>)";
    // The byte order mark stands directly before the first selector, so the lu-page padding
    // checked below also shows that it does not become part of that selector.
    f["this://app/main.css"] =
        "\xEF\xBB\xBF"
        R"(lu-page { padding: 20px; }  #content { color: #FFF; } frame { z-index: 0; })";
    // Both references here are relative to parts/, not to the page that includes the footer, and
    // more.htm makes this a nested include.
    f["this://app/parts/footer.htm"] = R"(<div #footer><img src="logo.bmp"><include src="more.htm"/></div>)";
    f["this://app/parts/more.htm"] = R"(<span #more/>)";
    f["this://app/pages/install/welcome.htm"] = R"(<html><head>
        <link rel="stylesheet" href="../../main.css">
        <style> #install-button { margin-top: 23px; } </style>
        <script type="text/tiscript" src="welcome.js"></script>
      </head><body><lu-page #content><lu-button #install-button/></lu-page></body></html>)";
    f["this://app/pages/install/welcome.js"] = "function onPageLoaded(krnl) {}";
    f["this://app/pages/common/background.htm"] = R"(<html><head>
        <style> lu-page { margin-top: 1px; } </style>
        <script type="text/tiscript">function onPageLoaded(krnl) {}</script>
      </head><body><lu-page #content/></body></html>)";
    // Files a test changes later have no effect on this document; such a test has to call Load
    // again.
    main = Document::Load(view.env, "this://app/main.htm");
    ASSERT_NE(main, nullptr);
  }
  // Declared before main so that it is destroyed after it: the document is loaded with view.env
  // and must not outlive it.
  TestView view;
  std::shared_ptr<Document> main;
};

TEST_F(DocumentTest, LoadsTwoFramesWithTreesStylesAndScriptsOfTheirOwn) {
  Element* front = main->SelectFirst("#front");
  Element* back = main->SelectFirst("#back");
  ASSERT_TRUE(front && back);
  Document* welcome = front->FrameDocument();
  Document* background = back->FrameDocument();
  ASSERT_TRUE(welcome && background);
  EXPECT_EQ(welcome->Url(), "this://app/pages/install/welcome.htm");
  EXPECT_EQ(welcome->Frame(), front);
  EXPECT_EQ(front->FirstChildElement(), &welcome->Root());  // the page's root is the frame's child

  // Selection stays inside each document.
  EXPECT_EQ(main->SelectFirst("#content"), nullptr);
  // The main page does contain a lu-page-frame, but a type selector matches whole tag names, so
  // the count is zero even though both frames hold a lu-page.
  EXPECT_EQ(main->SelectAll("lu-page").size(), 0u);
  ASSERT_NE(welcome->SelectFirst("#content"), nullptr);
  EXPECT_NE(welcome->SelectFirst("#content"), background->SelectFirst("#content"));
  EXPECT_EQ(welcome->SelectFirst("#install-button")->OwnerDocument(), welcome);

  // Each page has its own sheets: the shared main.css through "../../", its own rules.
  EXPECT_EQ(welcome->SelectFirst("lu-page")->StyleValue("padding-top"), "20px");
  EXPECT_EQ(welcome->SelectFirst("#install-button")->StyleValue("margin-top"), "23px");
  // The background page has no link to main.css, so the 20px padding that the other page gets must
  // not show up here.
  EXPECT_EQ(background->SelectFirst("lu-page")->StyleValue("padding-top"), "");
  EXPECT_EQ(background->SelectFirst("lu-page")->StyleValue("margin-top"), "1px");
  // ... while inherited values flow from the main document into the frames.
  main->Root().SetAttribute("dir", "rtl");
  // The button has no dir of its own; the value set on the main root has to cross the frame
  // element to reach it.
  EXPECT_EQ(welcome->SelectFirst("#install-button")->Style().Direction(), "rtl");
  // The colour is set on #content by main.css and reaches the button by inheritance inside the
  // page.
  EXPECT_EQ(welcome->SelectFirst("#install-button")->StyleValue("color"), "#FFF");

  // Scripts of the right type, inline or from files, with their URLs.
  ASSERT_EQ(main->Scripts().size(), 1u);
  // An inline script carries the URL of its page, while one with a src carries the URL of its own
  // file, as the welcome page shows below.
  EXPECT_EQ(main->Scripts()[0].url, "this://app/main.htm");
  EXPECT_EQ(main->Scripts()[0].text, "include \"gen/kernel.js\";");
  ASSERT_EQ(welcome->Scripts().size(), 1u);
  EXPECT_EQ(welcome->Scripts()[0].url, "this://app/pages/install/welcome.js");
  EXPECT_EQ(background->Scripts()[0].text, "function onPageLoaded(krnl) {}");

  // The main document's scripts run first; it is ready when its frames are.
  EXPECT_EQ(view.binding.log,
            (std::vector<std::string>{"scripts this://app/main.htm", "scripts this://app/pages/install/welcome.htm",
                                      "ready this://app/pages/install/welcome.htm",
                                      "scripts this://app/pages/common/background.htm",
                                      "ready this://app/pages/common/background.htm", "ready this://app/main.htm"}));
}

TEST_F(DocumentTest, IncludesAreReplacedByTheirContent) {
  Element* footer = main->SelectFirst("#footer");
  ASSERT_NE(footer, nullptr);
  EXPECT_EQ(footer->Parent()->Tag(), "body");
  // The child combinator proves that no include element is left between the footer and the content
  // of the nested part.
  EXPECT_NE(main->SelectFirst("#footer > #more"), nullptr);
  EXPECT_EQ(main->SelectAll("include").size(), 0u);
  // The attribute is rewritten to an absolute URL while the part is read, with the part's own URL
  // as base. Resolved against main.htm it would lack the parts/ directory.
  EXPECT_EQ(footer->SelectFirst("img")->GetAttribute("src"), "this://app/parts/logo.bmp");
}

// A part included several times is fetched each time and becomes nodes of
// its own each time, alike to the last attribute, inline style and text.
TEST_F(DocumentTest, APartIncludedAgainBuildsTheSameNodesAgain) {
  auto& f = view.source.files;
  f["this://app/twice.htm"] =
      R"(<div #a><include src="parts/row.htm"/></div><div #b><include src="parts/row.htm"/></div>)";
  f["this://app/parts/row.htm"] =
      R"(<p class="row" style="margin: 1px 2px"><img src="icon.bmp">one &amp; <!-- note --></p>text)";
  // The fixture's load has already filled the list, and only the fetches of the next load are to
  // be counted.
  view.source.fetched.clear();
  auto doc = Document::Load(view.env, "this://app/twice.htm");
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(std::count(view.source.fetched.begin(), view.source.fetched.end(), "this://app/parts/row.htm"), 2);
  Element* a = doc->SelectFirst("#a");
  Element* b = doc->SelectFirst("#b");
  EXPECT_EQ(a->InnerHtml(), b->InnerHtml());
  // The entity is decoded and the comment adds nothing: "one & " from the paragraph is followed
  // directly by the "text" after it.
  EXPECT_EQ(a->Text(), "one & text");
  Element* rowA = a->SelectFirst(".row");
  Element* rowB = b->SelectFirst(".row");
  ASSERT_NE(rowB, nullptr);
  EXPECT_NE(rowA, rowB);
  EXPECT_EQ(rowB->SelectFirst("img")->GetAttribute("src"), "this://app/parts/icon.bmp");
  // In the two-value shorthand "1px 2px" the second value is for left and right, so this shows
  // that the inline style was parsed for the second copy too.
  EXPECT_EQ(rowB->StyleValue("margin-left"), "2px");
  EXPECT_EQ(rowB->Parent(), b);
  // Writing to one copy and reading the other shows that the two share no attribute storage.
  rowA->SetAttribute("class", "changed");
  EXPECT_EQ(rowB->GetAttribute("class"), "row");
}

TEST_F(DocumentTest, DetachingOrReloadingAFrameClosesItsDocument) {
  Element* frameSet = main->SelectFirst("#page-frame");
  Element* back = main->SelectFirst("#back");
  view.binding.log.clear();

  // Loading another page into a frame closes the page it held.
  Document* page = main->LoadFrame(*back, "this://app/pages/install/welcome.htm");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(back->FrameDocument(), page);
  // The root of the old page has been taken out; otherwise the frame would hold two roots here.
  EXPECT_EQ(back->ChildElements().size(), 1u);
  EXPECT_EQ(view.binding.log, (std::vector<std::string>{"closing this://app/pages/common/background.htm",
                                                        "scripts this://app/pages/install/welcome.htm",
                                                        "ready this://app/pages/install/welcome.htm"}));
  view.binding.log.clear();

  // The returned pointer keeps the frame alive once its parent has let go of it, so that it can
  // still be asked for its document.
  std::shared_ptr<Node> detached = back->Detach();
  EXPECT_EQ(static_cast<Element&>(*detached).FrameDocument(), nullptr);
  EXPECT_EQ(view.binding.log, (std::vector<std::string>{"closing this://app/pages/install/welcome.htm"}));
  EXPECT_EQ(frameSet->ChildElements().size(), 1u);

  // A frame created by script loads when it is given a page.
  auto fresh = Element::Create("frame");
  frameSet->Append(fresh);
  EXPECT_EQ(fresh->FrameDocument(), nullptr);
  // LoadFrame is given an absolute URL, so the relative one is first resolved against the main
  // document.
  EXPECT_NE(main->LoadFrame(*fresh, main->Resolve("pages/common/background.htm")), nullptr);
  // A refused page leaves the frame empty.
  EXPECT_EQ(main->LoadFrame(*fresh, "this://app/pages/missing.htm"), nullptr);
  EXPECT_EQ(fresh->FrameDocument(), nullptr);
  EXPECT_TRUE(fresh->Children().empty());
}

TEST_F(DocumentTest, ClosingTheMainDocumentClosesItsFramesAndUnbindsOnce) {
  view.source.files["this://app/pages/common/background.htm"] =
      R"(<style>lu-page { prototype: PageClass; }</style><lu-page #content/>)";
  // The fixture loaded the earlier background page, so the changed file needs a new load. The log
  // is cleared afterwards to drop what this load and the replacement of the first document
  // recorded.
  main = Document::Load(view.env, "this://app/main.htm");
  view.binding.log.clear();
  main->Close();
  // The second call must add nothing to the log, which is compared only after both.
  main->Close();
  // The main document closes first, then its frames from the last to the first. An element with a
  // script class is detached after the closing event of its own document and before the next
  // document closes.
  EXPECT_EQ(view.binding.log,
            (std::vector<std::string>{"closing this://app/main.htm", "closing this://app/pages/common/background.htm",
                                      "detach PageClass #content", "closing this://app/pages/install/welcome.htm"}));
  // A closed document binds nothing new and loads no frames.
  view.binding.log.clear();
  auto page = Element::Create("lu-page");
  main->SelectFirst("body")->Append(page);
  EXPECT_EQ(main->LoadFrame(*main->SelectFirst("#front"), "this://app/pages/common/background.htm"), nullptr);
  EXPECT_TRUE(view.binding.log.empty());
}

TEST_F(DocumentTest, PagesFramingOrIncludingThemselvesEnd) {
  view.source.files["this://app/loop.htm"] = R"(<include src="loop-part.htm"/><frame src="loop.htm"/>)";
  view.source.files["this://app/loop-part.htm"] = R"(<span/><include src="loop-part.htm"/>)";
  auto doc = Document::Load(view.env, "this://app/loop.htm");
  ASSERT_NE(doc, nullptr);
  int frames = 0;
  // Walks inwards from page to framed page until a frame holds no document.
  for (Document* d = doc.get(); d; d = d->SelectFirst("frame") ? d->SelectFirst("frame")->FrameDocument() : nullptr)
    ++frames;
  // The outer page and four nested ones. The innermost frame just stays empty: reaching the depth
  // limit does not fail the load, unlike running out of the file budget.
  EXPECT_EQ(frames, 5);
  // Each level of the part adds one span before including itself again, so eight spans mean eight
  // nested includes. Spans in the framed pages are not counted, as selection stops at the
  // document.
  EXPECT_EQ(doc->SelectAll("span").size(), 8u);
}

// A sheet, part or page that references itself several times would grow
// exponentially within the depth limits: a load takes only so many files
// in all, and a page that wants more is refused instead.
TEST_F(DocumentTest, PagesReferencingThemselvesManyTimesAreRefused) {
  auto& f = view.source.files;
  f["this://app/imports.css"] = R"(@import "imports.css"; @import "imports.css"; p { color: red; })";
  f["this://app/imports.htm"] = R"(<link rel="stylesheet" href="imports.css"><p/>)";
  // Three references per level grow quickly: 3 + 9 + 27 + 81 = 120 files after four levels, and
  // the 243 of the fifth go past the 128 a load may take.
  f["this://app/parts.htm"] = R"(<span/><include src="parts.htm"/><include src="parts.htm"/><include src="parts.htm"/>)";
  f["this://app/frames.htm"] = R"(<frame src="frames.htm"/><frame src="frames.htm"/><frame src="frames.htm"/>)";
  for (const char* page : {"this://app/imports.htm", "this://app/parts.htm", "this://app/frames.htm"}) {
    view.source.fetched.clear();
    view.binding.log.clear();
    EXPECT_EQ(Document::Load(view.env, page), nullptr) << page;
    // The limits are the page itself plus its budget: 1 + 128 files, or 1 + 4 frame pages. The
    // file that would exceed the budget is refused without being fetched. The frames page is left
    // out of the log check below because its scripts step comes before its frames load. The other
    // two still log a closing event, so a refused document is closed too.
    EXPECT_LE(view.source.fetched.size(), std::string(page) == "this://app/frames.htm" ? 5u : 129u) << page;
    // The sheets and parts run out before any script would run.
    if (std::string(page) != "this://app/frames.htm")
      EXPECT_EQ(view.binding.log, std::vector<std::string>{"closing " + std::string(page)}) << page;
  }
  // A frame a script loads later is a load of its own: refused alone.
  f["this://app/host.htm"] = R"(<frame #f/>)";
  auto host = Document::Load(view.env, "this://app/host.htm");
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->LoadFrame(*host->SelectFirst("#f"), "this://app/frames.htm"), nullptr);
  EXPECT_EQ(host->SelectFirst("#f")->FrameDocument(), nullptr);
  // The refused load has used up nothing for the next one, and the same frame can take another
  // page.
  EXPECT_NE(host->LoadFrame(*host->SelectFirst("#f"), "this://app/pages/common/background.htm"), nullptr);
}

// A load takes 128 files besides its page and builds 4 frame documents; one
// more of either and it is refused.
TEST_F(DocumentTest, ALoadTakesFilesAndFramesUpToItsBudget) {
  auto& f = view.source.files;
  f["this://app/part.htm"] = R"(<span/>)";
  f["this://app/page.htm"] = R"(<p/>)";
  struct Case {
    const char* element;
    int count;
    bool loads;
  };
  // Each limit is tried at its last accepted count and one above it. The elements repeat a single
  // URL, which shows that the budget counts references and not distinct files.
  for (const Case& c : {Case{R"(<include src="part.htm"/>)", 128, true}, Case{R"(<include src="part.htm"/>)", 129, false},
                        Case{R"(<frame src="page.htm"/>)", 4, true}, Case{R"(<frame src="page.htm"/>)", 5, false}}) {
    std::string html;
    for (int i = 0; i < c.count; ++i) html += c.element;
    f["this://app/many.htm"] = html;
    EXPECT_EQ(Document::Load(view.env, "this://app/many.htm") != nullptr, c.loads) << c.count << " of " << c.element;
  }
}

TEST_F(DocumentTest, RefusedDocumentsAndReferencesLoadNothing) {
  EXPECT_EQ(Document::Load(view.env, "this://app/nothing.htm"), nullptr);
  view.source.files["this://app/broken.htm"] =
      R"(<link rel="stylesheet" href="gone.css"><script src="gone.js"></script><frame src="gone.htm"><p #p>ok)";
  auto doc = Document::Load(view.env, "this://app/broken.htm");
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(doc->Scripts().empty());
  EXPECT_EQ(doc->SelectFirst("frame")->FrameDocument(), nullptr);
  EXPECT_EQ(doc->SelectFirst("#p")->Text(), "ok");
  // Each missing file was really asked for, so the empty results above come from failed fetches
  // and not from skipped references. Only a missing top page makes Load return null.
  for (const char* url : {"this://app/gone.css", "this://app/gone.js", "this://app/gone.htm"})
    EXPECT_NE(std::find(view.source.fetched.begin(), view.source.fetched.end(), url), view.source.fetched.end());
}

TEST_F(DocumentTest, TheBindingsObjectStaysWithItsElement) {
  // Counts its own destructions through the pointer, which makes the moment the element releases
  // its peer visible to the test.
  struct Expandos : ElementPeer {
    explicit Expandos(int* gone) : gone(gone) {}
    ~Expandos() override { ++*gone; }
    int* gone;
  };
  int gone = 0;
  Document* page = main->SelectFirst("#front")->FrameDocument();
  // This reference keeps the element alive between Detach and Append, since the pointer that
  // Detach returns is dropped at once.
  std::shared_ptr<Node> content = page->SelectFirst("#content")->shared_from_this();
  auto& element = static_cast<Element&>(*content);
  element.SetPeer(std::make_unique<Expandos>(&gone));
  ElementPeer* peer = element.Peer();
  content->Detach();
  page->SelectFirst("body")->Append(content);
  EXPECT_EQ(element.Peer(), peer);
  EXPECT_EQ(gone, 0);
  // Once out of the tree, the element has content as its last owner, so the reset destroys it and
  // the peer it owns with it.
  content->Detach();
  content.reset();
  EXPECT_EQ(gone, 1);
}

TEST_F(DocumentTest, ElementsCreatedByScriptJoinTheDocument) {
  Element* page = main->SelectFirst("#front")->FrameDocument()->SelectFirst("#content");
  auto caption = Element::Create("caption");
  caption->SetAttribute("id", "content-caption");
  // A created element belongs to no document until it is appended; the id set before that is found
  // by selection afterwards.
  EXPECT_EQ(caption->OwnerDocument(), nullptr);
  page->Append(caption);
  EXPECT_EQ(caption->OwnerDocument(), page->OwnerDocument());
  EXPECT_EQ(page->OwnerDocument()->SelectFirst("#content-caption"), caption.get());

  // Moving and inserting keep one parent; an element never holds its ancestor.
  Element* button = page->SelectFirst("#install-button");
  // Clear drops the page's references to its children. Without this one the button could be gone
  // before its parent is read below.
  auto keepButton = button->shared_from_this();
  // The caption is already a child, placed after the button. Inserting it at index 0 moves it
  // instead of adding it a second time.
  page->Insert(caption, 0);
  EXPECT_EQ(page->FirstChildElement(), caption.get());
  EXPECT_EQ(caption->NextSiblingElement(), button);
  // The page is the caption's parent, so this would close a cycle. The call is ignored and the
  // tree stays as it was.
  caption->Append(page->shared_from_this());
  EXPECT_EQ(caption->Parent(), page);
  page->Clear();
  EXPECT_EQ(caption->Parent(), nullptr);
  EXPECT_EQ(button->Parent(), nullptr);
}

TEST(DocumentBindingTest, AnElementAScriptTakesOutWhileItsDocumentBindsStaysUnbound) {
  // The script class of the first element takes the second out of the page.
  struct TakingBinding : testing::RecordingBinding {
    // Holds the removed element so that it outlives the load and can be inspected at the end.
    std::shared_ptr<Node> taken;
    void AttachClass(Element& e, const ClassRef& c) override {
      RecordingBinding::AttachClass(e, c);
      // Runs in the middle of the binding pass, while #second is still waiting for its turn. The
      // pass has to skip it and still reach #third, which lies deeper in the tree.
      if (e.Id() == "first") taken = e.OwnerDocument()->SelectFirst("#second")->Detach();
    }
  };
  testing::BasicTestView<TakingBinding> view;
  view.source.files["this://app/main.htm"] = R"(<html><head><style>div { prototype: Part url(part.js); }</style></head>
      <body><div #first/><div #second/><p><div #third/></p></body></html>)";
  auto doc = Document::Load(view.env, "this://app/main.htm");
  ASSERT_NE(doc, nullptr);
  ASSERT_NE(view.binding.taken, nullptr);
  EXPECT_EQ(view.binding.log, (std::vector<std::string>{"scripts this://app/main.htm", "attach Part this://app/part.js #first",
                                                   "attach Part this://app/part.js #third", "ready this://app/main.htm"}));
  // The div rule matched this element while it was in the page, yet it ends up without a prototype
  // because it left before its turn.
  EXPECT_FALSE(static_cast<Element&>(*view.binding.taken).Prototype());
}

TEST(DocumentFrameTest, AFrameLoadingIntoAStyledDocumentKeepsItsAncestorsStyles) {
  TestView view;
  auto& f = view.source.files;
  f["this://app/main.htm"] = R"(<html><body><div #holder><frame #f/></div><p #after/></body></html>)";
  f["this://app/page.htm"] = R"(<html><body><include src="part.htm"/><include src="part.htm"/></body></html>)";
  f["this://app/part.htm"] = R"(<div><include src="leaf.htm"/></div>)";
  f["this://app/leaf.htm"] = R"(<span/>)";
  auto main = Document::Load(view.env, "this://app/main.htm");
  ASSERT_NE(main, nullptr);
  Element* holder = main->SelectFirst("#holder");
  Element* after = main->SelectFirst("#after");
  // Reading the styles makes both of them current, which is the precondition for an opacity change
  // to be handed over without a restyle.
  holder->Style(), after->Style();
  ASSERT_NE(main->LoadFrame(*main->SelectFirst("#f"), "this://app/page.htm"), nullptr);
  EXPECT_EQ(main->SelectFirst("#f")->FrameDocument()->SelectAll("span").size(), 2u);
  // A style that is current moves alone; one the load reached waits for the restyle.
  for (Element* e : {holder, after}) e->SetStyle("opacity", "0.5");
  // The load left the holder's style current although the frame lies inside it, but not that of
  // #after, which comes later in the body. Both received the same opacity, and just the holder is
  // returned as a box to fade.
  std::vector<std::shared_ptr<Element>> moved = view.env.TakeComposited();
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].get(), holder);
}

}  // namespace
}  // namespace scrt::dom

// docs/reference.md tells installer authors what each page binds and reports;
// its tables are held here to the pages themselves: the events that a page's
// script reports, the state items its events carry, in their order, and the
// properties it registers (the window's ones in the reference's own table).
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "PageFixture.h"

namespace lumora::ui::test {
namespace {

using Names = std::vector<std::string>;
using NameSet = std::set<std::string>;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The names in the first column of the tables under each heading: "<page>
// Events", "<page> State items" and "<page> Properties" under the page's
// heading, and, for instance, "View properties" for a section's own table.
std::map<std::string, Names> ReadReference() {
  static const std::regex kPageHeading(R"(^### `([^`]+)`)");
  static const std::regex kRow(R"(^\| `([^`]+)` \|)");
  std::map<std::string, Names> tables;
  std::istringstream in(ReadFile(LUMORA_REFERENCE));
  std::string line, page, table;
  std::smatch m;
  while (std::getline(in, line)) {
    if (std::regex_search(line, m, kPageHeading)) {
      page = m[1];
      table.clear();
    } else if (line.rfind("## ", 0) == 0) {
      page.clear();
      table = line.substr(3);
    } else if (line.rfind("#### ", 0) == 0) {
      table = page + " " + line.substr(5);
    } else if (!table.empty() && std::regex_search(line, m, kRow)) {
      tables[table].push_back(m[1]);
    }
  }
  return tables;
}

// The events that a page's script reports: every reportEvent("<name>").
NameSet EventsInScript(const std::string& page) {
  static const std::regex kReport(R"re(reportEvent\("(\w+)"\))re");
  const std::string script = ReadFile(std::string(LUMORA_UI_DIR) + "/pages/" + page.substr(0, page.size() - 4) + ".js");
  NameSet events;
  for (std::sregex_iterator it(script.begin(), script.end(), kReport), end; it != end; ++it) events.insert((*it)[1]);
  return events;
}

// Both ways, so that a failure names what is missing where.
void ExpectSameNames(const Names& documented, const NameSet& actual) {
  const NameSet inReference(documented.begin(), documented.end());
  Names undocumented, unknown;
  for (const std::string& name : actual)
    if (!inReference.count(name)) undocumented.push_back(name);
  for (const std::string& name : inReference)
    if (!actual.count(name)) unknown.push_back(name);
  EXPECT_EQ(undocumented, Names{}) << "missing from the reference";
  EXPECT_EQ(unknown, Names{}) << "in the reference, not on the page";
}

using ReferenceTest = PageTest;

TEST_F(ReferenceTest, TellsEveryPagesEventsStateItemsAndProperties) {
  std::map<std::string, Names> reference = ReadReference();
  NameSet viewProperties;
  for (const std::string& page : kEveryPage) {
    SCOPED_TRACE(page);
    ShowInNewView(page);
    ExpectSameNames(reference[page + " Events"], EventsInScript(page));

    Command("WaitForSingleEvent");
    TakeAnswers();
    CallMain("ReportPageEvent", "Probe");
    std::vector<Answer> answers = TakeAnswers();
    ASSERT_EQ(answers.size(), 1u);
    Names items;
    for (size_t i = 1; i < answers[0].size(); ++i) items.push_back(answers[0][i].substr(0, answers[0][i].find(':')));
    EXPECT_EQ(reference[page + " State items"], items);

    NameSet properties;
    for (const std::string& name : PropertyNamesOf(page))
      (name.rfind("view.", 0) == 0 ? viewProperties : properties).insert(name);
    ExpectSameNames(reference[page + " Properties"], properties);
  }
  ExpectSameNames(reference["View properties"], viewProperties);
  EXPECT_EQ(ScriptErrors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace lumora::ui::test

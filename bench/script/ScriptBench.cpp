// Parses and runs about 10,000 lines of page-like script, then calls one
// function 100,000 times with string arguments. Prints the parse time, the
// run time of the script's top level, the calls per second and the peak memory.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "scrt/script/Host.h"
#include "scrt/script/Parser.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Peak resident memory of the process in KiB (Linux).
long PeakKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// A kernel-like script: string tables, a property model, classes and the
// command namespace, repeated with numbered names up to the wanted size.
std::string MakeScript(int targetLines, int& lines) {
  std::string s = "\xEF\xBB\xBF/*** page-like script ***/\n";
  lines = 1;
  auto add = [&](const std::string& text) {
    s += text;
    for (char c : text) lines += c == '\n';
  };
  add("namespace Lumora {\n"
      "  const Current = { pageConfig: {}, propertyDefaultValues: {}, propertyOverrideValues: {},\n"
      "                    flags: { syscall: false }, regularExpressions: { areaValue: /^([1-9][0-9]*)x([1-9][0-9]*)$/ } };\n"
      "  function IsString(v) { return typeof v == #string; }\n"
      "  function IsInteger(v) { return typeof v == #integer; }\n"
      "  function GenerateIntegerValue(v) { if (IsInteger(v)) return v; if (IsString(v)) return v.toInteger(); return undefined; }\n"
      "  function GenerateBooleanValue(v) {\n"
      "    if (typeof v == #boolean) return v;\n"
      "    if (!IsString(v)) return undefined;\n"
      "    var l = v.toLowerCase();\n"
      "    if (l == \"true\" || l == \"yes\" || l == \"t\" || l == \"y\") return true;\n"
      "    if (l == \"false\" || l == \"no\" || l == \"f\" || l == \"n\") return false;\n"
      "    return undefined;\n"
      "  }\n"
      "  function ChangeDefaultValue(propertyName, newDefaultValue, source = undefined) {\n"
      "    if (source === \"syscall\") Current.flags.syscall = true;\n"
      "    if (IsString(propertyName)) Current.propertyDefaultValues[propertyName] = newDefaultValue;\n"
      "    var area = Current.regularExpressions.areaValue;\n"
      "    var parsed = area.test(newDefaultValue.toLowerCase()) ? GenerateIntegerValue(area[1]) : GenerateBooleanValue(newDefaultValue);\n"
      "    if (source === \"syscall\") Current.flags.syscall = false;\n"
      "    return parsed;\n"
      "  }\n"
      "}\n");
  int block = 0;
  while (lines < targetLines) {
    std::string n = std::to_string(block++);
    add("const IDS_TEXT_" + n + " = {\n"
        "  en_US: String.$(Install of the product number " + n + " is complete!),\n"
        "  de_DE: String.$(Die Installation von Produkt " + n + " ist abgeschlossen!),\n"
        "  fr_FR: String.$(L'installation du produit " + n + " est terminee !),\n"
        "};\n"
        "class Control" + n + " : Object {\n"
        "  this var clicks = 0;\n"
        "  function this(id) { this.id = id; }\n"
        "  function attached() { this.clicks = 0; }\n"
        "  function click() { this.clicks++; return this.clicks; }\n"
        "  property label(v) { get return \"#\" + this.id; set this.id = v; }\n"
        "}\n"
        "namespace Pages" + n + " {\n"
        "  function onPageLoaded(krnl) {\n"
        "    var state = [];\n"
        "    for (var i = 0; i < 4; i++) state.push(String.printf(\"%s:%d\", \"item\", i));\n"
        "    switch (krnl) { case \"a\": return 1; default: break; }\n"
        "    return state.join(\",\");\n"
        "  }\n"
        "  function reportEvent(name) { return [\"Event:\" + name, \"DefaultBrowser:Yes\"]; }\n"
        "}\n"
        "Lumora.Current.pageConfig[\"pages/page" + n + ".htm\"] = { properties: {}, propertyNames: [] };\n"
        "var control" + n + " = new Control" + n + "(\"c" + n + "\");\n"
        "control" + n + ".click();\n"
        "Pages" + n + ".onPageLoaded(\"x\");\n");
  }
  add("namespace Syscall {\n"
      "  function ChangeDefaultValue(propertyName, newDefaultValue) {\n"
      "    return Lumora.ChangeDefaultValue(propertyName, newDefaultValue, \"syscall\");\n"
      "  }\n"
      "}\n");
  return s;
}

}  // namespace

int main() {
  using namespace scrt::script;
  int lines = 0;
  std::string script = MakeScript(10000, lines);

  auto t0 = Clock::now();
  auto program = ParseProgram(script, "this://app/bench.js");
  auto t1 = Clock::now();
  (void)program;

  Runtime rt;
  auto t2 = Clock::now();
  Result r = rt.Evaluate(script, "this://app/bench.js");
  auto t3 = Clock::now();
  if (!r.ok) {
    std::fprintf(stderr, "script failed: %s\n", r.error.Text().c_str());
    return 1;
  }

  const int calls = 100000;
  const std::u16string values[] = {u"400x265", u"Yes", u"no", u"1024X768"};
  auto t4 = Clock::now();
  for (int i = 0; i < calls; ++i) {
    Result c = rt.Call("Syscall.ChangeDefaultValue", {u"view.clientArea", values[i % 4]});
    if (!c.ok) {
      std::fprintf(stderr, "call failed: %s\n", c.error.Text().c_str());
      return 1;
    }
  }
  auto t5 = Clock::now();
  double callMs = Ms(t5 - t4);

  std::printf("script lines:        %d (%zu bytes)\n", lines, script.size());
  std::printf("parse time:          %.2f ms\n", Ms(t1 - t0));
  std::printf("parse and run:       %.2f ms\n", Ms(t3 - t2));
  std::printf("calls:               %d in %.2f ms\n", calls, callMs);
  std::printf("calls per second:    %.0f\n", calls / (callMs / 1000.0));
  std::printf("live containers:     %zu (collections %zu)\n", rt.GetStats().trackedObjects, rt.GetStats().collections);
  std::printf("peak memory:         %ld KiB\n", PeakKiB());
  return 0;
}

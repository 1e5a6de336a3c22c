/*
 * Builds the list of benchmark scripts, each as a pair of texts, one for our runtime and one for
 * Duktape. The small workloads use one text for both engines. The page-like script is generated in
 * two spellings, and the string table is read or generated once and then rewritten as ECMAScript.
 * Both texts of a pair have to compute the same `result`, since the runner compares the two and
 * reports a difference as a failure.
 */
#include "bench/script/Workloads.h"

#include <fstream>
#include <sstream>

namespace bench {

namespace {

// Small-function calls with several arguments, from a loop in a function.
const char* kCalls = R"(
function add(a, b, c) { return a + b + c; }
function step(x, i) { return add(x, i % 13, 1) % 1000003; }
function main() {
  var s = 0;
  for (var i = 0; i < 300000; i++) s = step(s, i);
  return s;
}
var result = main();
)";

// Almost nothing but calls: fib(25) is 75025 and takes 242785 calls to reach, with one comparison
// and at most three additions or subtractions in each.
const char* kFib = R"(
function fib(n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }
var result = fib(25);
)";

// Reads, writes and creation of object members, the many-member kind too.
const char* kProps = R"(
function main() {
  var o = { x: 1, y: 2, z: 3, w: 4, name: "p" };
  var big = {};
  for (var k = 0; k < 16; k++) big["k" + k] = k;
  var t = 0;
  for (var i = 0; i < 150000; i++) {
    o.x = o.y + i % 7;
    o.y = o.z + o.w;
    var p = { a: i % 100, b: o.x, c: o.name };
    t = (t + o.x + o.y + p.a + p.b + big.k3 + big.k12) % 1000003;
  }
  return t;
}
var result = main();
)";

// Every pass makes several short-lived strings. For i = 7, s is "item7:value", which adds 11 + 5 +
// 4, then 1 for the capital I, then 2 parts and the 5 letters of "value", 28 in all. Every
// hundredth pass also lengthens all, by five characters, to 2000 at the end.
const char* kStrings = R"(
function main() {
  var total = 0;
  var all = "";
  for (var i = 0; i < 40000; i++) {
    var s = "item" + i + ":" + "value";
    total += s.length + s.indexOf(":") + s.substring(2, 6).length;
    if (s.toUpperCase().charAt(0) == "I") total++;
    var parts = s.split(":");
    total += parts.length + parts[1].length;
    if (i % 100 == 0) all = all + s.slice(-5);
  }
  return total + all.length;
}
var result = main();
)";

// The second loop depends on evaluation from left to right, as indexOf must run before pop removes
// the element it looks for. For k = 3, b becomes [5, 4, 3] and adds 5 + 2 + 3, and a[3] becomes 2.
// The first 200 elements all end as 2, so the joined text has 399 characters.
const char* kArrays = R"(
function main() {
  var a = [];
  for (var i = 0; i < 150000; i++) a.push(i % 100);
  var t = 0;
  for (var j = 0; j < a.length; j++) t += a[j];
  for (var k = 0; k < 20000; k++) {
    var b = [k % 10, k % 10 + 1, k % 10 + 2];
    b.reverse();
    t += b[0] + b.indexOf(k % 10) + b.pop();
    a[k] = b.length;
  }
  return t + a.slice(0, 200).join(",").length;
}
var result = main();
)";

// The first loop makes 50000 closures that live for one pass, each returning start + 3 from its
// second call. The second loop keeps 100 closures alive in an array and calls each 1500 times, so
// their captured variables have to persist.
const char* kClosures = R"(
function counter(start) {
  var n = start;
  return function(d) { n += d; return n; };
}
function main() {
  var t = 0;
  for (var i = 0; i < 50000; i++) {
    var c = counter(i % 1000);
    c(1);
    t = (t + c(2)) % 1000003;
  }
  var fs = [];
  for (var j = 0; j < 100; j++) fs.push(counter(j));
  for (var k = 0; k < 150000; k++) t = (t + fs[k % 100](1)) % 1000003;
  return t;
}
var result = main();
)";

// A page's kernel-like script: string tables, a property model, classes and
// namespaces of handlers, repeated with numbered names (400 blocks are about
// 10,000 lines in our spelling).
std::string PageLike(bool ours, int blocks) {
  std::string s;
  auto add = [&](const std::string& text) { s += text; };
  // Shared by both spellings: the body of the property model's setter.
  const std::string changeBody =
      "    if (source === \"syscall\") Lumora.Current.flags.syscall = true;\n"
      "    Lumora.Current.propertyDefaultValues[propertyName] = newDefaultValue;\n"
      "    var l = newDefaultValue.toLowerCase();\n"
      "    var parsed = l.length;\n"
      "    if (l == \"true\" || l == \"yes\" || l == \"t\" || l == \"y\") parsed = true;\n"
      "    if (l == \"false\" || l == \"no\" || l == \"f\" || l == \"n\") parsed = false;\n"
      "    if (source === \"syscall\") Lumora.Current.flags.syscall = false;\n"
      "    return parsed;\n";
  // Both spellings must offer Syscall.ChangeDefaultValue under that name, because the host-call
  // workload calls it from outside. It passes "syscall" on as the source, which raises the flag
  // for the length of the call. "Yes" is lowered to "yes" and returns true, while "400x265"
  // matches no word and returns its length, 7.
  if (ours)
    add("namespace Lumora {\n"
        "  const Current = { pageConfig: {}, propertyDefaultValues: {}, flags: { syscall: false } };\n"
        "  function ChangeDefaultValue(propertyName, newDefaultValue, source) {\n" +
        changeBody +
        "  }\n"
        "}\n"
        "namespace Syscall {\n"
        "  function ChangeDefaultValue(propertyName, newDefaultValue) {\n"
        "    return Lumora.ChangeDefaultValue(propertyName, newDefaultValue, \"syscall\");\n"
        "  }\n"
        "}\n");
  else
    add("var Lumora = { Current: { pageConfig: {}, propertyDefaultValues: {}, flags: { syscall: false } } };\n"
        "Lumora.ChangeDefaultValue = function(propertyName, newDefaultValue, source) {\n" +
        changeBody +
        "};\n"
        "var Syscall = {\n"
        "  ChangeDefaultValue: function(propertyName, newDefaultValue) {\n"
        "    return Lumora.ChangeDefaultValue(propertyName, newDefaultValue, \"syscall\");\n"
        "  }\n"
        "};\n");
  add("var result = 0;\n");
  // Used in our spelling alone. The other branch writes the same body again as an object member,
  // so a change here has to be made there too, or the results differ.
  const std::string handlers =
      "  function onPageLoaded(krnl) {\n"
      "    var state = [];\n"
      "    for (var i = 0; i < 4; i++) state.push(\"item:\" + i);\n"
      "    switch (krnl) { case \"a\": return 1; default: break; }\n"
      "    return state.join(\",\");\n"
      "  }\n";
  for (int block = 0; block < blocks; ++block) {
    std::string n = std::to_string(block);
    // The texts are inserted without escaping, so they must contain no double quote, backslash or
    // unbalanced parenthesis.
    auto text = [&](const std::string& t) { return ours ? "String.$(" + t + ")" : "\"" + t + "\""; };
    add(std::string(ours ? "const" : "var") + " IDS_TEXT_" + n + " = {\n" +
        "  en_US: " + text("Install of the product number " + n + " is complete!") + ",\n" +
        "  de_DE: " + text("Die Installation von Produkt " + n + " ist abgeschlossen!") + ",\n" +
        "  fr_FR: " + text("L'installation du produit " + n + " est terminee !") + "\n" + "};\n");
    if (ours)
      add("class Control" + n + " {\n"
          "  this var clicks = 0;\n"
          "  function this(id) { this.id = id; }\n"
          "  function click() { this.clicks++; return this.clicks; }\n"
          "  property label(v) { get return \"#\" + this.id; set this.id = v; }\n"
          "}\n"
          "namespace Pages" + n + " {\n" + handlers +
          "  function reportEvent(name) { return [\"Event:\" + name, \"DefaultBrowser:Yes\"]; }\n"
          "}\n");
    else
      add("function Control" + n + "(id) { this.clicks = 0; this.id = id; }\n"
          "Control" + n + ".prototype.click = function() { this.clicks++; return this.clicks; };\n"
          "Object.defineProperty(Control" + n + ".prototype, \"label\", {\n"
          "  get: function() { return \"#\" + this.id; }, set: function(v) { this.id = v; } });\n"
          "var Pages" + n + " = {\n"
          "  onPageLoaded: function(krnl) {\n"
          "    var state = [];\n"
          "    for (var i = 0; i < 4; i++) state.push(\"item:\" + i);\n"
          "    switch (krnl) { case \"a\": return 1; default: break; }\n"
          "    return state.join(\",\");\n"
          "  },\n"
          "  reportEvent: function(name) { return [\"Event:\" + name, \"DefaultBrowser:Yes\"]; }\n"
          "};\n");
    // Runs what the block has just defined, so parsing is not all that is measured. Block 7 adds
    // 27 for "item:0,item:1,item:2,item:3", 3 for "#c7" and 44 for the English text, 74 in all.
    add("Lumora.Current.pageConfig[\"pages/page" + n + ".htm\"] = { properties: {}, propertyNames: [] };\n"
        "var control" + n + " = new Control" + n + "(\"c" + n + "\");\n"
        "control" + n + ".click();\n"
        "result = result + Pages" + n + ".onPageLoaded(\"x\").length + control" + n + ".label.length + IDS_TEXT_" +
        n + ".en_US.length;\n");
  }
  return s;
}

// The UI's string table as it is generated: one object per text id, one member
// per language, each text a stringizer literal; then the map of all ids.
std::string StringsLike() {
  std::string s = "\xEF\xBB\xBF/*** AUTOGENERATED - DO NOT MODIFY ***/\n";
  const char* langs[] = {"ar_SA", "be_BY", "bg_BG", "bn_IN", "ca_ES", "cs_CZ", "da_DK", "de_DE", "el_GR",
                         "en_US", "es_ES", "et_EE", "fa_IR", "fi_FI", "fr_FR", "he_IL", "hi_IN", "hr_HR",
                         "hu_HU", "id_ID", "it_IT", "ja_JP", "ko_KR", "lt_LT", "lv_LV", "ms_MY", "nb_NO",
                         "nl_NL", "pl_PL", "pt_BR", "pt_PT", "ro_RO", "ru_RU", "sk_SK", "sl_SI", "sr_CS",
                         "sv_SE", "th_TH", "tr_TR", "uk_UA", "ur_PK", "vi_VN", "zh_CN", "zh_TW"};
  const int ids = 220;
  // 220 ids with 44 languages each make 9680 texts. The texts carry bytes above 0x7F, so the
  // engines have to handle more than ASCII.
  for (int i = 0; i < ids; ++i) {
    s += "const IDS_TEXT_" + std::to_string(i) + " = {\n";
    for (const char* l : langs)
      s += std::string("  ") + l + ": String.$(\xD0\x9F\xD1\x80\xD0\xB5 text " + std::to_string(i) + " of " + l +
           ", installing the product),\n";
    s += "};\n";
  }
  s += "const STRING_MAP = {\n";
  for (int i = 0; i < ids; ++i) s += "  \"IDS_TEXT_" + std::to_string(i) + "\": IDS_TEXT_" + std::to_string(i) + ",\n";
  s += "};\n";
  return s;
}

// The same table in ECMAScript: stringizer texts become string literals,
// constants variables.
std::string StringsToEcmaScript(const std::string& in) {
  // One pass over the input that rewrites two patterns and copies everything else byte by byte. A
  // leading byte order mark is dropped.
  std::string out;
  size_t i = 0;
  if (in.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;
  const std::string open = "String.$(";
  while (i < in.size()) {
    if (in.compare(i, open.size(), open) == 0) {
      i += open.size();
      out += '"';
      // Parentheses inside the text are counted, so just the one that closes the stringizer ends
      // it: String.$(a (b) "c") becomes "a (b) \"c\"". If it is missing, the loop stops at the end
      // of the input.
      for (int depth = 0; i < in.size() && !(in[i] == ')' && depth == 0); ++i) {
        depth += in[i] == '(' ? 1 : in[i] == ')' ? -1 : 0;
        if (in[i] == '"' || in[i] == '\\') out += '\\';
        out += in[i];
      }
      out += '"';
      ++i;
    } else if (in.compare(i, 6, "const ") == 0 && (i == 0 || in[i - 1] == '\n')) {
      // Replaced at the start of a line only, so the word inside a text stays as it is.
      out += "var ";
      i += 6;
    } else {
      out += in[i++];
    }
  }
  return out;
}

// Gives an empty string when the file cannot be opened, which MakeWorkloads takes as the sign to
// generate a table instead.
std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return {};
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

std::vector<Workload> MakeWorkloads(const std::string& stringsJs) {
  std::vector<Workload> w;
  for (auto [name, text] : {std::pair{"calls", kCalls}, {"fib", kFib}, {"props", kProps}, {"strings", kStrings},
                            {"arrays", kArrays}, {"closures", kClosures}})
    w.push_back({name, text, text});
  std::string strings = ReadFile(stringsJs);
  if (strings.empty()) strings = StringsLike();
  // Derived after the fallback is settled, so both engines get the same table whichever source it
  // came from.
  std::string stringsDuk = StringsToEcmaScript(strings);
  std::string page = PageLike(true, 400), pageDuk = PageLike(false, 400);
  // The same texts appear twice, here with parseOnly set and further down without it, so parsing
  // can be told apart from parsing plus running.
  w.push_back({"parse page-like", page, pageDuk, true});
  w.push_back({"parse strings.js", strings, stringsDuk, true});
  w.push_back({"strings.js", strings, stringsDuk});
  w.push_back({"page-like script", page, pageDuk});
  // With no blocks, the script is just the property setter, its Syscall wrapper and result = 0, so
  // the time goes almost wholly into the 100000 calls from the host.
  w.push_back({"host calls", PageLike(true, 0), PageLike(false, 0), false, 100000});
  return w;
}

}  // namespace bench

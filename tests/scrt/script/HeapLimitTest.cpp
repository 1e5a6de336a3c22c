#include "ScriptRun.h"

#include <gtest/gtest.h>

namespace scrt::script::test {
namespace {

// Strings and arrays that grow without end stop at the runtime's heap
// limit, long before the step budget would end the loop; scripts cannot
// catch it, and the runtime works on once the script has ended.
TEST(HeapLimit, RunawayGrowthEndsTheScript) {
  EXPECT_EQ(RunSnippet("var s = \"ab\"; while (true) s += s; return 0;"), "error:Script uses too much memory");
  Runtime::Config config;
  config.maxHeapBytes = 4 << 20;
  const Case cases[] = {
      {"try { var s = \"ab\"; while (true) s += s; } catch (e) { return \"caught\"; } return 0;",
       "error:Script uses too much memory"},
      {"var a = [1]; while (true) a = a.concat(a); return 0;", "error:Script uses too much memory"},
      {"var a = []; a.length = 100000000; return 0;", "error:Script uses too much memory"},
      {"var a = []; a[99999999] = 1; return 0;", "error:Script uses too much memory"},
      {"new Array(100000000).length", "error:Script uses too much memory"},
      {"var a = []; while (true) a.push(a.length); return 0;", "error:Script uses too much memory"},
      {"var t = \"0\"; for (var i = 0; i < 17; i++) t = t + \",\" + t; var k = [];"
       " for (var i = 0; i < 8; i++) k.push(JSON.parse(\"[\" + t + \"]\")); return k.length;",
       "error:Script uses too much memory"},
      {"var s = \"ab\"; for (var i = 0; i < 16; i++) s += s; return s.length;", "integer:131072"},
  };
  for (const Case& c : cases) {
    Runtime rt(config);
    EXPECT_EQ(RunSnippet(rt, c.snippet), c.expected) << c.snippet;
  }
}

TEST(HeapLimit, CountsWhatIsHeldNotWhatWasMade) {
  Runtime::Config config;
  config.maxHeapBytes = 1 << 20;
  Runtime rt(config);
  // 100 strings of 256 KiB, one at a time: each is gone before the next.
  EXPECT_EQ(RunSnippet(rt, "var n = 0; for (var i = 0; i < 100; i++) { var s = \"ab\"; for (var k = 0; k < 16; k++) s += s; n += s.length; } return n;"),
            "integer:13107200");
  EXPECT_EQ(RunSnippet(rt, "var s = \"ab\"; for (var k = 0; k < 18; k++) s += s; return s.length;"),
            "error:Script uses too much memory");
  EXPECT_EQ(RunSnippet(rt, "\"still \" + \"running\""), "string:still running");
  Result r = rt.Evaluate("var kept = []; for (var i = 0; i < 20; i++) kept.push(new Array(10000));", "keep.js");
  EXPECT_EQ(r.error.Text(), "keep.js(1): Script uses too much memory");
}

// The host fills arrays for scripts too (an element's selection): their
// growth counts as the script's own pushes do.
TEST(HeapLimit, ArraysTheHostFillsCountAgainstTheLimit) {
  Runtime::Config config;
  config.maxHeapBytes = 1 << 20;
  Runtime rt(config);
  rt.DefineFunction("Native.fill", [](Runtime& r, const Value&, const Args& a) {
    Value list = r.NewArray();
    for (int32_t i = 0; i < a[0].AsInteger(); ++i) r.ArrayPush(list, Value::Integer(i));
    return list;
  });
  EXPECT_EQ(RunSnippet(rt, "Native.fill(1000).length"), "integer:1000");
  EXPECT_EQ(RunSnippet(rt, "var kept = []; for (var i = 0; i < 20; i++) kept.push(Native.fill(10000)); return kept.length;"),
            "error:Script uses too much memory");
  EXPECT_EQ(RunSnippet(rt, "Native.fill(1000000).length"), "error:Script uses too much memory");
}

}  // namespace
}  // namespace scrt::script::test

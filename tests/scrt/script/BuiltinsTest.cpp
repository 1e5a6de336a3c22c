// The built-ins, a test per group.
#include <gtest/gtest.h>

#include "ScriptRun.h"

namespace scrt::script::test {
namespace {

// Most tests here hand RunTable a list of snippets, each paired with its expected outcome written
// as type, colon and text. The type counts as much as the text, so integer:5 and float:5.0 are
// different outcomes, and a failing script is expected as error: followed by its message. A
// snippet is either a bare expression or statements that return a value. Where a setting has to
// change between snippets, a host hook is involved or the script text is assembled in C++, the
// test drives a Runtime or RunSnippet itself.
TEST(Builtins, String) {
  // The three cutters read their arguments differently. On "abcdef", substr(2, 3) takes a start
  // and a length and gives cde; substring(4, 1) puts its two positions in order and gives bcd;
  // slice(1, -1) counts the end from the back and gives bcde. toInteger allows space around the
  // number and a 0x prefix, but the whole text must be a number that fits 32 bits; otherwise the
  // result is its argument, or undefined without one. In printf, %d of 2147483648.0 stops at
  // 2147483647, and a %s with no argument left prints undefined.
  RunTable({
      {"\"Hello\".length", "integer:5"},
      {"\"MiXed\".toLowerCase() + \"MiXed\".toUpperCase()", "string:mixedMIXED"},
      {"\"ÄÖÜ Straße ПРИВЕТ Ωμέγα\".toLowerCase()", "string:äöü straße привет ωμέγα"},
      {"\"äöü ÿ привет\".toUpperCase()", "string:ÄÖÜ ÿ ПРИВЕТ"},
      {"\"abcdef\".substr(2, 3)", "string:cde"},
      {"\"abcdef\".substr(-2)", "string:ef"},
      {"\"abcdef\".substring(4, 1)", "string:bcd"},
      {"\"abcdef\".slice(1, -1)", "string:bcde"},
      {"\"a-b-c\".indexOf(\"-\")", "integer:1"},
      {"\"a-b-c\".indexOf(\"-\", 2)", "integer:3"},
      {"\"a-b-c\".lastIndexOf(\"-\")", "integer:3"},
      {"\"abc\".indexOf(\"z\")", "integer:-1"},
      {"\"a,b,,c\".split(\",\").length", "integer:4"},
      {"\"a1b22c\".split(/\\d+/).join(\"|\")", "string:a|b|c"},
      {"\"en_US\".replace(\"_\", \"-\")", "string:en-US"},
      {"\"a.b.c\".replace(\".\", \"/\")", "string:a/b.c"},
      {"\"a.b.c\".replace(/\\./g, \"/\")", "string:a/b/c"},
      {"\"400x265\".replace(/(\\d+)x(\\d+)/, \"$2 by $1\")", "string:265 by 400"},
      {"return \"ab\".replace(/b/, function(m) { return m.toUpperCase(); });", "string:aB"},
      {"\"12\".toInteger()", "integer:12"},
      {"\" -7 \".toInteger()", "integer:-7"},
      {"\"0x10\".toInteger()", "integer:16"},
      {"\"12abc\".toInteger()", "undefined:undefined"},
      {"\"abc\".toInteger(0)", "integer:0"},
      {"\"\".toInteger()", "undefined:undefined"},
      {"\"99999999999\".toInteger()", "undefined:undefined"},
      {"\"1.25\".toFloat()", "float:1.25"},
      {"\"1e2\".toFloat()", "float:100.0"},
      {"\"x\".toFloat(-1.0)", "float:-1.0"},
      {"\"  pad \".trim()", "string:pad"},
      {"\"abc\".charAt(1) + \"abc\".charCodeAt(0)", "string:b97"},
      {"\"abc\"[2]", "string:c"},
      {"\"https://x\".startsWith(\"https://\") && \"a.js\".endsWith(\".js\")", "boolean:true"},
      {"\"404x1\".match(/(\\d+)x(\\d+)/).join(\",\")", "string:404x1,404,1"},
      {"\"a1b2\".match(/\\d/g).join(\"\")", "string:12"},
      {"\"abc\".match(/z/)", "null:null"},
      {"String.fromCharCode(72, 105)", "string:Hi"},
      {"String.printf(\"%d-%05d-%x-%X-%o\", 7, 42, 255, 255, 8)", "string:7-00042-ff-FF-10"},
      {"String.printf(\"%.2f|%8.3f|%e\", 3.14159, 2.5, 1000.0)", "string:3.14|   2.500|1.000000e+03"},
      {"String.printf(\"%.1f|%d|%f|%5.1f%%|%08.3f\", 3, 3.9, \"1.5\", 12.345, -3.14159)", "string:3.0|3|1.500000| 12.3%|-003.142"},
      {"String.printf(\"[%*d|%-*d|%.*f]\", 4, 7, 3, 1, 2, 2.0 / 3)", "string:[   7|1  |0.67]"},
      {"String.printf(\"%x|%u|%d\", -1, -1, 2147483648.0)", "string:ffffffff|4294967295|2147483647"},
      {"String.printf(\"[%s][%5s][%-5s][%.2s]\", \"ab\", \"ab\", \"ab\", \"abc\")", "string:[ab][   ab][ab   ][ab]"},
      {"String.printf(\"%s %s %d%%\", #sym, [1, 2], 50)", "string:sym 1,2 50%"},
      {"String.printf(\"%c%c\", 79, \"K\")", "string:OK"},
      {"String.printf(\"%ld|%+d|%d|%s\", 5, 3, \"12\")", "string:5|+3|12|undefined"},
      {"String.printf(\"%q\", 1)", "error:Unknown printf conversion '%q'"},
      {"\"abc\".substr(\"x\")", "string:abc"},
  });
}

// Converting a float cuts toward zero, so 3.99 gives 3 and -3.99 gives -3, and stops at the 32-bit
// ends, so 1e20 gives Integer.MAX. Integer.min refuses a float among its arguments, while
// Float.min accepts an integer beside a float.
TEST(Builtins, IntegerAndFloat) {
  // Float text uses the fewest digits that read back as the same value, which is why 0.1 + 0.2
  // shows all its digits. Adding an object to a string calls its own toString with this set to the
  // object, so v = 2 gives O2.
  RunTable({
      {"Integer.MAX", "integer:2147483647"},
      {"Integer.MIN", "integer:-2147483648"},
      {"Integer.max(3, 9, -2)", "integer:9"},
      {"Integer.min(3, 9, -2)", "integer:-2"},
      {"Integer.min(1, 2.5)", "error:Integer.min needs integers, not a float"},
      {"Float.max(1.5, 0.5)", "float:1.5"},
      {"Float.min(1, 0.5)", "float:0.5"},
      {"Float.MAX > 1e300", "boolean:true"},
      {"Float.INFINITY > Float.MAX", "boolean:true"},
      {"(3.99).toInteger()", "integer:3"},
      {"(-3.99).toInteger()", "integer:-3"},
      {"(1e20).toInteger()", "integer:2147483647"},
      {"(7).toFloat()", "float:7.0"},
      {"(255).toString(16)", "string:ff"},
      {"(-5).toString(2)", "string:-101"},
      {"(0.1 + 0.2).toString()", "string:0.30000000000000004"},
      {"(1.0 / 3).toString()", "string:0.3333333333333333"},
      {"var o = {v: 2, toString: function() { return \"O\" + this.v; }}; return \"\" + o;", "string:O2"},
      {"(1.5).toString()", "string:1.5"},
      {"Integer(\"42\")", "integer:42"},
      {"Integer(2.7)", "integer:2"},
      {"Float(\"2.5\")", "float:2.5"},
      {"Float(3)", "float:3.0"},
      {"(144.0 / 96.0)", "float:1.5"},
  });
}

// Assigning an array shares it: after b = a, a push through b makes a.length 2. Writing past the
// end fills the gap with undefined, so a[2] = 1 on an empty array gives length 3. delete a[0]
// closes up the array and leaves no hole, as remove does.
TEST(Builtins, Array) {
  // splice(1, 2, "x") on 1,2,3,4 returns 2,3 and leaves 1,x,4, hence 1x423. Without a function,
  // sort orders numbers by value, so 20 comes last. A comparison that contradicts itself, giving 1
  // for both orders, must still end and keep all three items. Joining an array that contains
  // itself must end too: for a = [1, a, 2] the inner a becomes 1,,2 with its own self-reference
  // left empty, so join("-") gives 1-1,,2-2.
  RunTable({
      {"var a = [1, 2]; a.push(3, 4); return a.length;", "integer:4"},
      {"var a = [1, 2]; return a.push(9);", "integer:3"},
      {"var a = [1, 2]; var p = a.pop(); return p + a.length;", "integer:3"},
      {"[].pop()", "undefined:undefined"},
      {"var a = [1, 2, 3]; a.shift(); a.unshift(0); return a.join();", "string:0,2,3"},
      {"[1, 2].concat([3], 4, [[5]]).length", "integer:5"},
      {"[1, 2, 3, 4].slice(1, 3).join(\"\")", "string:23"},
      {"[1, 2, 3, 4].slice(-2).join(\"\")", "string:34"},
      {"var a = [1, 2, 3, 4]; var r = a.splice(1, 2, \"x\"); return a.join(\"\") + r.join(\"\");", "string:1x423"},
      {"[\"a\", \"b\"].indexOf(\"b\")", "integer:1"},
      {"[\"a\", \"b\"].indexOf(\"z\")", "integer:-1"},
      {"[1, 1.0].indexOf(1.0)", "integer:0"},
      {"[3, 1, 20, 2].sort().join()", "string:1,2,3,20"},
      {"[\"b\", \"a\", \"c\"].sort().join(\"\")", "string:abc"},
      {"[3, 1, 2].sort(:a, b: b - a).join(\"\")", "string:321"},
      {"[1, 2, 3].sort(:a, b: 1).length", "integer:3"},
      {"[1, 2].sort(:a, b: \"x\")", "error:The comparison function of Array.sort must give a number"},
      {"var a = [1, 2, 3]; a.reverse(); return a.join(\"\");", "string:321"},
      {"var a = []; a[2] = 1; return a.length + \":\" + a[0];", "string:3:undefined"},
      {"[1, 2][5]", "undefined:undefined"},
      {"var a = [1, 2, 3]; a.length = 1; return a.join();", "string:1"},
      {"var a = [1, 2, 3]; delete a[0]; return a.join();", "string:2,3"},
      {"var a = [1, 2, 3]; a.remove(1); return a.join();", "string:1,3"},
      {"[1, 2, 3].map(:x: x * 2).join()", "string:2,4,6"},
      {"[1, 2, 3, 4].filter(:x: x % 2 == 0).join()", "string:2,4"},
      {"new Array(3).length", "integer:3"},
      {"var a = [1]; var b = a; b.push(2); return a.length;", "integer:2"},
      {"[1, [2, 3], null].toString()", "string:1,2,3,"},
      {"var a = [1]; a.push(a); a.push(2); return a.join(\"-\") + \"|\" + a;", "string:1-1,,2-2|1,,2"},
  });
}

// Members are found by the text of their key, so o[#sym] is read back as o.sym and o[1] as o["1"].
// Reading a missing member gives undefined and no error.
TEST(Builtins, Object) {
  // Keys come back in the order they were added, numbers included: 3 stays behind x and y z, where
  // standard JavaScript would list it first.
  RunTable({
      {"var o = {a: 1}; return o.exists(\"a\") && !o.exists(\"b\");", "boolean:true"},
      {"var o = {a: 1}; return o.exists(#a);", "boolean:true"},
      {"var o = {a: 1, b: 2}; delete o.a; return Object.keys(o).join();", "string:b"},
      {"var o = {a: 1}; delete o[\"a\"]; return o.a;", "undefined:undefined"},
      {"Object.keys({x: 1, \"y z\": 2, 3: 3}).join(\"|\")", "string:x|y z|3"},
      {"Object.values({x: 1, y: 2}).join()", "string:1,2"},
      {"var o = {}; o[#sym] = 1; return o.sym;", "integer:1"},
      {"var o = {}; o[\"k\"] = 2; return o.k;", "integer:2"},
      {"var o = {}; o[1] = \"one\"; return o[\"1\"];", "string:one"},
      {"var o = {}; return o.missing;", "undefined:undefined"},
      {"var a = {}; var b = a; b.x = 1; return a.x;", "integer:1"},
      {"({}).toString()", "string:[object Object]"},
      {"new Object().exists(\"x\")", "boolean:false"},
      {"var o = {n: {m: {k: 3}}}; return o.n.m.k;", "integer:3"},
  });
}

// abs, min and max keep the type of the value they pick, so Math.min(3, 1) is an integer, while
// sqrt, pow and floor give floats even for whole results. A string argument is not converted: the
// error names its position, counted from 1.
TEST(Builtins, Math) {
  RunTable({
      {"Math.sqrt(16)", "float:4.0"},
      {"Math.abs(-3)", "integer:3"},
      {"Math.abs(-2.5)", "float:2.5"},
      {"Math.pow(2, 8)", "float:256.0"},
      {"Math.sin(0) + Math.cos(0)", "float:1.0"},
      {"Math.PI > 3.14159 && Math.PI < 3.1416", "boolean:true"},
      {"Math.floor(2.7)", "float:2.0"},
      {"Math.min(3, 1)", "integer:1"},
      {"Math.max(1, 2.5)", "float:2.5"},
      {"Math.sqrt(\"x\")", "error:Math.sqrt needs a number as argument 1, not a string"},
      {"var r = Math.random(); return r >= 0.0 && r < 1.0;", "boolean:true"},
  });
}

// exec leaves its result on the expression itself. For "mail: joe@host", re[1] is joe, re[2] is
// host, re.index is 6 and re.length is 3, as the whole match counts too. With the g flag each exec
// goes on behind the previous match, so the loop over a1b2c3 ends after 3 rounds, when exec gives
// null.
TEST(Builtins, RegExp) {
  RunTable({
      {"/^([1-9][0-9]*)x([1-9][0-9]*)$/.test(\"400x265\")", "boolean:true"},
      {"/^([1-9][0-9]*)x([1-9][0-9]*)$/.test(\"400x0265\")", "boolean:false"},
      {"/^(https:\\/\\/\\S+)$/.test(\"https://a\")", "boolean:true"},
      {"/^(https:\\/\\/\\S+)$/.test(\"https://\")", "boolean:false"},
      {"/^(https:\\/\\/\\S+)$/.test(\"https://a b\")", "boolean:false"},
      {"/^(https:\\/\\/\\S+)$/.test(\"http://a\")", "boolean:false"},
      {"/abc/i.test(\"xABCx\")", "boolean:true"},
      {"var re = /(\\w+)@(\\w+)/; re.exec(\"mail: joe@host\"); return re[1] + \"|\" + re[2] + \"|\" + re.index + \"|\" + re.length;",
       "string:joe|host|6|3"},
      {"/z/.exec(\"abc\")", "null:null"},
      {"var re = /\\d/g; var n = 0; while (re.exec(\"a1b2c3\")) n++; return n;", "integer:3"},
      {"var re = new RegExp(\"^a.c$\"); return re.test(\"abc\");", "boolean:true"},
      {"new RegExp(\"(\")", "error:Invalid regular expression /(/: Mismatched '(' and ')' in regular expression"},
      {"/a/g.source + /a/g.flags", "string:ag"},
      {"var x = 4 / 2 / 1; return x;", "integer:2"},
      // Texts beyond the matcher's safe length never match, instead of exhausting the stack.
      {"var s = \"https://\"; for (var i = 0; i < 1992; i++) s += \"a\"; return /^(https:\\/\\/\\S+)$/.test(s);", "boolean:true"},
      {"var s = \"https://\"; for (var i = 0; i < 5000; i++) s += \"a\"; return /^(https:\\/\\/\\S+)$/.test(s) || s.match(/a/) != null || s like /a/;",
       "boolean:false"},
  });
}

// A symbol and a string of the same text are not equal, yet the symbol turns into its bare text
// when added to a string or used as a key. Hyphens belong to the name, so #solid-with-shadow is
// one symbol and not a subtraction.
TEST(Builtins, Symbol) {
  RunTable({
      {"#standard == #standard", "boolean:true"},
      {"#standard == \"standard\"", "boolean:false"},
      {"Symbol(\"solid\") == #solid", "boolean:true"},
      {"#solid-with-shadow.toString()", "string:solid-with-shadow"},
      {"\"x\" + #solid", "string:xsolid"},
      {"var o = {}; o[#k] = 1; return Object.keys(o)[0];", "string:k"},
  });
}

TEST(Builtins, Length) {
  // One runtime serves all lines because the last two depend on its changed density. Before that
  // an inch is 96 px, so 1in and 72pt both give 96.
  Runtime rt;
  EXPECT_EQ(RunSnippet(rt, "1in.toFloat(#px)"), "float:96.0");
  EXPECT_EQ(RunSnippet(rt, "(72pt).toInteger(#px)"), "integer:96");
  EXPECT_EQ(RunSnippet(rt, "(2.54cm).toFloat(#in)"), "float:1.0");
  EXPECT_EQ(RunSnippet(rt, "(96dip).toPixels()"), "float:96.0");
  EXPECT_EQ(RunSnippet(rt, "(46px).toFloat()"), "float:46.0");
  // An em is relative to a font size and has no fixed length in pixels, so the result is
  // undefined. A unit name that does not exist is an error instead.
  EXPECT_EQ(RunSnippet(rt, "(2em).toFloat(#px)"), "undefined:undefined");
  EXPECT_EQ(RunSnippet(rt, "(1in).toFloat(#furlong)"), "error:Unknown unit #furlong");
  EXPECT_EQ(RunSnippet(rt, "(1.5em).units"), "symbol:em");
  // Conversions made from here on use the new density: 1in is 144 px, and 144 / 96 gives 1.5.
  rt.SetPixelsPerInch(144);  // a display at 150 %
  EXPECT_EQ(RunSnippet(rt, "1in.toFloat(#px) / 96.0"), "float:1.5");
  EXPECT_EQ(RunSnippet(rt, "1in.toFloat(#px).toInteger()"), "integer:144");
}

// call takes the arguments one by one and apply takes them as an array; both set this first, so 1
// + 2 + 3 gives 6 either way.
TEST(Builtins, Function) {
  RunTable({
      {"function f(a, b) { return this.base + a + b; } return f.call({base: 1}, 2, 3);", "integer:6"},
      {"function f(a, b) { return this.base + a + b; } return f.apply({base: 1}, [2, 3]);", "integer:6"},
      {"function named() {} return named.name;", "string:named"},
      {"var x = 5; x(); return 0;", "error:'x' is not a function"},
      {"var o = {}; return o.nothing();", "error:'nothing' is undefined, not a function"},
  });
}

TEST(Builtins, Error) {
  // A thrown value that is not an Error supplies its own text as the message, so throw 42 gives
  // error:42. In MyError, super(m) sets the message before extra is added, giving mine, 1 and
  // true.
  RunTable({
      {"var e = new Error(\"boom\"); return e.message + \" \" + (e instanceof Error);", "string:boom true"},
      {"var e = new Error(\"boom\"); return e.line;", "integer:2"},
      {"if (true) throw new Error(\"thrown\"); return 0;", "error:thrown"},
      {"if (true) throw \"plain text\"; return 0;", "error:plain text"},
      {"if (true) throw 42; return 0;", "error:42"},
      {"class MyError : Error { function this(m) { super(m); this.extra = 1; } } try { throw new MyError(\"mine\"); } catch (e) { return e.message + e.extra + (e instanceof Error); }",
       "string:mine1true"},
      {"try { [].x.y; } catch (e) { return e.message + \" at \" + e.file + \":\" + e.line; }",
       "string:Cannot read property 'y' of undefined at test.tis:2"},
  });
}

// stringify drops object members that are undefined or functions, but writes null for undefined in
// an array, so that later items keep their positions. Infinity becomes null as well, and 3.0 keeps
// its fraction.
TEST(Builtins, Json) {
  // Error positions count from 0: in {"a": 1,} the closing brace is character 8. The cycle check
  // must also see a value that contains itself through another, as o does through the array in
  // o.self. A parsed number that exceeds 32 bits becomes a float.
  RunTable({
      {"JSON.stringify({a: [1, 2.5, \"x\\\"y\\n\"], b: true, c: null, d: undefined, f: function() {}})",
       "string:{\"a\":[1,2.5,\"x\\\"y\\n\"],\"b\":true,\"c\":null}"},
      {"JSON.stringify([#standard, 46px, 3.0, undefined, 1.0 / 0])", "string:[\"standard\",\"46px\",3.0,null,null]"},
      {"JSON.stringify({a: [1], b: {}}, null, 2)", "string:{\n  \"a\": [\n    1\n  ],\n  \"b\": {}\n}"},
      {"JSON.stringify(undefined)", "undefined:undefined"},
      {"var o = {}; o.self = [o]; return JSON.stringify(o);", "error:JSON.stringify: the value contains itself"},
      {"var o = JSON.parse(\" {\\\"a\\\": [1, -2.5e1, true, null], \\\"b\\\": \\\"\\\\u0041\\\\n\\\"} \"); return [typeof o.a[0], o.a[1], o.a[2], o.a[3], o.b].join(\"|\");",
       "string:integer|-25.0|true||A\n"},
      {"typeof JSON.parse(\"3000000000\")", "symbol:float"},
      {"var t = JSON.stringify({k: [\"v\", 1, 0.5]}); return JSON.stringify(JSON.parse(t)) == t;", "boolean:true"},
      {"JSON.parse(\"{\\\"a\\\": 1,}\")", "error:JSON.parse: unexpected '}' at position 8"},
      {"JSON.parse(\"[1\")", "error:JSON.parse: unexpected end of text"},
      {"JSON.parse(\"'a'\")", "error:JSON.parse: unexpected ''' at position 0"},
  });
  // The brackets are never closed, so this text is also incomplete. The nesting error must come
  // first, before the parser reaches the end and reports that.
  std::string deep(300, '[');
  EXPECT_EQ(RunSnippet("JSON.parse(\"" + deep + "\")"), "error:JSON.parse: the text is nested too deeply");
}

// Milliseconds are floats because current times are far beyond a 32-bit integer; even new Date(0)
// gives 0.0 back. The ISO text is in UTC with three millisecond digits, so 5.0 ends in .005Z.
TEST(Builtins, Date) {
  RunTable({
      {"var t = Date.now(); return typeof t == #float && t > 1.7e12;", "boolean:true"},
      {"var d = new Date(); return d instanceof Date && d.valueOf() <= Date.now() && typeof d == #object;", "boolean:true"},
      {"new Date(1234567890123.0).toISOString()", "string:2009-02-13T23:31:30.123Z"},
      {"new Date(0).getTime()", "float:0.0"},
      {"\"at \" + new Date(5.0)", "string:at 1970-01-01T00:00:00.005Z"},
      {"new Date(\"now\")", "error:new Date needs a number of milliseconds, not a string"},
  });
}

TEST(Builtins, BooleanAndString) {
  RunTable({
      {"Boolean(1)", "boolean:true"},
      {"String(12) + String(#s)", "string:12s"},
  });
}

TEST(Builtins, Stdout) {
  std::u16string printed;
  Runtime::Config config;
  // The pieces are appended, so it makes no difference how many calls the output arrives in.
  // printed is declared before rt and therefore outlives the runtime that holds this hook.
  config.print = [&](std::u16string_view s) { printed += s; };
  Runtime rt(config);
  // print puts nothing between its arguments and ends no line, println ends one, and printf writes
  // just its formatted text.
  ASSERT_TRUE(rt.Evaluate("stdout.print(\"a\", 1); stdout.println(\"b\"); stdout.printf(\"%d!\", 2);", "p.tis").ok);
  EXPECT_EQ(printed, u"a1b\n2!");
}

// Each runtime makes a built-in's members when they are first reached: a
// first enumeration, change, deletion or host look-up sees them all, in order.
TEST(Builtins, MembersAreWholeWhereverFirstReached) {
  // Each object is reached in a different way. foo has to come after the five members Date already
  // has, and filling in the members of String must not bring back the deleted trim or lose
  // toUpperCase.
  RunTable({
      {"var n = []; for (var k in Float) n.push(k); return n.join(\",\");",
       "string:MAX,MIN,EPSILON,INFINITY,NaN,toInteger,toFloat,toString,min,max,isNaN"},
      {"Object.keys(JSON).join(\",\")", "string:stringify,parse"},
      {"Date.foo = 1; var n = []; for (var k in Date) n.push(k); return n.join(\",\");",
       "string:now,valueOf,getTime,toString,toISOString,foo"},
      {"delete String.trim; return typeof \" a\".trim + \" a\".toUpperCase();", "string:undefined A"},
      {"Integer.MAX", "integer:2147483647"},
  });
  // No script runs on this runtime, so Keys and the dotted Lookup have to bring the members into
  // being by themselves.
  Runtime rt;
  std::vector<std::u16string> keys = rt.Keys(rt.Lookup("stdout"));
  EXPECT_EQ(keys, (std::vector<std::u16string>{u"print", u"println", u"printf"}));
  EXPECT_TRUE(rt.Lookup("Math.floor").IsFunction());
}

}  // namespace
}  // namespace scrt::script::test

// The language: tables of snippets with their results or errors.
#include <gtest/gtest.h>

#include "ScriptRun.h"

namespace scrt::script::test {
namespace {

// Each row pairs a snippet with the kind and value of its result, or with an error message.
// Numbers take their kind from spelling and size: 3.0 stays a float, and 2147483648 no longer fits
// 32 signed bits and becomes one too. The smallest integer is therefore written as -2147483647 -
// 1, since the digits 2147483648 alone already read as a float.
TEST(Language, Literals) {
  // Script escapes are escaped again for C++: the first length row hands over a, tab, b and
  // newline, so 4. A doubled quote is no escape but starts a second string. Hyphens belong to a
  // symbol when joined to it, while "#a - 1" with spaces is a subtraction. A slash after a value
  // divides, so 8 / 2 / 2 gives 2 and is not read as a regular expression. In String.$ text,
  // braces are evaluated, balanced parentheses are kept and an apostrophe opens no string.
  RunTable({
      {"42", "integer:42"},
      {"0x1F", "integer:31"},
      {"2.5", "float:2.5"},
      {"1e3", "float:1000.0"},
      {"3.0", "float:3.0"},
      {"2147483647", "integer:2147483647"},
      {"-2147483647 - 1", "integer:-2147483648"},
      {"2147483648", "float:2147483648.0"},
      {"\"a\\tb\\n\".length", "integer:4"},
      {"return 'it''s';", "error:Expected ';' but found string"},
      {"\"\\u0041\\x42\"", "string:AB"},
      {"'single'", "string:single"},
      {"#standard", "symbol:standard"},
      {"#solid-with-shadow", "symbol:solid-with-shadow"},
      {"#a - 1", "error:Operator - cannot take a symbol and an integer"},
      {"1in", "length:1in"},
      {"46px", "length:46px"},
      {"50%", "length:50%"},
      {"1.5em", "length:1.5em"},
      {"1in.toFloat(#px)", "float:96.0"},
      {"(2in).toInteger(#px)", "integer:192"},
      {"(1in).units", "symbol:in"},
      {"12zz", "error:Unknown unit 'zz'"},
      {"/a+b/.test('xaab')", "boolean:true"},
      {"var a = 8, b = 2; return a / b / 2;", "integer:2"},
      {"String.$(Hello world)", "string:Hello world"},
      {"var n = 3; return String.$(n is {n + 1} (or so));", "string:n is 4 (or so)"},
      {"String.$(We're sorry to see you go...)", "string:We're sorry to see you go..."},
      {"null", "null:null"},
      {"undefined", "undefined:undefined"},
      {"true", "boolean:true"},
      {"/* block\n comment */ return 1; // line comment", "integer:1"},
  });
}

// Integer arithmetic stays in 32 bits: it wraps past the top, and division drops the fraction
// toward zero, so -7 / 2 is -3. Dividing an integer by integer zero throws, but one float operand
// makes it infinity. && and || return an operand itself, not a boolean. Unlike in JavaScript, 1 ==
// "1" is false, because == does not turn the string into a number.
TEST(Language, Operators) {
  // Some results depend on order. In i++ + ++i from 5, the left side gives 5 and leaves 6, the
  // right side makes it 7, so j is 12. The compound assignments go 1, 3, 9, 8, 16. -1 >>> 28
  // shifts in zeros and keeps the top four bits, 15. typeof answers with a symbol, so it compares
  // equal to #integer.
  RunTable({
      {"1 + 2 * 3", "integer:7"},
      {"(1 + 2) * 3", "integer:9"},
      {"7 / 2", "integer:3"},
      {"-7 / 2", "integer:-3"},
      {"7 % 3", "integer:1"},
      {"7.0 / 2", "float:3.5"},
      {"1 + 0.5", "float:1.5"},
      {"2147483647 + 1", "integer:-2147483648"},
      {"1 / 0", "error:Division by zero"},
      {"1.0 / 0", "float:inf"},
      {"\"a\" + 1", "string:a1"},
      {"1 + \"a\"", "string:1a"},
      {"\"x\" + 1.5 + true", "string:x1.5true"},
      {"1 << 4 | 1", "integer:17"},
      {"-1 >>> 28", "integer:15"},
      {"5 & 3 ^ 1", "integer:0"},
      {"~5", "integer:-6"},
      {"1 < 2 && 2 < 3", "boolean:true"},
      {"\"abc\" < \"abd\"", "boolean:true"},
      {"1 == 1.0", "boolean:true"},
      {"1 == \"1\"", "boolean:false"},
      {"undefined == null", "boolean:true"},
      {"undefined === null", "boolean:false"},
      {"\"ab\" == \"a\" + \"b\"", "boolean:true"},
      {"[1] == [1]", "boolean:false"},
      {"0 || \"fallback\"", "string:fallback"},
      {"1 && 2", "integer:2"},
      {"\"\" || null", "null:null"},
      {"!0", "boolean:true"},
      {"true ? 1 : 2", "integer:1"},
      {"false ? 1 : true ? 2 : 3", "integer:2"},
      {"typeof 1", "symbol:integer"},
      {"typeof 1.0", "symbol:float"},
      {"typeof \"s\"", "symbol:string"},
      {"typeof #s", "symbol:symbol"},
      {"typeof null", "symbol:null"},
      {"typeof undefined", "symbol:undefined"},
      {"typeof []", "symbol:array"},
      {"typeof {}", "symbol:object"},
      {"typeof function() {}", "symbol:function"},
      {"typeof String", "symbol:class"},
      {"typeof Math", "symbol:namespace"},
      {"typeof 2px", "symbol:length"},
      {"typeof true", "symbol:boolean"},
      {"typeof 1 == #integer", "boolean:true"},
      {"\"en_US\" like \"en_*\"", "boolean:true"},
      {"\"file.htm\" like \"*.js\"", "boolean:false"},
      {"\"a1\" like \"a?\"", "boolean:true"},
      {"\"x42\" like /^x\\d+$/", "boolean:true"},
      {"[] instanceof Array", "boolean:true"},
      {"\"s\" instanceof String", "boolean:true"},
      {"1 instanceof Integer", "boolean:true"},
      {"1 instanceof Float", "boolean:false"},
      {"({}) instanceof Object", "boolean:true"},
      {"var o = {a: 1}; return \"a\" in o;", "boolean:true"},
      {"var o = {a: 1}; return \"b\" in o;", "boolean:false"},
      {"var i = 1; i += 2; i *= 3; i -= 1; i <<= 1; return i;", "integer:16"},
      {"var i = 5; var j = i++ + ++i; return String.printf(\"%d %d\", i, j);", "string:7 12"},
      {"var s = \"a\"; s += 1; return s;", "string:a1"},
      {"var a = [1, 2]; a[0] += 5; return a[0];", "integer:6"},
      {"var o = {n: 1}; o.n++; return o.n;", "integer:2"},
      {"1in + 1in", "length:2in"},
      {"2 * 3px", "length:6px"},
      {"1in < 2in", "boolean:true"},
      {"null + 1", "error:Operator + cannot take null and an integer"},
      {"[1] < 2", "error:Operator < cannot take an array and an integer"},
  });
}

// With one variable, for-in gives the values of an array but the keys of an object; with a pair,
// the index or key comes first. Looping over undefined runs zero times instead of throwing. A line
// break can end a statement, as the last row shows.
TEST(Language, Statements) {
  // Rows worth tracing: a key deleted during for-in is not visited later, so "ac" lacks b. A
  // default placed first still falls through into the next case, 9 + 1 = 10. A return in finally
  // replaces the exception on its way out, giving 5. In f() + g the call comes first and its
  // finally sets g to 2 before g is read, so the sum is 3.
  RunTable({
      {"var s = 0; for (var i = 0; i < 5; i++) { if (i == 3) continue; s += i; } return s;", "integer:7"},
      {"var s = 0; for (var i = 0; ; i++) { if (i > 4) break; s += i; } return s;", "integer:10"},
      {"var i = 0; while (i < 10) i += 3; return i;", "integer:12"},
      {"var i = 0; do { i++; } while (false); return i;", "integer:1"},
      {"var s = \"\"; for (var v in [\"a\", \"b\"]) s += v; return s;", "string:ab"},
      {"var s = \"\"; for (var (i, v) in [\"a\", \"b\"]) s += i + v; return s;", "string:0a1b"},
      {"var s = \"\"; for (var k in {x: 1, y: 2}) s += k; return s;", "string:xy"},
      {"var s = 0; for (var (k, v) in {x: 1, y: 2}) s += v; return s;", "integer:3"},
      {"var s = \"\"; for (var c in \"abc\") s = c + s; return s;", "string:cba"},
      {"var n = 0; for (var v in undefined) n++; return n;", "integer:0"},
      {"var k; var o = {a: 1}; for (k in o) ; return k;", "string:a"},
      {"var o = {a: 1, b: 2, c: 3}; var s = \"\"; for (var k in o) { delete o.b; s += k; } return s;", "string:ac"},
      {"var r = \"\"; switch (2) { case 1: r += \"1\"; case 2: r += \"2\"; case 3: r += \"3\"; break; default: r += \"d\"; } return r;", "string:23"},
      {"var r; switch (\"x\") { case \"y\": r = 1; break; default: r = 0; } return r;", "integer:0"},
      {"var r = 0; switch (5) { default: r = 9; case 1: r += 1; } return r;", "integer:10"},
      // Symbols match symbols only, never their names as strings.
      {"function k(s) { switch (s) { case #solid-with-shadow: return 1; case #standard: case #flat: return 2; default: return 0; } } return [k(#standard), k(#solid-with-shadow), k(#flat), k(\"standard\")].join();", "string:2,1,2,0"},
      {"try { throw \"oops\"; } catch (e) { return \"caught \" + e; }", "string:caught oops"},
      {"var log = \"\"; try { log += \"t\"; } finally { log += \"f\"; } return log;", "string:tf"},
      {"var g = 0; function f() { try { return 1; } finally { g = 2; } } return f() + g;", "integer:3"},
      {"function f() { try { throw 1; } finally { return 5; } } return f();", "integer:5"},
      {"var r = \"\"; try { try { throw new Error(\"in\"); } finally { r += \"f\"; } } catch (e) { r += e.message; } return r;", "string:fin"},
      {"try { null.x; } catch (e) { return e instanceof Error; }", "boolean:true"},
      {"try { throw {code: 7}; } catch (e) { return e.code; }", "integer:7"},
      {"if (0) return 1; else if (\"\") return 2; else return 3;", "integer:3"},
      {"var x = 1\nvar y = 2\nreturn x + y", "integer:3"},
  });
}

// Defaults are worked out at the call and can use earlier parameters: f(4) makes b 8. An explicit
// undefined also takes the default. Surplus arguments are dropped unless a rest parameter collects
// them, and that is an empty array when nothing is left over. A plain call has undefined as its
// this.
TEST(Language, Functions) {
  // Closures hold the variable, not a copy of its value. The counter from mk(5) returns 5 and then
  // 6, and the functions pushed in the loop share a single i, so the first one returns 3, the
  // value that ended the loop.
  RunTable({
      {"function f(a, b = 10) { return a + b; } return f(1);", "integer:11"},
      {"function f(a, b = a * 2) { return b; } return f(4);", "integer:8"},
      {"function f(a, b = 10) { return b; } return f(1, undefined);", "integer:10"},
      {"function f(a, rest..) { return rest.length; } return f(1, 2, 3);", "integer:2"},
      {"function f(a, rest..) { return rest.length; } return f(1);", "integer:0"},
      {"function f(a) { return a; } return f();", "undefined:undefined"},
      {"function f(a) { return a; } return f(1, 2, 3);", "integer:1"},
      {"var mk = function(n) { return function() { return n++; }; }; var c = mk(5); c(); return c();", "integer:6"},
      {"var fs = []; for (var i = 0; i < 3; i++) fs.push(function() { return i; }); return fs[0]();", "integer:3"},
      {"var sq = :x: x * x; return sq(7);", "integer:49"},
      {"var add = :a, b { return a + b; }; return add(2, 3);", "integer:5"},
      {"function fact(n) { return n <= 1 ? 1 : n * fact(n - 1); } return fact(10);", "integer:3628800"},
      {"function outer() { function inner(x) { return x + 1; } return inner(1); } return outer();", "integer:2"},
      {"var o = {v: 3, get: function() { return this.v; }}; return o.get();", "integer:3"},
      {"var o = {v: 3, get: function() { return this.v; }}; return o[\"get\"]();", "integer:3"},
      {"function f() { return this; } return f();", "undefined:undefined"},
      {"var f = function fact(n) { return n ? n * fact(n - 1) : 1; }; return f(5);", "integer:120"},
      {"return (function(a) { return a * 2; })(21);", "integer:42"},
  });
}

// A parenthesised list carries several values through return, nested calls and the conditional
// operator. A target in parentheses takes values from the front, so var (a) = (1, 2, 3) gives 1,
// whereas a plain var v takes the last. Names without a value become undefined, which join()
// writes as empty text: "7/".
TEST(Language, MultipleValues) {
  // In (a, b) = (b, a) the right side is read completely before anything is stored; storing one by
  // one would give 2,2. Arguments spread a list, so f(g()) gets 1 and 2 and returns -1, but an
  // array element or an operand keeps one value: (1, 2) + 1 is 2 + 1.
  RunTable({
      {"function f() { return (1, \"b\", 3.5); } var (x, y, z) = f(); return x + y + z;", "string:1b3.5"},
      {"var (a, b) = (1, 2); return [a, b].join();", "string:1,2"},
      {"var (a, b, c) = (1, 2); return c;", "undefined:undefined"},
      {"var (a, b) = 7; return [a, b].join(\"/\");", "string:7/"},
      {"var (a) = (1, 2, 3); return a;", "integer:1"},
      // A list in a place for one value is its last value, like the comma operator.
      {"function f() { return (1, 2); } var v = f(); return v;", "integer:2"},
      {"var v = (1, 2); return v;", "integer:2"},
      {"function f() { return (1, 2); } return f() + 10;", "integer:12"},
      {"function f() { return (1, 2); } var o = {}; o.x = f(); return o.x;", "integer:2"},
      {"function f() { return (1, 2); } return [f(), 0].join();", "string:2,0"},
      {"function f() { return (1, 2); } return [1, 2, 3].map(:x: f()).join();", "string:2,2,2"},
      {"var a = 1, b = 2; (a, b) = (b, a); return [a, b].join();", "string:2,1"},
      {"var o = {}; var arr = [0, 0]; (o.x, arr[1]) = (5, 6); return o.x + arr[1];", "integer:11"},
      {"function g() { return (3, 4); } function f() { return g(); } var (x, y) = f(); return x * y;", "integer:12"},
      {"function f(c) { return c ? (1, 2) : (3, 4); } var (x, y) = f(false); return x + y;", "integer:7"},
      {"var (a, b) = (1, 2), c = 3; return a + b + c;", "integer:6"},
      {"function f(k) { return (this.v, k); } var (x, y) = f.call({v: 1}, 2); var (p, q) = f.apply({v: 3}, [4]); return [x, y, p, q].join();", "string:1,2,3,4"},
      {"const (A, B) = (1, 2); A = 3; return A;", "error:Cannot assign to constant 'A'"},
      // A list among the arguments gives each of its values.
      {"function f(a, b, c) { return [a, b, c].join(); } return f((1, 2), 3);", "string:1,2,3"},
      {"function g() { return (1, 2); } function f(a, b) { return a - b; } return f(g());", "integer:-1"},
      {"var x = 0; for (var i = 0, j = 5; i < j; i++, j--) x++; return x;", "integer:3"},
      {"var (x, y) = (1, 2) + 1; return x;", "integer:3"},
      {"(1, 2) += 1;", "error:Cannot assign to this expression"},
      {"(a, 1) = (1, 2);", "error:Cannot assign to this expression"},
  });
}

// "this super" is the this of the enclosing function, and each further super goes one function
// outward. It does not depend on how the inner function is called: g.call({n: 0}) changes the this
// of g, yet the result is still 4 from the instance. It also stays valid after the enclosing
// function has returned, as in g() === o.
TEST(Language, OuterThis) {
  RunTable({
      {"var o = {v: 1, f: function() { var inner = function() { return this super.v; }; return inner(); }}; return o.f();", "integer:1"},
      {"var o = {v: 2, f: function() { return [1, 2].map(:x: x * this super.v).join(); }}; return o.f();", "string:2,4"},
      {"var o = {v: 3, f: function() { return function() { return function() { return this super super.v; }; }; }}; return o.f()()();", "integer:3"},
      {"class C { this var n = 4; function get() { var g = function() { return this super.n; }; return g.call({n: 0}); } } return new C().get();", "integer:4"},
      {"var o = {f: function() { return function() { return this super; }; }}; var g = o.f(); return g() === o;", "boolean:true"},
      {"return this super super;", "error:'this super' needs an enclosing function"},
  });
}

TEST(Language, Classes) {
  // These two classes are put in front of each body passed to run. "this var" makes a field in
  // each instance, while a plain var such as count belongs to the class and is reached as
  // Shape.count. Both classes declare kind, SIDES, describe and sides, so the results show which
  // declaration was used.
  const char* classes =
      "class Shape { this var kind = \"shape\"; const SIDES = 0; var count = 0;\n"
      "  function this(name) { this.name = name; Shape.count++; }\n"
      "  function describe() { return this.kind + \" \" + this.name; }\n"
      "  function sides() { return SIDES; }\n"
      "  property label(v) { get return \"<\" + this.name + \">\"; set this.name = v; }\n"
      "}\n"
      "class Square : Shape { this var kind = \"square\"; const SIDES = 4;\n"
      "  function this(name) { super(name + \"!\"); }\n"
      "  function describe() { return \"[\" + super.describe() + \"]\"; }\n"
      "  function sides() { return SIDES; }\n"
      "}\n";
  auto run = [&](const std::string& body) { return RunSnippet(std::string(classes) + body); };
  EXPECT_EQ(run("return new Shape(\"a\").describe();"), "string:shape a");
  // Square passes "b!" to the base constructor. super.describe() then runs the method of Shape on
  // the same object, so it reads the kind "square", and the outer method adds the brackets.
  EXPECT_EQ(run("return new Square(\"b\").describe();"), "string:[square b!]");
  EXPECT_EQ(run("var s = new Square(\"b\"); return s instanceof Shape && s instanceof Square;"), "boolean:true");
  EXPECT_EQ(run("return new Shape(\"a\") instanceof Square;"), "boolean:false");
  // Each sides method reads the SIDES of its own class, so the sum is 4 + 0.
  EXPECT_EQ(run("return new Square(\"q\").sides() + new Shape(\"s\").sides();"), "integer:4");
  // Assigning label runs the setter with "z" as v, which stores name; reading label builds "<z>"
  // from that name, and s.name adds the last z.
  EXPECT_EQ(run("var s = new Shape(\"a\"); s.label = \"z\"; return s.label + s.name;"), "string:<z>z");
  // The count reaches 2 because the constructor of Square goes through super into that of Shape,
  // which does the counting.
  EXPECT_EQ(run("new Shape(1); new Square(2); return Shape.count;"), "integer:2");
  EXPECT_EQ(run("return typeof new Shape(1);"), "symbol:object");
  EXPECT_EQ(run("return Shape.SIDES = 3;"), "error:Cannot assign to constant 'SIDES'");
  // A property with only a get part refuses assignment with an error instead of ignoring it.
  EXPECT_EQ(RunSnippet("class A { property p(v) { get return 1; } } var a = new A(); a.p = 2; return 0;"),
            "error:Property 'p' is read-only");
  // Both declarations of A and the later snippet must share this runtime, since the second
  // declaration adds to the class that the first one left there.
  Runtime rt;
  ASSERT_TRUE(rt.Evaluate("class A { function m() { return 1; } }\nclass A { function n() { return 2; } }", "a.js").ok);
  EXPECT_EQ(RunSnippet(rt, "var a = new A(); return a.m() + a.n();"), "integer:3");  // reopened
  EXPECT_EQ(RunSnippet("var B = 5; class A : B {} return 0;"), "error:The base of class 'A' is an integer, not a class");
  Runtime cyclic;
  Result r = cyclic.Evaluate("class A {}\nclass B : A {}\nclass A : B {}\n", "cyclic.js");
  EXPECT_EQ(r.error.Text(), "cyclic.js(3): Class 'A' cannot derive from itself");
}

TEST(Language, NamespacesAndScopes) {
  Runtime rt;
  // const fixes the name Current, not the object behind it, so Set can change a flag inside. A
  // second namespace block with the same name adds to the first, and inner functions find names of
  // the outer namespace unqualified. Early is called above its declaration, which works because
  // functions are declared before the top level runs.
  ASSERT_TRUE(rt.Evaluate("namespace Lumora { const Current = { flags: { syscall: false } };\n"
                          "  function IsSet() { return Current.flags.syscall; }\n"
                          "  function Set() { Current.flags.syscall = true; return IsSet(); }\n"
                          "  namespace Inner { function Up() { return Set(); } }\n"
                          "}\n"
                          "namespace Lumora { function Again() { return Inner.Up(); } }\n"
                          "namespace Outer.Deep { var v = 5; }\n"
                          "var top = Early();\n"
                          "function Early() { return \"hoisted\"; }\n",
                          "ns.tis")
                  .ok);
  // The call goes from Again to Inner.Up, on to Set, which turns the flag on, and ends in IsSet,
  // which reads it back as true.
  EXPECT_EQ(RunSnippet(rt, "Lumora.Again()"), "boolean:true");
  EXPECT_EQ(RunSnippet(rt, "Lumora.Inner.Up()"), "boolean:true");
  EXPECT_EQ(RunSnippet(rt, "Outer.Deep.v"), "integer:5");
  EXPECT_EQ(RunSnippet(rt, "top"), "string:hoisted");
  EXPECT_EQ(RunSnippet(rt, "typeof Lumora.Current"), "symbol:object");
  EXPECT_EQ(RunSnippet(rt, "Lumora.Current = 1"), "error:Cannot assign to constant 'Current'");
  EXPECT_EQ(RunSnippet(rt, "nothing"), "error:Variable 'nothing' is not declared");
  // Assigning to an unknown bare name is an error; it does not create a variable.
  EXPECT_EQ(RunSnippet(rt, "undeclared = 1"), "error:Variable 'undeclared' is not declared");
  // The block has its own x, so the outer one keeps its 1.
  EXPECT_EQ(RunSnippet(rt, "var x = 1; { var x = 2; } return x;"), "integer:1");
  // The right-hand side may grow the namespace that holds the target.
  ASSERT_TRUE(rt.Evaluate("namespace Lumora { var counter = 1;\n"
                          "  function Grow() { for (var i = 0; i < 100; i++) Lumora[\"m\" + i] = i; return 1; }\n"
                          "  function Twice() { counter += Grow(); counter++; return counter; } }\n",
                          "g.js")
                  .ok);
  // Grow adds m0 to m99 to the namespace while the += on counter is still pending. The sum must
  // still land in counter after that growth: 1 + 1 is 2, and counter++ makes it 3.
  EXPECT_EQ(RunSnippet(rt, "Lumora.Twice()"), "integer:3");
}

// The same expression, run again, finds what its name means now: a nearer
// scope that gained the name, a removed member, a class given another base.
TEST(Language, NamesFollowChangedScopes) {
  // The functions are compared before and after the changes, so all steps need this one runtime,
  // and their order matters: each change builds on the state left by the one before.
  Runtime rt;
  ASSERT_TRUE(rt.Evaluate("var which = \"top\";\n"
                          "namespace A { function Which() { return which; }\n"
                          "  function Len() { return Math.PI > 3 ? \"builtin\" : \"?\"; } }\n"
                          "class Base1 { var tag = 1; }\n"
                          "class Base2 { var tag = 2; }\n"
                          "class Kid : Base1 { function Tag() { return tag; } }\n",
                          "scopes.tis")
                  .ok);
  EXPECT_EQ(RunSnippet(rt, "A.Which()"), "string:top");
  ASSERT_TRUE(rt.Evaluate("namespace A { var which = \"A\"; }", "more.tis").ok);
  // Which was called once already and found the outer variable. Now its own namespace has the
  // name, and the nearer one must win over the earlier answer.
  EXPECT_EQ(RunSnippet(rt, "A.Which()"), "string:A");
  // With the nearer variable deleted, the outer one shows through again.
  EXPECT_EQ(RunSnippet(rt, "delete A.which; return A.Which();"), "string:top");
  EXPECT_EQ(RunSnippet(rt, "A.Len()"), "string:builtin");
  ASSERT_TRUE(rt.Evaluate("namespace A { var Math = { PI: 1 }; }", "shadow.tis").ok);
  // Built-in names can be hidden as well: Math now means the object in A, whose PI is 1, so the
  // comparison with 3 fails and "?" is returned.
  EXPECT_EQ(RunSnippet(rt, "A.Len()"), "string:?");
  EXPECT_EQ(RunSnippet(rt, "Kid.Tag()"), "integer:1");
  ASSERT_TRUE(rt.Evaluate("class Kid : Base2 { }", "rebase.tis").ok);
  // Reopening Kid with another base replaces the old one, so the unchanged Tag now finds tag in
  // Base2.
  EXPECT_EQ(RunSnippet(rt, "Kid.Tag()"), "integer:2");
  // Members read through the same expression: other namespaces, removed and
  // new members, methods of built-in classes.
  ASSERT_TRUE(rt.Evaluate("namespace P { var v = 1; } namespace Q { var v = 2; }\n"
                          "function V(ns) { return ns.v; }\n"
                          "function Up(s) { return s.toUpperCase(); }\n",
                          "members.tis")
                  .ok);
  // One expression, ns.v, reads two namespaces in a single snippet: 1 + 2 * 10 is 21. An answer
  // kept from P and reused for Q would give 11.
  EXPECT_EQ(RunSnippet(rt, "V(P) + V(Q) * 10"), "integer:21");
  // Reading an absent member gives undefined, whereas an absent bare name is an error.
  EXPECT_EQ(RunSnippet(rt, "delete P.v; return V(P);"), "undefined:undefined");
  // Assigning through the namespace creates the member again, and V must see the new 5.
  EXPECT_EQ(RunSnippet(rt, "P.v = 5; return V(P);"), "integer:5");
  EXPECT_EQ(RunSnippet(rt, "Up(\"a\") + Up(\"b\")"), "string:AB");
  // Freed namespaces and new ones in their place.
  for (int i = 0; i < 50; ++i) {
    std::string n = std::to_string(i);
    // Each pass makes a namespace with a new name, reads v through its Get and then deletes it. A
    // later namespace may occupy the memory of an earlier one, so anything remembered by address
    // alone could return the number of a previous pass.
    ASSERT_TRUE(rt.Evaluate("namespace T { namespace N" + n + " { var v = " + n + "; function Get() { return v; } } }\n"
                            "var got = T.N" + n + ".Get(); delete T.N" + n + ";",
                            "loop.tis")
                    .ok);
    EXPECT_EQ(RunSnippet(rt, "got"), "integer:" + n);
  }
}

// String.$(text) is the text, unless String means another object where it runs.
TEST(Language, StringizerTextFollowsString) {
  Runtime rt;
  // The same stringizer syntax is written in three scopes: in Own, String is an object with its
  // own $; in Bad, it is an object without one; at the top level it is the built-in class.
  ASSERT_TRUE(rt.Evaluate("namespace Own { var String = { $: function(t) { return \"own:\" + t; } };\n"
                          "  function Text() { return String.$(plain text); } }\n"
                          "namespace Bad { var String = {}; function Text() { return String.$(x); } }\n"
                          "function Text() { return String.$(plain text); }\n",
                          "own.tis")
                  .ok);
  EXPECT_EQ(RunSnippet(rt, "Text()"), "string:plain text");
  // The own $ receives the finished text as an ordinary argument and adds its prefix.
  EXPECT_EQ(RunSnippet(rt, "Own.Text()"), "string:own:plain text");
  // The nearest String decides even though it has no $; the lookup does not go on to the built-in
  // class.
  EXPECT_EQ(RunSnippet(rt, "Bad.Text()"), "error:'$' is undefined, not a function");
  // Text literals before and after String.$ itself is deleted.
  Runtime deleted;
  // This must come before the deletion and in the same runtime, so that the next line shows a
  // change from a working state.
  EXPECT_EQ(RunSnippet(deleted, "String.$(before)"), "string:before");
  EXPECT_EQ(RunSnippet(deleted, "delete String.$; return String.$(after);"), "error:'$' is undefined, not a function");
}

// A file's top level has run when its classes make instances: their fields
// and the functions it made still work.
TEST(Language, ClassesOutliveTheirFile) {
  Runtime rt;
  // The field initialisers of these classes run at each new, thus in a later evaluation than the
  // one that declared them, and they still need the constants and texts of this file. The classes
  // also sit in different places: at the top level, in an if block and in a loop body that runs
  // twice.
  ASSERT_TRUE(rt.Evaluate("const TEXTS = { en_US: String.$(Ready), de_DE: String.$(Fertig) };\n"
                          "class Counter { this var n = TEXTS.en_US.length; function Up() { return ++this.n; } }\n"
                          "if (true) { class Inner { this var tag = String.$(inner); } }\n"
                          "var made = function(x) { return x * 2; };\n"
                          "for (var i = 0; i < 2; i++) { class Looped { this var i = 7; } }\n",
                          "classes.tis")
                  .ok);
  // n starts at 5, the length of "Ready", when the instance is made, and ++ returns 6.
  EXPECT_EQ(RunSnippet(rt, "var c = new Counter(); return c.Up();"), "integer:6");
  // A class declared inside a block is still reachable by name from a later snippet.
  EXPECT_EQ(RunSnippet(rt, "(new Inner()).tag"), "string:inner");
  // The field i of the class is separate from the loop variable i, so it is 7 whatever the loop
  // counted.
  EXPECT_EQ(RunSnippet(rt, "(new Looped()).i"), "integer:7");
  EXPECT_EQ(RunSnippet(rt, "made(21)"), "integer:42");
  EXPECT_EQ(RunSnippet(rt, "TEXTS.de_DE"), "string:Fertig");
}

// A broken snippet gives an error and no value, even where a valid return follows. Two values on
// one line need a semicolon, unlike statements on separate lines. Very deep parentheses end in an
// ordinary script error, so nesting has a bound.
TEST(Language, SyntaxErrors) {
  RunTable({
      {"return 1 +;", "error:Unexpected ';'"},
      {"var = 3; return 0;", "error:Expected a name but found '='"},
      {"const c; return 0;", "error:A constant needs a value"},
      {"const c = 1; c = 2; return c;", "error:Cannot assign to constant 'c'"},
      {"1 = 2", "error:Cannot assign to this expression"},
      {"break; return 0;", "error:'break' outside of a loop or switch"},
      {"return 1 2;", "error:Expected ';' but found number"},
      {"return a ? b;", "error:Expected ':' but found ';'"},
      {"return (((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((("
       "((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((1;",
       "error:Script nested too deeply"},
  });
}

TEST(Language, LongChainsAreRefused) {
  // 2000 operators are twice the limit.
  std::string sum = "return 1";
  for (int i = 0; i < 2000; ++i) sum += " + 1";
  EXPECT_EQ(RunSnippet(sum + ";"), "error:Expression too long");
  // 900 additions stay below the limit, and the result 901 shows that the whole chain was
  // evaluated.
  std::string ok = "return 1";
  for (int i = 0; i < 900; ++i) ok += " + 1";
  EXPECT_EQ(RunSnippet(ok + ";"), "integer:901");
  // The limit is on a chain of one precedence level, at 1000 operators.
  std::string longest = "return 1";
  // Subtracting 0 keeps the value at 1 while the chain reaches exactly 1000 operators, the longest
  // accepted; the check after it adds one more and is refused.
  for (int i = 0; i < 1000; ++i) longest += " - 0";
  EXPECT_EQ(RunSnippet(longest + ";"), "integer:1");
  EXPECT_EQ(RunSnippet(longest + " - 0;"), "error:Expression too long");
  // The finished text has 999 additions and 2000 multiplications, but each product is a chain of
  // two, so no level passes 1000 and the sum is 1000. The last check appends two more additions,
  // which makes 1001.
  std::string mixed = "return 1 * 1 * 1";
  for (int i = 0; i < 999; ++i) mixed += " + 1 * 1 * 1";
  EXPECT_EQ(RunSnippet(mixed + ";"), "integer:1000");
  EXPECT_EQ(RunSnippet(mixed + " + 1 * 1 + 1;"), "error:Expression too long");
}

TEST(Language, UnterminatedText) {
  Runtime rt;
  EXPECT_EQ(rt.Evaluate("var a = 1;\nvar s = \"open;\n", "s.js").error.Text(), "s.js(2): Unterminated string");
  EXPECT_EQ(rt.Evaluate("/* open\n\n", "c.js").error.Text(), "c.js(1): Unterminated comment");
  // The only closing parenthesis pairs with the inner one, so the stringizer itself stays open.
  EXPECT_EQ(rt.Evaluate("var s = String.$(open (text);", "z.js").error.Text(), "z.js(1): Unterminated stringizer text");
  EXPECT_EQ(rt.Evaluate("var r = /open;", "r.js").error.Text(), "r.js(1): Unterminated regular expression");
}

TEST(Language, ByteOrderMarkAndLines) {
  Runtime rt;
  // The three leading bytes are the UTF-8 byte order mark, which must be skipped before the first
  // token. The C++ escape \xBF ends there because v is no hex digit; a script starting with a
  // letter from a to f would be swallowed into it. a.nope is merely undefined, and reading deeper
  // from that is what fails.
  Result r = rt.Evaluate("\xEF\xBB\xBFvar a = 1;\n\nvar b = a.nope.deeper;\n", "this://app/bom.js");
  ASSERT_FALSE(r.ok);
  EXPECT_EQ(r.error.message, "Cannot read property 'deeper' of undefined");
  EXPECT_EQ(r.error.file, "this://app/bom.js");
  // The empty second line counts, and the byte order mark adds none.
  EXPECT_EQ(r.error.line, 3);
  EXPECT_EQ(r.error.Text(), "this://app/bom.js(3): Cannot read property 'deeper' of undefined");
}

// Script text decodes as every other text of the engine: each broken,
// overlong or out-of-range sequence is one U+FFFD.
TEST(Language, BrokenUtf8InScriptText) {
  // Lengths count UTF-16 units: the first row has one for a, one for the two-byte letter and two
  // for the four-byte character, 4 in all. 65533 is U+FFFD. A bad sequence is replaced as a whole,
  // so three bytes of an overlong form give length 1, while a valid x after a stray byte survives
  // and makes 2.
  RunTable({
      {"\"a\xC3\xA9\xF0\x9F\x98\x80\".length", "integer:4"},
      {"\"\xC0\xAF\".charCodeAt(0)", "integer:65533"},
      {"\"\xE0\x80\xAF\".length", "integer:1"},
      {"\"\xED\xA0\x80\".charCodeAt(0)", "integer:65533"},
      {"\"\xF7\xBF\xBF\xBF\".length", "integer:1"},
      {"\"\xFFx\".length", "integer:2"},
      {"\"\xE2\x82\".length", "integer:1"},
  });
}

}  // namespace
}  // namespace scrt::script::test

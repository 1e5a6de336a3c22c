#include "scrt/script/Builtins.h"

namespace scrt::script {

namespace {

// The matcher's steps per interpreter step: about what one step of a loop costs.
constexpr uint64_t kMatchStepsPerStep = 16;
// One search takes at most this many steps of the matcher (a few
// milliseconds), however much of the script's budget is left.
constexpr uint64_t kMaxSearchSteps = 4'000'000;

// Runs the expression on the text from lastIndex (global) or from the start;
// on a match the expression itself carries the groups, index and lastIndex.
bool Exec(Interpreter& in, RegExpObject* r, const std::u16string& text) {
  size_t from = r->global ? static_cast<size_t>(std::max<int32_t>(0, r->lastIndex)) : 0;
  r->groups.clear();
  r->input = text;
  r->index = -1;
  RegExpMatch m;
  if (from > text.size() || !RegExpSearch(in, *r, text, from, m)) {
    r->lastIndex = 0;
    return false;
  }
  for (size_t g = 0; g < m.Groups(); ++g)
    r->groups.push_back(m.Matched(g) ? Value::String(m.Group(text, g)) : Value());
  r->index = static_cast<int32_t>(m.Start(0));
  int32_t end = static_cast<int32_t>(m.End(0));
  if (r->global) r->lastIndex = end == r->index ? end + 1 : end;
  return true;
}

// RegExp's methods, made when a script first reaches them.
void DefineRegExpMembers(Interpreter& in, ScopeObject* c) {
  auto def = [&](const char16_t* name, Value (*fn)(Interpreter&, RegExpObject*, const Value&, const Args&)) {
    in.DefineNative(c, name, [fn, name](Runtime& rt, const Value& self, const Args& a) {
      Interpreter& in = In(rt);
      if (!self.IsRegExp()) in.Throw("RegExp." + Utf16ToUtf8(name) + " needs a regular expression");
      return fn(in, AsRegExp(self), self, a);
    });
  };
  def(u"test", [](Interpreter& in, RegExpObject* r, const Value&, const Args& a) {
    return Value::Boolean(Exec(in, r, in.ToString(a[0])));
  });
  // exec gives the expression itself (re[0] the match, re[1].. the groups,
  // re.length, re.index) or null.
  def(u"exec", [](Interpreter& in, RegExpObject* r, const Value& self, const Args& a) {
    return Exec(in, r, in.ToString(a[0])) ? self : Value::Null();
  });
  def(u"toString", [](Interpreter& in, RegExpObject*, const Value& self, const Args&) {
    return Value::String(in.ToString(self));
  });
}

}  // namespace

bool RegExpSearch(Interpreter& in, const RegExpObject& r, std::u16string_view text, size_t from, RegExpMatch& m) {
  if (text.size() > kMaxRegExpText) return false;
  const uint64_t left = in.StepsLeft();
  const uint64_t budget = left > kMaxSearchSteps / kMatchStepsPerStep ? kMaxSearchSteps : left * kMatchStepsPerStep;
  uint64_t remaining = budget;
  RegExp::Outcome outcome = r.re.Search(text, from, m, remaining);
  in.ChargeSteps((budget - remaining + kMatchStepsPerStep - 1) / kMatchStepsPerStep);
  if (outcome == RegExp::Outcome::OutOfBudget)
    in.Throw("Regular expression /" + Utf16ToUtf8(r.source) + "/ needs too much work");
  return outcome == RegExp::Outcome::Match;
}

void InstallRegExpBuiltins(Interpreter& in) {
  in.regexpClass = MakeClass(in, u"RegExp", DefineRegExpMembers);
  ScopeObject* c = in.regexpClass.get();
  c->nativeCtor = [](Runtime& rt, const Value&, const Args& a) {
    Interpreter& in = In(rt);
    const std::u16string& pattern = StringArg(in, a, 0, "RegExp");
    std::u16string flags = a[1].IsUndefined() ? std::u16string() : StringArg(in, a, 1, "RegExp");
    return in.NewRegExp(pattern, flags);
  };
}

}  // namespace scrt::script

#include "scrt/script/Builtins.h"

namespace scrt::script {

namespace {

std::u16string Narrow(const std::wstring& s) {
  std::u16string out;
  out.reserve(s.size());
  for (wchar_t c : s) out.push_back(static_cast<char16_t>(c));
  return out;
}

// Runs the expression on the text from lastIndex (global) or from the start;
// on a match the expression itself carries the groups, index and lastIndex.
bool Exec(RegExpObject* r, const std::u16string& text) {
  size_t from = r->global ? static_cast<size_t>(std::max<int32_t>(0, r->lastIndex)) : 0;
  r->groups.clear();
  r->input = text;
  r->index = -1;
  if (from > text.size()) {
    r->lastIndex = 0;
    return false;
  }
  std::wstring w(text.begin(), text.end());
  std::wsmatch m;
  auto flags = from > 0 ? std::regex_constants::match_prev_avail : std::regex_constants::match_default;
  if (!RegExpSearch(r->re, w.cbegin() + static_cast<std::ptrdiff_t>(from), w.cend(), m, flags)) {
    r->lastIndex = 0;
    return false;
  }
  for (size_t g = 0; g < m.size(); ++g) r->groups.push_back(m[g].matched ? Value::String(Narrow(m.str(g))) : Value());
  r->index = static_cast<int32_t>(m[0].first - w.cbegin());
  int32_t end = static_cast<int32_t>(m[0].second - w.cbegin());
  if (r->global) r->lastIndex = end == r->index ? end + 1 : end;
  return true;
}

}  // namespace

void InstallRegExpBuiltins(Interpreter& in) {
  in.regexpClass = MakeClass(in, u"RegExp");
  ScopeObject* c = in.regexpClass.get();
  c->nativeCtor = [](Runtime& rt, const Value&, const Args& a) {
    Interpreter& in = In(rt);
    const std::u16string& pattern = StringArg(in, a, 0, "RegExp");
    std::u16string flags = a[1].IsUndefined() ? std::u16string() : StringArg(in, a, 1, "RegExp");
    return in.NewRegExp(pattern, flags);
  };
  auto def = [&](const char16_t* name, Value (*fn)(Interpreter&, RegExpObject*, const Value&, const Args&)) {
    in.DefineNative(c, name, [fn, name](Runtime& rt, const Value& self, const Args& a) {
      Interpreter& in = In(rt);
      if (!self.IsRegExp()) in.Throw("RegExp." + Utf16ToUtf8(name) + " needs a regular expression");
      return fn(in, AsRegExp(self), self, a);
    });
  };
  def(u"test", [](Interpreter& in, RegExpObject* r, const Value&, const Args& a) {
    return Value::Boolean(Exec(r, in.ToString(a[0])));
  });
  // exec gives the expression itself (re[0] the match, re[1].. the groups,
  // re.length, re.index) or null.
  def(u"exec", [](Interpreter& in, RegExpObject* r, const Value& self, const Args& a) {
    return Exec(r, in.ToString(a[0])) ? self : Value::Null();
  });
  def(u"toString", [](Interpreter& in, RegExpObject*, const Value& self, const Args&) {
    return Value::String(in.ToString(self));
  });
}

}  // namespace scrt::script

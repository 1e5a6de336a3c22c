/*
 * Implements the script's String class and the printf formatter. DefineStringMembers registers the
 * methods through a wrapper that first checks that self is a string, and the static functions
 * directly, without that check. The methods build new strings and leave self as it was. Those that
 * take a regular expression call RegExpSearch in a loop with their own start position, so they
 * neither read nor change the expression's lastIndex. Indexes and lengths count UTF-16 units
 * throughout.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "scrt/script/Builtins.h"

namespace scrt::script {

namespace {

// Clamps a start or end index, counting negative ones from the end.
size_t Position(int64_t i, size_t size) {
  // For a size of 5, -3 becomes 2, -9 becomes 0 and 9 becomes 5. The result never exceeds size, so
  // it is a valid start for substr, which throws beyond that.
  if (i < 0) i += static_cast<int64_t>(size);
  if (i < 0) return 0;
  return std::min(static_cast<size_t>(i), size);
}

// Gives def for anything that is not a number, which includes an argument left out.
int64_t IntOr(const Value& v, int64_t def) {
  if (v.IsInteger()) return v.AsInteger();
  if (v.IsFloat()) return Interpreter::FloatToInteger(v.AsFloat());
  return def;
}

// Case mapping of our own, the same on every platform: ASCII, Latin-1,
// Greek and Cyrillic letters.
char16_t ToLower(char16_t c) {
  // In these ranges the small letter lies 0x20 above the capital. 0xD7 is the multiplication sign
  // and 0x3A2 is unassigned, so both are left out.
  if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) ||
      (c >= 0x410 && c <= 0x42F))
    return static_cast<char16_t>(c + 0x20);
  // This Cyrillic block lies 0x50 below its small letters: 0x401 becomes 0x451.
  if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 0x50);
  return c;
}

char16_t ToUpper(char16_t c) {
  // Mirrors ToLower, leaving out the division sign 0xF7 and the final sigma 0x3C2, which has no
  // capital 0x20 below it. Each unit maps to exactly one unit, so the length never changes; the
  // German sharp s, 0xDF, stays as it is.
  if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) ||
      (c >= 0x430 && c <= 0x44F))
    return static_cast<char16_t>(c - 0x20);
  if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 0x50);
  return c;
}

// Decides what trim() removes; Unicode spaces other than the no-break space 0xA0 are kept.
bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v' || c == 0xA0; }

// The replacement text for one match: $& the match, $1..$99 groups, $$ a dollar.
std::u16string Expand(const std::u16string& repl, const std::u16string& text, const RegExpMatch& m) {
  std::u16string out;
  for (size_t i = 0; i < repl.size(); ++i) {
    char16_t c = repl[i];
    // A dollar at the very end has nothing to select and is copied as it stands.
    if (c != u'$' || i + 1 >= repl.size()) {
      out.push_back(c);
      continue;
    }
    char16_t n = repl[i + 1];
    if (n == u'$') {
      out.push_back(u'$');
      ++i;
    } else if (n == u'&') {
      out += m.Group(text, 0);
      ++i;
    } else if (n >= u'0' && n <= u'9') {
      size_t g = static_cast<size_t>(n - u'0');
      size_t used = 1;
      // Takes a second digit only if that group exists. Groups() counts the whole match as group
      // 0, so with three groups it is 4, and $12 means group 1 followed by the text "2". With
      // twelve groups it means group 12.
      if (i + 2 < repl.size() && repl[i + 2] >= u'0' && repl[i + 2] <= u'9' &&
          g * 10 + static_cast<size_t>(repl[i + 2] - u'0') < m.Groups()) {
        g = g * 10 + static_cast<size_t>(repl[i + 2] - u'0');
        used = 2;
      }
      if (g < m.Groups()) {
        out += m.Group(text, g);
        i += used;
      } else {
        // Without such a group only the dollar is copied here; the digit follows as ordinary text
        // in the next round.
        out.push_back(c);
      }
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Text to search for is replaced at its first occurrence only; a regular expression replaces every
// match if it is global, otherwise the first. A function as replacement is called for each match
// replaced, and its result is turned into text.
Value Replace(Interpreter& in, const Value& self, const Args& a) {
  const std::u16string& s = self.AsString();
  const Value& repl = a[1];
  if (!repl.IsString() && !repl.IsFunction()) in.Throw("String.replace needs a string or a function as replacement");
  if (a[0].IsString()) {
    const std::u16string& what = a[0].AsString();
    size_t at = s.find(what);
    if (at == std::u16string::npos) return self;
    std::u16string with;
    if (repl.IsString()) {
      // Taken literally: $& and $1 have a meaning only when a regular expression does the
      // searching.
      with = repl.AsString();
    } else {
      // The function gets the text found and its position, the same order as below, where the
      // groups come in between.
      Value args[] = {a[0], Value::Integer(static_cast<int32_t>(at))};
      with = in.ToString(in.Call(repl, Value(), args, 2));
    }
    return Value::String(s.substr(0, at) + with + s.substr(at + what.size()));
  }
  if (!a[0].IsRegExp()) in.Throw("String.replace needs a string or a regular expression to search for");
  RegExpObject* r = AsRegExp(a[0]);
  std::u16string out;
  size_t begin = 0;
  RegExpMatch m;
  while (RegExpSearch(in, *r, s, begin, m)) {
    out += s.substr(begin, m.Start(0) - begin);
    if (repl.IsString()) {
      out += Expand(repl.AsString(), s, m);
    } else {
      std::vector<Value> args;
      // A group that took no part in the match is passed as undefined, so the later arguments keep
      // their places.
      for (size_t g = 0; g < m.Groups(); ++g) args.push_back(m.Matched(g) ? Value::String(m.Group(s, g)) : Value());
      args.push_back(Value::Integer(static_cast<int32_t>(m.Start(0))));
      out += in.ToString(in.Call(repl, Value(), args.data(), args.size()));
    }
    size_t next = m.End(0);
    // Without this step the same empty match would be found forever. The unit stepped over is
    // copied, so replacing a global empty match in "ab" with "-" gives "-a-b-".
    if (m.Start(0) == m.End(0)) {  // an empty match moves on by one
      if (next == s.size()) {
        begin = next;
        break;
      }
      out.push_back(s[next]);
      ++next;
    }
    begin = next;
    if (!r->global) break;
  }
  // Adds what follows the last match, or the whole text if nothing matched.
  out += s.substr(begin);
  return Value::String(out);
}

Value Split(Interpreter& in, const Value& self, const Args& a) {
  const std::u16string& s = self.AsString();
  std::vector<Value> parts;
  // A limit that is negative or not an Integer means no limit.
  size_t limit = a[1].IsInteger() && a[1].AsInteger() >= 0 ? static_cast<size_t>(a[1].AsInteger()) : SIZE_MAX;
  if (a[0].IsUndefined()) {
    parts.push_back(self);
  } else if (a[0].IsString()) {
    const std::u16string& sep = a[0].AsString();
    if (sep.empty()) {
      for (char16_t c : s) parts.push_back(Value::String(std::u16string(1, c)));
    } else {
      // Separators next to each other or at the end give empty parts: "a,,b" has three parts and
      // "a," has two, the second empty.
      size_t start = 0;
      for (;;) {
        size_t at = s.find(sep, start);
        if (at == std::u16string::npos) {
          parts.push_back(Value::String(s.substr(start)));
          break;
        }
        parts.push_back(Value::String(s.substr(start, at - start)));
        start = at + sep.size();
      }
    }
  } else if (a[0].IsRegExp()) {
    size_t begin = 0;
    RegExpMatch m;
    // An empty match ends the loop, since begin would not advance past it; the remaining text then
    // forms the last part.
    while (RegExpSearch(in, *AsRegExp(a[0]), s, begin, m) && m.Start(0) != m.End(0)) {
      parts.push_back(Value::String(s.substr(begin, m.Start(0) - begin)));
      begin = m.End(0);
    }
    parts.push_back(Value::String(s.substr(begin)));
  } else {
    in.Throw("String.split needs a string or a regular expression");
  }
  // The limit is applied after splitting, so the surplus parts are dropped, not joined to the last
  // one.
  if (parts.size() > limit) parts.resize(limit);
  return in.NewArray(std::move(parts));
}

// String's methods, made when a script first reaches them.
void DefineStringMembers(Interpreter& in, ScopeObject* s) {
  // fn is a plain function pointer, so the lambdas given to def cannot capture anything. The name
  // is kept as a bare pointer, which holds because string literals last as long as the program.
  auto def = [&](const char16_t* name, Value (*fn)(Interpreter&, const Value&, const Args&)) {
    in.DefineNative(s, name, [fn, name](Runtime& rt, const Value& self, const Args& a) {
      Interpreter& in = In(rt);
      if (!self.IsString()) in.Throw("String." + Utf16ToUtf8(name) + " needs a string, not " + in.Describe(self));
      return fn(in, self, a);
    });
  };
  def(u"toLowerCase", [](Interpreter&, const Value& self, const Args&) {
    std::u16string r = self.AsString();
    for (auto& c : r) c = ToLower(c);
    return Value::String(r);
  });
  def(u"toUpperCase", [](Interpreter&, const Value& self, const Args&) {
    std::u16string r = self.AsString();
    for (auto& c : r) c = ToUpper(c);
    return Value::String(r);
  });
  def(u"substr", [](Interpreter&, const Value& self, const Args& a) {
    const auto& str = self.AsString();
    // A negative start counts from the end: "hello".substr(-3, 2) starts at 2 and gives "ll". A
    // length past the end is cut by std::substr itself.
    size_t start = Position(IntOr(a[0], 0), str.size());
    int64_t len = IntOr(a[1], static_cast<int64_t>(str.size()));
    if (len <= 0) return Value::String(u"");
    return Value::String(str.substr(start, static_cast<size_t>(len)));
  });
  def(u"substring", [](Interpreter&, const Value& self, const Args& a) {
    const auto& str = self.AsString();
    auto clamp = [&](int64_t i) { return static_cast<size_t>(std::max<int64_t>(0, std::min<int64_t>(i, static_cast<int64_t>(str.size())))); };
    size_t b = clamp(IntOr(a[0], 0)), e = clamp(IntOr(a[1], static_cast<int64_t>(str.size())));
    // Unlike slice, substring takes negative indexes as 0 and swaps bounds in the wrong order:
    // "hello".substring(4, 1) gives "ell".
    if (b > e) std::swap(b, e);
    return Value::String(str.substr(b, e - b));
  });
  def(u"slice", [](Interpreter&, const Value& self, const Args& a) {
    const auto& str = self.AsString();
    size_t b = Position(IntOr(a[0], 0), str.size());
    size_t e = Position(IntOr(a[1], static_cast<int64_t>(str.size())), str.size());
    // Bounds in the wrong order give an empty text and are not swapped; "hello".slice(-3, -1) runs
    // from 2 to 4 and gives "ll".
    return Value::String(b < e ? str.substr(b, e - b) : std::u16string());
  });
  def(u"indexOf", [](Interpreter& in, const Value& self, const Args& a) {
    const auto& what = StringArg(in, a, 0, "String.indexOf");
    // Negative starts are raised to 0 first, so Position does not count them from the end here.
    size_t from = Position(std::max<int64_t>(0, IntOr(a[1], 0)), self.AsString().size());
    size_t at = self.AsString().find(what, from);
    return Value::Integer(at == std::u16string::npos ? -1 : static_cast<int32_t>(at));
  });
  def(u"lastIndexOf", [](Interpreter& in, const Value& self, const Args& a) {
    const auto& what = StringArg(in, a, 0, "String.lastIndexOf");
    // The second argument is the last position at which a match may start; without one the whole
    // text is searched.
    size_t at = self.AsString().rfind(what, a[1].IsUndefined() ? std::u16string::npos : static_cast<size_t>(std::max<int64_t>(0, IntOr(a[1], 0))));
    return Value::Integer(at == std::u16string::npos ? -1 : static_cast<int32_t>(at));
  });
  def(u"charAt", [](Interpreter&, const Value& self, const Args& a) {
    int64_t i = IntOr(a[0], 0);
    const auto& str = self.AsString();
    // A negative index does not count from the end. Outside the text this gives an empty string,
    // while charCodeAt gives undefined.
    return Value::String(i >= 0 && static_cast<size_t>(i) < str.size() ? std::u16string(1, str[static_cast<size_t>(i)]) : std::u16string());
  });
  def(u"charCodeAt", [](Interpreter&, const Value& self, const Args& a) {
    int64_t i = IntOr(a[0], 0);
    const auto& str = self.AsString();
    return i >= 0 && static_cast<size_t>(i) < str.size() ? Value::Integer(str[static_cast<size_t>(i)]) : Value();
  });
  def(u"split", Split);
  def(u"replace", Replace);
  def(u"trim", [](Interpreter&, const Value& self, const Args&) {
    const auto& str = self.AsString();
    size_t b = 0, e = str.size();
    while (b < e && IsSpace(str[b])) ++b;
    while (e > b && IsSpace(str[e - 1])) --e;
    return Value::String(str.substr(b, e - b));
  });
  def(u"startsWith", [](Interpreter& in, const Value& self, const Args& a) {
    const auto& w = StringArg(in, a, 0, "String.startsWith");
    // compare() cuts its range at the end of the text, so a shorter text simply compares unequal.
    return Value::Boolean(self.AsString().compare(0, w.size(), w) == 0);
  });
  def(u"endsWith", [](Interpreter& in, const Value& self, const Args& a) {
    const auto& w = StringArg(in, a, 0, "String.endsWith");
    const auto& str = self.AsString();
    // The size test has to come first, because the unsigned subtraction would wrap around for a
    // longer w.
    return Value::Boolean(str.size() >= w.size() && str.compare(str.size() - w.size(), w.size(), w) == 0);
  });
  def(u"concat", [](Interpreter& in, const Value& self, const Args& a) {
    std::u16string r = self.AsString();
    for (auto& v : a) r += in.ToString(v);
    return Value::String(r);
  });
  def(u"toString", [](Interpreter&, const Value& self, const Args&) { return self; });
  // "12".toInteger() is 12; a text that is not wholly an integer gives the
  // default argument (undefined without one).
  def(u"toInteger", [](Interpreter&, const Value& self, const Args& a) {
    int32_t v;
    return Interpreter::ParseInteger(self.AsString(), v) ? Value::Integer(v) : a[0];
  });
  def(u"toFloat", [](Interpreter&, const Value& self, const Args& a) {
    double v;
    return Interpreter::ParseFloat(self.AsString(), v) ? Value::Float(v) : a[0];
  });
  def(u"match", [](Interpreter& in, const Value& self, const Args& a) {
    if (!a[0].IsRegExp()) in.Throw("String.match needs a regular expression");
    RegExpObject* r = AsRegExp(a[0]);
    const std::u16string& s = self.AsString();
    std::vector<Value> out;
    RegExpMatch m;
    // A global expression collects the whole text of each match and leaves out the groups.
    // Otherwise the array describes the first match, with the groups after it. Both give null, not
    // an empty array, if nothing matches.
    if (r->global) {
      size_t begin = 0;
      while (RegExpSearch(in, *r, s, begin, m)) {
        out.push_back(Value::String(m.Group(s, 0)));
        begin = m.End(0);
        if (m.Start(0) == m.End(0)) {  // an empty match moves on by one
          if (begin == s.size()) break;
          ++begin;
        }
      }
      if (out.empty()) return Value::Null();
      return in.NewArray(std::move(out));
    }
    if (!RegExpSearch(in, *r, s, 0, m)) return Value::Null();
    for (size_t g = 0; g < m.Groups(); ++g) out.push_back(m.Matched(g) ? Value::String(m.Group(s, g)) : Value());
    return in.NewArray(std::move(out));
  });
  def(u"search", [](Interpreter& in, const Value& self, const Args& a) {
    if (!a[0].IsRegExp()) in.Throw("String.search needs a regular expression");
    RegExpMatch m;
    if (!RegExpSearch(in, *AsRegExp(a[0]), self.AsString(), 0, m)) return Value::Integer(-1);
    return Value::Integer(static_cast<int32_t>(m.Start(0)));
  });
  def(u"like", [](Interpreter& in, const Value& self, const Args& a) {
    return in.Binary(Op::Like, self, a[0]);
  });

  // Static members.
  in.DefineNative(s, u"printf", [](Runtime& rt, const Value&, const Args& a) {
    return Value::String(FormatPrintf(In(rt), a, 0));
  });
  in.DefineNative(s, u"fromCharCode", [](Runtime& rt, const Value&, const Args& a) {
    std::u16string r;
    // Only the low 16 bits of each number are kept, so a character beyond 0xFFFF has to be passed
    // as two surrogates.
    for (size_t i = 0; i < a.size(); ++i) r.push_back(static_cast<char16_t>(IntegerArg(In(rt), a, i, "String.fromCharCode")));
    return Value::String(r);
  });
  // The stringizer: String.$(any text {expression} more text) joins its parts.
  in.DefineNative(s, u"$", [](Runtime& rt, const Value&, const Args& a) {
    std::u16string r;
    for (auto& v : a) r += In(rt).ToString(v);
    return Value::String(r);
  });
  // Has to follow the definition of $ above, as it looks up the entry just made and keeps its
  // value for the interpreter.
  in.stringJoin = s->Members().Find(u"$")->value;
}

}  // namespace

// Formats args[first] with the arguments after it. Each conversion is rebuilt as a C format in
// piece: numbers go through snprintf, while text and characters are handled here to stay in
// UTF-16.
std::u16string FormatPrintf(Interpreter& in, const Args& args, size_t first) {
  if (!args[first].IsString()) in.Throw("printf needs a format string");
  const std::u16string& f = args[first].AsString();
  std::u16string out;
  // Index of the next argument to use; a '*' and each conversion take one, in order, and %% takes
  // none.
  size_t next = first + 1;
  for (size_t i = 0; i < f.size(); ++i) {
    if (f[i] != u'%') {
      out.push_back(f[i]);
      continue;
    }
    if (i + 1 < f.size() && f[i + 1] == u'%') {
      out.push_back(u'%');
      ++i;
      continue;
    }
    // %[flags][width][.precision]conversion
    std::string piece = "%";
    // j reads ahead through the conversion while i stays on the '%'.
    size_t j = i + 1;
    while (j < f.size() && std::u16string_view(u"-+ #0").find(f[j]) != std::u16string_view::npos)
      piece.push_back(static_cast<char>(f[j++]));
    // A '*' takes the width or precision from the next argument, as in C.
    auto number = [&](bool precision) {
      if (j < f.size() && f[j] == u'*') {
        ++j;
        const Value& n = args[next++];
        int32_t count = n.IsInteger() ? n.AsInteger() : n.IsFloat() ? Interpreter::FloatToInteger(n.AsFloat()) : 0;
        if (count < 0 && !precision) piece.push_back('-');  // a negative width aligns left
        // Widened to 64 bits, because the absolute value of the smallest int32_t does not fit in
        // 32. The cap of 1000 applies to counts taken from arguments.
        piece += std::to_string(std::min(std::abs(static_cast<int64_t>(count)), int64_t{1000}));
        return;
      }
      while (j < f.size() && f[j] >= u'0' && f[j] <= u'9') piece.push_back(static_cast<char>(f[j++]));
    };
    number(false);
    if (j < f.size() && f[j] == u'.') {
      piece.push_back('.');
      ++j;
      number(true);
    }
    while (j < f.size() && (f[j] == u'l' || f[j] == u'h')) ++j;  // C length modifiers mean nothing here
    if (j >= f.size()) in.Throw("printf format ends inside a conversion");
    char conv = static_cast<char>(f[j]);
    // Leaves i on the conversion letter, so that the loop's own ++i moves on to the text after it.
    i = j;
    const Value& v = args[next++];
    char buf[512];
    switch (conv) {
      case 'd':
      case 'i':
      case 'u':
      case 'x':
      case 'X':
      case 'o': {
        long long n;
        if (v.IsInteger()) n = v.AsInteger();
        else if (v.IsFloat()) n = Interpreter::FloatToInteger(v.AsFloat());
        else if (v.IsBoolean()) n = v.AsBoolean();
        else {
          int32_t parsed;
          // parsed is read only after a successful parse; other values print as 0.
          n = v.IsString() && Interpreter::ParseInteger(v.AsString(), parsed) ? parsed : 0;
        }
        // Cuts to 32 bits before printing as long long, so that -1 with %x gives ffffffff and not
        // sixteen digits.
        if (conv == 'u' || conv == 'x' || conv == 'X' || conv == 'o') n = static_cast<unsigned int>(n);
        // Has to match the type of n, which is passed as long long for all the integer
        // conversions.
        piece += "ll";
        piece.push_back(conv == 'i' ? 'd' : conv);
        std::snprintf(buf, sizeof buf, piece.c_str(), n);
        out += Utf8ToUtf16(buf);
        break;
      }
      case 'f':
      case 'F':
      case 'e':
      case 'E':
      case 'g':
      case 'G': {
        double d = 0.0;
        if (v.IsNumber()) d = v.AsNumber();
        else if (v.IsLength()) d = v.AsFloat();
        else if (v.IsString() && !Interpreter::ParseFloat(v.AsString(), d)) d = 0.0;
        piece.push_back(conv);
        // Writes at most 511 characters and the terminator; longer output is cut.
        std::snprintf(buf, sizeof buf, piece.c_str(), d);
        out += Utf8ToUtf16(buf);
        break;
      }
      case 'c': {
        if (v.IsInteger()) out.push_back(static_cast<char16_t>(v.AsInteger()));
        else if (v.IsString() && !v.AsString().empty()) out.push_back(v.AsString()[0]);
        break;
      }
      case 's':
      case 'v': {
        std::u16string s = in.ToString(v);
        // Width and precision apply to the text.
        std::string flagsWidth = piece.substr(1);
        size_t dot = flagsWidth.find('.');
        size_t precision = std::u16string::npos;
        if (dot != std::string::npos) {
          // A dot without digits counts as precision 0 and leaves no text.
          precision = static_cast<size_t>(std::atoi(flagsWidth.c_str() + dot + 1));
          flagsWidth.resize(dot);
        }
        bool left = flagsWidth.find('-') != std::string::npos;
        // Starting at the first digit that is not 0 skips a zero flag, so %08s has width 8 and is
        // still padded with spaces.
        size_t k = flagsWidth.find_first_of("123456789");
        size_t width = k == std::string::npos ? 0 : static_cast<size_t>(std::atoi(flagsWidth.c_str() + k));
        // Cut before padding, so that the width applies to the shortened text. Without a
        // precision, npos is never below the size and nothing is cut.
        if (precision < s.size()) s.resize(precision);
        if (s.size() < width) {
          std::u16string pad(width - s.size(), u' ');
          s = left ? s + pad : pad + s;
        }
        out += s;
        break;
      }
      default:
        in.Throw(std::string("Unknown printf conversion '%") + conv + "'");
    }
  }
  return out;
}

void InstallStringBuiltins(Interpreter& in) {
  in.stringClass = MakeClass(in, u"String", DefineStringMembers);
  ScopeObject* s = in.stringClass.get();
  s->nativeCtor = [](Runtime& rt, const Value&, const Args& a) {
    // Tests the argument count, not the value, so String() is empty while an undefined that is
    // passed in still goes through ToString.
    return Value::String(a.size() ? In(rt).ToString(a[0]) : std::u16string());
  };
}

}  // namespace scrt::script

// JSON: the text of data values and data values of a text.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "scrt/script/Builtins.h"

namespace scrt::script {

namespace {

// Writer and Reader recurse once per level, so this limit bounds their use of the native stack.
constexpr int kMaxDepth = 200;

// Appends the text of a value to out by recursion. Use one Writer per value: after a Throw, open_
// still lists the containers being written.
class Writer {
 public:
  Writer(Interpreter& in, std::u16string indent) : in_(in), indent_(std::move(indent)) {}

  // False for values that have no text (undefined, functions, ...).
  bool Write(const Value& v, int depth) {
    switch (v.type()) {
      case Type::Null: out += u"null"; return true;
      case Type::Boolean: out += v.AsBoolean() ? u"true" : u"false"; return true;
      case Type::Integer:
        out += Utf8ToUtf16(std::to_string(v.AsInteger()));
        return true;
      case Type::Float:
        // JSON has no text for infinities and NaN, so they become null.
        out += std::isfinite(v.AsFloat()) ? Interpreter::FormatFloat(v.AsFloat()) : u"null";
        return true;
      case Type::String: Quote(v.AsString()); return true;
      case Type::Symbol:
      case Type::Length:
      case Type::RegExp: Quote(in_.ToString(v)); return true;
      case Type::Array: {
        Enter(v.heap(), depth);
        auto items = AsArray(v)->items;  // a copy: nothing may change it under us
        out += u"[";
        for (size_t i = 0; i < items.size(); ++i) {
          if (i) out += u",";
          Break(depth + 1);
          // An array slot cannot be dropped without shifting the later ones, so an item without
          // text is written as null.
          if (!Write(items[i], depth + 1)) out += u"null";
        }
        if (!items.empty()) Break(depth);
        out += u"]";
        Leave();
        return true;
      }
      case Type::Object: {
        Enter(v.heap(), depth);
        auto entries = AsObject(v)->props.entries();
        out += u"{";
        bool first = true;
        for (auto& e : entries) {
          // Remembers the length before the comma, so that taking a member back also removes its
          // comma, line break and key.
          size_t mark = out.size();
          if (!first) out += u",";
          Break(depth + 1);
          Quote(e.key);
          out += indent_.empty() ? u":" : u": ";
          if (!Write(e.value, depth + 1)) {
            out.resize(mark);  // a member without text is left out
            continue;
          }
          // Set only once a member has really been written. If {a: undefined, b: 1} set it
          // earlier, the text would start with a comma.
          first = false;
        }
        // An object whose members were all left out closes on the same line, as {}.
        if (!first) Break(depth);
        out += u"}";
        Leave();
        return true;
      }
      default: return false;
    }
  }

  std::u16string out;

 private:
  // open_ holds the containers on the path from the root to here, not all those seen. A value that
  // appears twice side by side is therefore written twice, while one inside itself throws. Each
  // Enter that returns needs its Leave.
  void Enter(HeapObject* c, int depth) {
    if (depth >= kMaxDepth) in_.Throw("JSON.stringify: the value is nested too deeply");
    for (HeapObject* open : open_)
      if (open == c) in_.Throw("JSON.stringify: the value contains itself");
    open_.push_back(c);
  }
  void Leave() { open_.pop_back(); }
  // Does nothing without an indent, which gives compact text. With two blanks, depth 2 starts a
  // new line with four.
  void Break(int depth) {
    if (indent_.empty()) return;
    out += u"\n";
    for (int i = 0; i < depth; ++i) out += indent_;
  }
  void Quote(const std::u16string& s) {
    out += u"\"";
    for (char16_t c : s) {
      switch (c) {
        case u'"': out += u"\\\""; break;
        case u'\\': out += u"\\\\"; break;
        case u'\n': out += u"\\n"; break;
        case u'\r': out += u"\\r"; break;
        case u'\t': out += u"\\t"; break;
        case u'\b': out += u"\\b"; break;
        case u'\f': out += u"\\f"; break;
        default:
          if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += Utf8ToUtf16(buf);
          } else {
            out += c;
          }
      }
    }
    out += u"\"";
  }

  Interpreter& in_;
  std::u16string indent_;
  std::vector<HeapObject*> open_;
};

// A recursive descent parser with one position, pos_, that only moves forward except to point an
// error at the right character. The text is held by reference and must outlive the Reader.
class Reader {
 public:
  Reader(Interpreter& in, const std::u16string& text) : in_(in), s_(text) {}

  Value Document() {
    Value v = Read(0);
    Space();
    // One value must fill the whole text, so anything but white space after it is an error.
    if (pos_ < s_.size()) Unexpected();
    return v;
  }

 private:
  [[noreturn]] void Unexpected() {
    if (pos_ >= s_.size()) in_.Throw("JSON.parse: unexpected end of text");
    in_.Throw("JSON.parse: unexpected '" + Utf16ToUtf8(s_.substr(pos_, 1)) + "' at position " + std::to_string(pos_));
  }
  void Space() {
    while (pos_ < s_.size() && (s_[pos_] == u' ' || s_[pos_] == u'\t' || s_[pos_] == u'\n' || s_[pos_] == u'\r')) ++pos_;
  }
  // Skips white space even when it then returns false, so callers can test for one character after
  // another.
  bool Accept(char16_t c) {
    Space();
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  void Expect(char16_t c) {
    if (!Accept(c)) Unexpected();
  }
  bool Word(const char16_t* w) {
    size_t n = std::char_traits<char16_t>::length(w);
    // compare cuts the range at the end of the text, so a short rest such as "tr" just fails to
    // match. No word boundary is checked: "truex" matches here and fails at the x afterwards.
    if (s_.compare(pos_, n, w) != 0) return false;
    pos_ += n;
    return true;
  }

  Value Read(int depth) {
    // Applies to plain values as well: 200 nested arrays pass if the innermost is empty, but an
    // item in it would be read at depth 200 and throws.
    if (depth >= kMaxDepth) in_.Throw("JSON.parse: the text is nested too deeply");
    Space();
    if (pos_ >= s_.size()) Unexpected();
    char16_t c = s_[pos_];
    if (c == u'{') {
      ++pos_;
      Value o = in_.NewObject();
      if (Accept(u'}')) return o;
      do {
        // After a comma a key must follow, so {"a":1,} stops at the brace.
        Space();
        if (pos_ >= s_.size() || s_[pos_] != u'"') Unexpected();
        std::u16string key = String();
        Expect(u':');
        AsObject(o)->props.Set(key, Read(depth + 1));
      } while (Accept(u','));
      Expect(u'}');
      return o;
    }
    if (c == u'[') {
      ++pos_;
      Value a = in_.NewArray();
      if (Accept(u']')) return a;
      do AsArray(a)->items.push_back(Read(depth + 1));
      while (Accept(u','));
      Expect(u']');
      // Charged once it is whole: its items are bounded by the text, which is charged already.
      AsArray(a)->Account();
      return a;
    }
    if (c == u'"') return Value::String(String());
    if (Word(u"true")) return Value::Boolean(true);
    if (Word(u"false")) return Value::Boolean(false);
    if (Word(u"null")) return Value::Null();
    if (c == u'-' || (c >= u'0' && c <= u'9')) return Number();
    Unexpected();
  }

  std::u16string String() {
    // Callers have already checked that pos_ is at a quote.
    ++pos_;  // the opening quote
    std::u16string out;
    for (;;) {
      if (pos_ >= s_.size()) Unexpected();
      char16_t c = s_[pos_++];
      if (c == u'"') return out;
      if (c < 0x20) {
        // Steps back so that the message names the raw control character and not the one after it.
        --pos_;
        Unexpected();
      }
      if (c != u'\\') {
        out += c;
        continue;
      }
      if (pos_ >= s_.size()) Unexpected();
      char16_t e = s_[pos_++];
      switch (e) {
        case u'"': out += u'"'; break;
        case u'\\': out += u'\\'; break;
        case u'/': out += u'/'; break;
        case u'b': out += u'\b'; break;
        case u'f': out += u'\f'; break;
        case u'n': out += u'\n'; break;
        case u'r': out += u'\r'; break;
        case u't': out += u'\t'; break;
        case u'u': {
          unsigned code = 0;
          for (int i = 0; i < 4; ++i, ++pos_) {
            if (pos_ >= s_.size()) Unexpected();
            char16_t h = s_[pos_];
            int d = h >= u'0' && h <= u'9' ? h - u'0' : h >= u'a' && h <= u'f' ? h - u'a' + 10 : h >= u'A' && h <= u'F' ? h - u'A' + 10 : -1;
            if (d < 0) Unexpected();
            code = code * 16 + static_cast<unsigned>(d);
          }
          // Each escape gives one UTF-16 unit, so a surrogate pair written as two escapes joins up
          // in out by itself.
          out += static_cast<char16_t>(code);
          break;
        }
        default:
          pos_ -= 1;
          Unexpected();
      }
    }
  }

  // Integers that fit in 32 bits stay integers; anything else is a float.
  Value Number() {
    size_t start = pos_;
    bool integral = true;
    auto digits = [&] {
      size_t from = pos_;
      while (pos_ < s_.size() && s_[pos_] >= u'0' && s_[pos_] <= u'9') ++pos_;
      // At least one digit is required wherever digits is called, so "-", "1." and "1e" are
      // errors.
      if (pos_ == from) Unexpected();
    };
    if (s_[pos_] == u'-') ++pos_;
    digits();
    if (pos_ < s_.size() && s_[pos_] == u'.') {
      integral = false;
      ++pos_;
      digits();
    }
    if (pos_ < s_.size() && (s_[pos_] == u'e' || s_[pos_] == u'E')) {
      integral = false;
      ++pos_;
      if (pos_ < s_.size() && (s_[pos_] == u'+' || s_[pos_] == u'-')) ++pos_;
      digits();
    }
    std::string text = Utf16ToUtf8(s_.substr(start, pos_ - start));
    double d = std::strtod(text.c_str(), nullptr);
    // 2147483647 becomes an integer and 2147483648 a float. 1.0 and 1e2 are floats too, because a
    // fraction or exponent clears integral.
    if (integral && d >= -2147483648.0 && d <= 2147483647.0) return Value::Integer(static_cast<int32_t>(d));
    return Value::Float(d);
  }

  Interpreter& in_;
  const std::u16string& s_;
  size_t pos_ = 0;
};

// JSON's functions, made when a script first reaches them.
void DefineJsonMembers(Interpreter& in, ScopeObject* json) {
  // JSON.stringify(value, replacer, space): the replacer is not supported and
  // must be left undefined or null; space is a number of blanks or a text.
  in.DefineNative(json, u"stringify", [](Runtime& rt, const Value&, const Args& a) {
    Interpreter& in = In(rt);
    if (!a[1].IsUndefinedOrNull()) in.Throw("JSON.stringify does not take a replacer");
    std::u16string indent;
    // Clamped to 0 to 10 before the cast, since a negative number would turn into a huge size.
    if (a[2].IsInteger()) indent.assign(static_cast<size_t>(std::min(std::max(a[2].AsInteger(), 0), 10)), u' ');
    else if (a[2].IsString()) indent = a[2].AsString().substr(0, 10);
    Writer w(in, indent);
    // A top-level value without text gives an empty Value, not the string "null".
    return w.Write(a[0], 0) ? Value::String(std::move(w.out)) : Value();
  });
  in.DefineNative(json, u"parse", [](Runtime& rt, const Value&, const Args& a) {
    Interpreter& in = In(rt);
    // The reference from StringArg stays good here, because the arguments outlive this temporary
    // Reader.
    return Reader(in, StringArg(in, a, 0, "JSON.parse")).Document();
  });
}

}  // namespace

void InstallJsonBuiltins(Interpreter& in) {
  MakeNamespace(in, u"JSON", DefineJsonMembers);
}

}  // namespace scrt::script

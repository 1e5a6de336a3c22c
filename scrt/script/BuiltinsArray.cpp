/*
 * Implements the script Array class: its constructor, its methods, and the index and sorting
 * helpers under them. Each method but isArray is registered through def, whose wrapper checks that
 * self is an array, hands the method a direct reference to the items, and calls Account on the
 * array afterwards. Methods that call back into script walk a copy of the items, because the
 * callback may change the array and so invalidate iterators and references into it. An empty Value
 * stands for no result, such as popping an empty array.
 */
#include <algorithm>

#include "scrt/script/Builtins.h"

namespace scrt::script {

namespace {

// Turns a script index into an offset from 0 to size; negative ones count from the end. For size
// 5, -2 gives 3, -9 gives 0 and 9 gives 5. Undefined gives def, and a value that is no number
// counts as 0.
size_t Position(const Value& v, size_t size, size_t def) {
  if (v.IsUndefined()) return def;
  // The 64-bit type leaves room to add the size to a 32-bit index without overflow.
  int64_t i = v.IsInteger() ? v.AsInteger() : v.IsFloat() ? Interpreter::FloatToInteger(v.AsFloat()) : 0;
  if (i < 0) i += static_cast<int64_t>(size);
  if (i < 0) return 0;
  return std::min(static_cast<size_t>(i), size);
}

// Without a comparator: numbers by value, strings by code units, numbers
// before strings before everything else (compared as text).
int DefaultCompare(Interpreter& in, const Value& a, const Value& b) {
  // Ranks keep mixed arrays in groups, so the typed comparisons below see two values of the same
  // kind. Callers may rely only on the sign of the result, not on its size.
  auto rank = [](const Value& v) { return v.IsNumber() ? 0 : v.IsString() ? 1 : 2; };
  int ra = rank(a), rb = rank(b);
  if (ra != rb) return ra < rb ? -1 : 1;
  if (ra == 0) return a.AsNumber() < b.AsNumber() ? -1 : a.AsNumber() > b.AsNumber() ? 1 : 0;
  if (ra == 1) return a.AsString().compare(b.AsString());
  return in.ToString(a).compare(in.ToString(b));
}

// A merge sort of our own: stable, and safe with comparators that are not
// consistent (the standard sorts assume a strict weak order).
void MergeSort(std::vector<Value>& v, const std::function<bool(const Value&, const Value&)>& less) {
  std::vector<Value> tmp(v.size());
  // Merges runs of doubling width from v into tmp, then swaps the two. [3, 1, 2] becomes [1, 3],
  // [2] after width 1 and [1, 2, 3] after width 2. The indexes are bounded by the run ends alone,
  // so no answer from less can lead outside the vector.
  for (size_t width = 1; width < v.size(); width *= 2) {
    for (size_t lo = 0; lo < v.size(); lo += 2 * width) {
      // Both ends are clamped, as the last run may be short or have no partner; mid then equals hi
      // and the run is just copied.
      size_t mid = std::min(lo + width, v.size()), hi = std::min(lo + 2 * width, v.size());
      size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) tmp[k++] = less(v[j], v[i]) ? v[j++] : v[i++];
      while (i < mid) tmp[k++] = v[i++];
      while (j < hi) tmp[k++] = v[j++];
    }
    v.swap(tmp);
  }
}

// Array's methods, made when a script first reaches them.
void DefineArrayMembers(Interpreter& in, ScopeObject* c) {
  // fn is a plain function pointer, so the lambdas given to def cannot capture and must get all
  // they need as parameters. The wrapper copies fn and name, since it outlives this function.
  auto def = [&](const char16_t* name, Value (*fn)(Interpreter&, const Value&, std::vector<Value>&, const Args&)) {
    in.DefineNative(c, name, [fn, name](Runtime& rt, const Value& self, const Args& a) {
      Interpreter& in = In(rt);
      if (!self.IsArray()) in.Throw("Array." + Utf16ToUtf8(name) + " needs an array, not " + in.Describe(self));
      Value result = fn(in, self, AsArray(self)->items, a);
      // Runs after fn, once the item count has its new value. If fn throws, this step is skipped.
      AsArray(self)->Account();
      return result;
    });
  };
  def(u"push", [](Interpreter&, const Value&, std::vector<Value>& v, const Args& a) {
    for (auto& x : a) v.push_back(x);
    return Value::Integer(static_cast<int32_t>(v.size()));
  });
  def(u"pop", [](Interpreter&, const Value&, std::vector<Value>& v, const Args&) {
    if (v.empty()) return Value();
    Value r = std::move(v.back());
    v.pop_back();
    return r;
  });
  def(u"shift", [](Interpreter&, const Value&, std::vector<Value>& v, const Args&) {
    if (v.empty()) return Value();
    Value r = std::move(v.front());
    v.erase(v.begin());
    return r;
  });
  def(u"unshift", [](Interpreter&, const Value&, std::vector<Value>& v, const Args& a) {
    // The whole range goes in at once, so the arguments keep their order: [3].unshift(1, 2) gives
    // [1, 2, 3].
    v.insert(v.begin(), a.begin(), a.end());
    return Value::Integer(static_cast<int32_t>(v.size()));
  });
  def(u"concat", [](Interpreter& in, const Value&, std::vector<Value>& v, const Args& a) {
    std::vector<Value> r = v;
    for (auto& x : a) {
      // Array arguments are opened by one level only: [1].concat([2, [3]], 4) gives [1, 2, [3],
      // 4]. The result is built apart from v, so an array can be concatenated with itself.
      if (x.IsArray()) {
        auto& items = AsArray(x)->items;
        r.insert(r.end(), items.begin(), items.end());
      } else {
        r.push_back(x);
      }
    }
    return in.NewArray(std::move(r));
  });
  def(u"slice", [](Interpreter& in, const Value&, std::vector<Value>& v, const Args& a) {
    // The end is exclusive and defaults to the size: [1, 2, 3, 4].slice(1, -1) takes offsets 1 to
    // 3 and gives [2, 3]. A start at or past the end gives an empty array.
    size_t b = Position(a[0], v.size(), 0), e = Position(a[1], v.size(), v.size());
    return in.NewArray(b < e ? std::vector<Value>(v.begin() + static_cast<std::ptrdiff_t>(b), v.begin() + static_cast<std::ptrdiff_t>(e))
                             : std::vector<Value>());
  });
  def(u"splice", [](Interpreter& in, const Value&, std::vector<Value>& v, const Args& a) {
    size_t b = Position(a[0], v.size(), 0);
    // With no count, everything from b on is removed; otherwise the count is cut to what is left.
    // [1, 2, 3, 4].splice(1, 2, 9) returns [2, 3] and leaves [1, 9, 4].
    size_t n = a.size() < 2 ? v.size() - b : std::min(Position(a[1], SIZE_MAX, 0), v.size() - b);
    // A count has no end to be measured from, so a negative integer means that nothing is removed.
    if (a.size() >= 2 && (a[1].IsInteger() && a[1].AsInteger() < 0)) n = 0;
    auto first = v.begin() + static_cast<std::ptrdiff_t>(b);
    std::vector<Value> removed(first, first + static_cast<std::ptrdiff_t>(n));
    v.erase(first, first + static_cast<std::ptrdiff_t>(n));
    // The insert position is worked out anew, because erase has made first invalid.
    if (a.size() > 2) v.insert(v.begin() + static_cast<std::ptrdiff_t>(b), a.begin() + 2, a.end());
    return in.NewArray(std::move(removed));
  });
  def(u"indexOf", [](Interpreter&, const Value&, std::vector<Value>& v, const Args& a) {
    for (size_t i = Position(a[1], v.size(), 0); i < v.size(); ++i)
      if (v[i].StrictEquals(a[0])) return Value::Integer(static_cast<int32_t>(i));
    return Value::Integer(-1);
  });
  def(u"lastIndexOf", [](Interpreter&, const Value&, std::vector<Value>& v, const Args& a) {
    // i is unsigned, so it is tested before it is lowered; an empty array ends the loop at once.
    for (size_t i = v.size(); i-- > 0;)
      if (v[i].StrictEquals(a[0])) return Value::Integer(static_cast<int32_t>(i));
    return Value::Integer(-1);
  });
  def(u"join", [](Interpreter& in, const Value&, std::vector<Value>& v, const Args& a) {
    std::u16string sep = a[0].IsUndefined() ? u"," : in.ToString(a[0]);
    // Walks a copy, so nothing that ToString sets off can change the list during the loop.
    std::vector<Value> items = v;
    std::u16string r;
    for (size_t i = 0; i < items.size(); ++i) {
      if (i) r += sep;
      // Undefined and null add no text but keep their separators: [1, null, 2] gives "1,,2".
      if (!items[i].IsUndefinedOrNull()) r += in.ToString(items[i]);
    }
    return Value::String(r);
  });
  def(u"reverse", [](Interpreter&, const Value& self, std::vector<Value>& v, const Args&) {
    std::reverse(v.begin(), v.end());
    return self;
  });
  // sort(cmp): cmp(a, b) < 0 puts a first; sorts in place and gives the array.
  def(u"sort", [](Interpreter& in, const Value& self, std::vector<Value>& v, const Args& a) {
    // The comparator is script code and may touch the array, so a copy is sorted. If it throws,
    // the array has not been reordered; if it finishes, the sorted copy replaces whatever the
    // array holds by then.
    std::vector<Value> items = v;
    Value cmp = a[0];
    if (!cmp.IsUndefined() && !cmp.IsFunction()) in.Throw("Array.sort needs a comparison function");
    MergeSort(items, [&](const Value& x, const Value& y) {
      if (cmp.IsUndefined()) return DefaultCompare(in, x, y) < 0;
      Value args[] = {x, y};
      Value r = in.Call(cmp, Value(), args, 2);
      if (!r.IsNumber()) in.Throw("The comparison function of Array.sort must give a number");
      return r.AsNumber() < 0;
    });
    AsArray(self)->items = std::move(items);
    return self;
  });
  def(u"remove", [](Interpreter&, const Value&, std::vector<Value>& v, const Args& a) {
    // An index that is negative, too large or not an integer removes nothing and gives an empty
    // Value. It is not counted from the end as in slice.
    if (!a[0].IsInteger() || a[0].AsInteger() < 0 || static_cast<size_t>(a[0].AsInteger()) >= v.size()) return Value();
    Value r = v[static_cast<size_t>(a[0].AsInteger())];
    v.erase(v.begin() + a[0].AsInteger());
    return r;
  });
  def(u"removeByValue", [](Interpreter&, const Value&, std::vector<Value>& v, const Args& a) {
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i].StrictEquals(a[0])) {
        // Taken before the erase, which moves later items into this slot. Only the first match is
        // removed.
        Value r = v[i];
        v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
        return r;
      }
    return Value();
  });
  def(u"clone", [](Interpreter& in, const Value&, std::vector<Value>& v, const Args&) { return in.NewArray(v); });
  def(u"map", [](Interpreter& in, const Value& self, std::vector<Value>& v, const Args& a) {
    // The number of calls is fixed by this copy: items that the callback adds to the array are not
    // visited, and removed ones still are. The callback gets the item, its index and the array
    // itself.
    std::vector<Value> items = v, out;
    for (size_t i = 0; i < items.size(); ++i) {
      Value args[] = {items[i], Value::Integer(static_cast<int32_t>(i)), self};
      out.push_back(in.Call(a[0], Value(), args, 3));
    }
    return in.NewArray(std::move(out));
  });
  def(u"filter", [](Interpreter& in, const Value& self, std::vector<Value>& v, const Args& a) {
    std::vector<Value> items = v, out;
    for (size_t i = 0; i < items.size(); ++i) {
      Value args[] = {items[i], Value::Integer(static_cast<int32_t>(i)), self};
      if (in.Truthy(in.Call(a[0], Value(), args, 3))) out.push_back(items[i]);
    }
    return in.NewArray(std::move(out));
  });
  def(u"forEach", [](Interpreter& in, const Value& self, std::vector<Value>& v, const Args& a) {
    std::vector<Value> items = v;
    for (size_t i = 0; i < items.size(); ++i) {
      Value args[] = {items[i], Value::Integer(static_cast<int32_t>(i)), self};
      in.Call(a[0], Value(), args, 3);
    }
    return Value();
  });
  def(u"toString", [](Interpreter& in, const Value& self, std::vector<Value>&, const Args&) {
    return Value::String(in.ToString(self));
  });
  // Bypasses def, since it tests its argument and must answer false rather than throw for other
  // values.
  in.DefineNative(c, u"isArray", [](Runtime&, const Value&, const Args& a) { return Value::Boolean(a[0].IsArray()); });
}

}  // namespace

void InstallArrayBuiltins(Interpreter& in) {
  in.arrayClass = MakeClass(in, u"Array", DefineArrayMembers);
  ScopeObject* c = in.arrayClass.get();
  // new Array() is empty; new Array(n) has n undefined elements.
  c->nativeCtor = [](Runtime& rt, const Value&, const Args& a) {
    Interpreter& in = In(rt);
    std::vector<Value> items;
    // Only a single integer is a length: new Array(3) has three elements, while new Array(1, 2)
    // holds 1 and 2. The range is checked before anything is allocated.
    if (a.size() == 1 && a[0].IsInteger()) {
      if (a[0].AsInteger() < 0 || a[0].AsInteger() > 100000000) in.Throw("Invalid array length");
    } else {
      items.assign(a.begin(), a.end());
    }
    Value array = in.NewArray(std::move(items));
    // Repeats the test from above, because items was left empty in that case and the length is
    // applied to the finished array.
    if (a.size() == 1 && a[0].IsInteger()) AsArray(array)->Resize(static_cast<size_t>(a[0].AsInteger()));
    return array;
  };
}

}  // namespace scrt::script

// The host interface of the script runtime: what the document layer uses to run
// page scripts, expose native objects to them and call into them.
//
// A Runtime is single-threaded: create it, define values and call it on one thread.
// No script failure escapes as a C++ exception: every entry point that runs
// script code returns a Result whose error names the message, file and line.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "scrt/script/Value.h"

namespace scrt::script {

class Interpreter;
class Runtime;

// A script error as the host receives it.
struct Error {
  std::string message;  // UTF-8
  std::string file;     // URL or name given to Evaluate, or of the included file
  int line = 0;         // 1-based; 0 when no script line applies
  // "file(line): message"
  std::string Text() const;
};

struct Result {
  bool ok = true;
  Value value;  // the result when ok
  Error error;  // the failure when not ok
  explicit operator bool() const { return ok; }
};

// Native functions throw this to raise a script error (the runtime adds the
// file and line of the calling script). Any other std::exception is turned
// into a script error with its what() text.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Arguments of a native call; reading beyond the end gives undefined. A list
// among a call's arguments arrives as its values, one argument each:
// f((a, b), c) receives a, b and c.
class Args {
 public:
  Args(const Value* data, size_t size) : data_(data), size_(size) {}
  size_t size() const { return size_; }
  const Value& operator[](size_t i) const;
  const Value* begin() const { return data_; }
  const Value* end() const { return data_ + size_; }

 private:
  const Value* data_;
  size_t size_;
};

// self is the value the function was called on (undefined for a plain call).
// Returning Runtime::NewList gives the caller several values
// (`var (x, y) = el.box(...)`).
using NativeFunction = std::function<Value(Runtime& rt, const Value& self, const Args& args)>;

// The host half of a native object (an element, the view, the window...).
// Values that the host keeps (in these objects or elsewhere) keep what they
// refer to alive; the cycle collector does not see through them.
// Property reads first look at the script class attached to the object (its
// methods and accessors), then ask GetProperty, then the plain fields that
// scripts stored on the object; writes go to a script accessor, then to
// SetProperty, else become such a plain field.
class NativeObject {
 public:
  virtual ~NativeObject() = default;
  // Gives the value of a property the object serves; false when it has none.
  virtual bool GetProperty(Runtime& rt, std::u16string_view name, Value& out);
  // Stores a property the object serves; false lets the runtime keep a plain field.
  // `view.windowMinSize = (w, h)` gives a list (value.IsList(), its values by
  // rt.ListItems(value)); a plain field keeps only its last value.
  virtual bool SetProperty(Runtime& rt, std::u16string_view name, const Value& value);
};

// Gives the text (UTF-8, a byte-order mark is skipped) of a script to include,
// by its resolved URL; false when there is no such script.
using IncludeLoader = std::function<bool(const std::string& url, std::string& text)>;

class Runtime {
 public:
  struct Config {
    IncludeLoader loader;  // without one, include fails
    // Nested script calls allowed before the call fails ("Call depth limit exceeded").
    int maxCallDepth = 200;
    // Loop iterations and calls allowed in one entry from the host before the
    // script fails ("Script runs too long"), so runaway loops end (about a
    // second natively); a page command takes a few thousand.
    uint64_t maxSteps = 20'000'000;
    // Bytes the scripts may hold in strings and arrays before the script
    // fails ("Script uses too much memory"); pages hold a few hundred KiB.
    size_t maxHeapBytes = size_t{64} << 20;
    // Pixels per inch for converting absolute lengths (1in.toFloat(#px)).
    double pixelsPerInch = 96.0;
    // Output of stdout.print/println/printf; discarded when empty.
    std::function<void(std::u16string_view)> print;
  };

  Runtime();
  explicit Runtime(Config config);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Namespaces. Every script runs in a top-level namespace: the global one, or
  // one made by NewNamespace (one per document, for instance). All top-level
  // namespaces see the built-ins; each has its own members.
  Value GlobalNamespace() const;
  Value NewNamespace(std::u16string_view name);
  // The namespace of the built-ins, seen by every top-level namespace: what the
  // host defines there (Element, Sciter, ...) every document sees.
  Value BuiltinNamespace() const;
  void SetPixelsPerInch(double ppi);

  // Parses and runs a script; url names it in errors and is the base of its includes.
  Result Evaluate(std::string_view text, std::string_view url);
  Result Evaluate(std::string_view text, std::string_view url, const Value& ns);

  // Defines or reads a member by a dotted name ("Syscall.LoadPage"); Define
  // creates the namespaces on the way. Lookup gives undefined when missing.
  void Define(std::string_view dottedName, Value value);
  void Define(const Value& ns, std::string_view dottedName, Value value);
  void DefineFunction(std::string_view dottedName, NativeFunction fn);
  Value Lookup(std::string_view dottedName) const;
  Value Lookup(const Value& ns, std::string_view dottedName) const;

  // Calls a function by its dotted name with string arguments. A function that
  // returns several values (`return (a, b)`) gives a list.
  Result Call(std::string_view dottedName, const std::vector<std::u16string>& args);
  Result Call(const Value& ns, std::string_view dottedName, const std::vector<std::u16string>& args);
  // Calls a function value (an event handler, a timer callback) with self as this.
  Result CallFunction(const Value& fn, const Value& self, const std::vector<Value>& args);
  // Calls obj.name(args...).
  Result CallMethod(const Value& obj, std::u16string_view name, const std::vector<Value>& args);

  // Making and reading values.
  Value NewObject();
  Value NewArray(std::vector<Value> items = {});
  // Several values at once: what a native function returns for
  // `var (x, y) = f()`. A list is never stored: where one value is expected
  // (a variable, a field, an array element) it stands for its last value.
  Value NewList(std::vector<Value> items);
  // The values of a list; any other value as a list of one.
  std::vector<Value> ListItems(const Value& v) const;
  Value NewFunction(std::u16string_view name, NativeFunction fn);
  // A host class (such as Element) that script classes can extend and that
  // instanceof recognises on native objects made with it. With a constructor,
  // `new Name(args)` gives what it returns (a new native object, say); `new`
  // of a script class derived from it binds that class to the object too.
  Value NewClass(std::u16string_view name, const Value& base = Value(), NativeFunction constructor = nullptr);
  void DefineMethod(const Value& cls, std::u16string_view name, NativeFunction fn);
  Value NewNative(std::shared_ptr<NativeObject> object, const Value& nativeClass = Value());
  std::shared_ptr<NativeObject> NativeOf(const Value& v) const;

  // Property access with script semantics (accessors, native objects); the
  // Result carries a script error instead of throwing.
  Result GetProperty(const Value& obj, std::u16string_view name);
  Result SetProperty(const Value& obj, std::u16string_view name, const Value& value);
  // The member names of an object (or namespace, class, native object's plain
  // fields) in insertion order; empty for other values.
  std::vector<std::u16string> Keys(const Value& obj) const;
  size_t ArrayLength(const Value& array) const;
  Value ArrayItem(const Value& array, size_t index) const;
  // Grows the array as a script's push does, charged to the running script.
  void ArrayPush(const Value& array, Value item);
  // The script's conversion of a value to text.
  std::u16string ToString(const Value& v);

  // Element classes: binds a script class to a native object, so that its
  // methods run with the object as this, and runs its attached() (after the
  // class's instance fields are set). DetachClass runs detached() and unbinds.
  Result AttachClass(const Value& native, const Value& cls);
  Result DetachClass(const Value& native);
  Value ClassOf(const Value& native) const;

  // Reclaims unreachable cycles now (it also runs by itself as the heap grows).
  void CollectGarbage();
  struct Stats {
    size_t trackedObjects = 0;  // live containers (objects, arrays, functions, ...)
    size_t collections = 0;
    size_t collected = 0;       // containers freed by the cycle collector so far
  };
  Stats GetStats() const;

  // Resolves an include path against the URL of the including script:
  // "a/b/c.js" + "../d.js" is "a/d.js"; an absolute URL or a path beginning
  // with "/" after the scheme's authority replaces the base.
  static std::string ResolveUrl(std::string_view base, std::string_view relative);

  // The runtime's own built-ins reach the interpreter through this.
  Interpreter& interpreter() { return *impl_; }

 private:
  std::unique_ptr<Interpreter> impl_;
};

}  // namespace scrt::script

// The interpreter behind a Runtime: the heap, the built-ins, the call frames
// and the operations on values that the tree's nodes use.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "scrt/script/Ast.h"
#include "scrt/script/Host.h"
#include "scrt/script/Objects.h"

namespace scrt::script {

// A script exception on its way up: catchable by try/catch.
struct ScriptThrow {
  Value value;
  std::string file;
  int line;
};

// A failure that script code must not catch (limits), so it ends the host's call.
struct FatalError {
  std::string message;
  std::string file;
  int line;
};

class Interpreter {
 public:
  Interpreter(Runtime& rt, Runtime::Config config);
  ~Interpreter();

  struct Frame {
    EnvObject* env = nullptr;
    Value self;
    ScopeObject* scope = nullptr;  // namespace or class for names the code does not declare
    const std::shared_ptr<Program>* program = nullptr;
    Value retval;
    Frame* prev = nullptr;
  };

  Runtime& rt;
  Runtime::Config config;
  HeapMeter* meter;  // held by the interpreter and by every value it charged
  Heap heap;
  Frame* frame = nullptr;
  int line = 0;

  Ref<ScopeObject> builtins;
  Ref<ScopeObject> global;
  Ref<ScopeObject> objectClass, arrayClass, stringClass, integerClass, floatClass, booleanClass,
      symbolClass, functionClass, regexpClass, errorClass, lengthClass;
  Value stringJoin;  // String.$ as installed

  // ---- host entries
  template <class F>
  Result Guard(F&& body);
  Error ErrorOf(const ScriptThrow& t);

  // ---- errors
  [[noreturn]] void Throw(const std::string& message);
  [[noreturn]] void Fatal(const std::string& message);
  std::string CurrentFile() const;
  Value MakeError(const std::u16string& message);
  // Counts a loop iteration or call against the budget; also the point where
  // the cycle collector runs, since every live value is counted there.
  void Step() {
    if (++steps_ > config.maxSteps) Fatal("Script runs too long");
    if (heap.ShouldCollect()) heap.Collect();
  }
  // Work of built-ins that loop on their own (a regular expression's search)
  // counts against the same budget.
  uint64_t StepsLeft() const { return steps_ < config.maxSteps ? config.maxSteps - steps_ : 0; }
  void ChargeSteps(uint64_t n) {
    steps_ += n;
    if (steps_ > config.maxSteps) Fatal("Script runs too long");
  }

  // Runs host or built-in code: a std::exception it throws becomes a script
  // error at the current line, which script code can catch.
  template <class F>
  auto Native(F&& body) -> decltype(body()) {
    try {
      return body();
    } catch (const ScriptThrow&) {
      throw;
    } catch (const FatalError&) {
      throw;
    } catch (const std::exception& e) {
      Throw(e.what());
    }
  }

  // ---- making values
  Value NewObject(ScopeObject* cls = nullptr);
  Value NewArray(std::vector<Value> items = {});
  Value NewList(std::vector<Value> items);
  Value NewNativeFunction(std::u16string name, NativeFunction fn);
  Ref<ScopeObject> NewScope(std::u16string name, bool isClass, ScopeObject* parent);
  Value NewRegExp(const std::u16string& pattern, const std::u16string& flags);
  void DefineNative(ScopeObject* scope, std::u16string_view name, NativeFunction fn);

  // ---- running
  void RunProgram(const std::shared_ptr<Program>& program, ScopeObject* scope);
  // Call gives one value; CallMulti passes on a list that the function returns.
  Value Call(const Value& fn, const Value& self, const Value* args, size_t n) {
    return Single(CallMulti(fn, self, args, n));
  }
  Value CallMulti(const Value& fn, const Value& self, const Value* args, size_t n);
  Value Construct(const Value& cls, const Value* args, size_t n);
  void InitFields(ScopeObject* cls, const Value& instance);
  // Attaches the class's event handlers to an element (through its on method).
  void BindEvents(ScopeObject* cls, const Value& element);
  // A closure of code declared in scope, over the running frame's variables.
  Value MakeFunction(const FuncCode* code, ScopeObject* scope);
  // Defines the functions of a namespace body (or a file's top level), then runs it.
  void ExecBody(const std::vector<StmtPtr>& body);

  // ---- names
  Value& LocalSlot(int depth, int slot) {
    EnvObject* e = frame->env;
    for (int d = depth; d > 0; --d) e = e->parent.get();
    return e->slots[static_cast<size_t>(slot)];
  }
  PropMap::Entry* FindName(std::u16string_view name);
  PropMap::Entry* FindName(std::u16string_view name, NameCache& cache) {
    if (cache.from == frame->scope && cache.at == heap.scopeShapes) return cache.entry;
    return FindNameAgain(name, cache);
  }
  Value LookupName(std::u16string_view name, NameCache& cache) {
    if (auto* e = FindName(name, cache)) return e->value;
    NotDeclared(name);
  }
  Value LookupName(const ScopedExpr& e) { return LookupName(e.name, e.cache); }
  void AssignName(const ScopedExpr& e, const Value& v);
  void Declare(const DeclTarget& t, Value v);
  void Store(const Expr* target, const Value& v);

  // ---- members
  // cache, when given, keeps where a member of a namespace or of a value's
  // built-in class was found (a member expression's own).
  Value GetMember(const Value& obj, std::u16string_view name, NameCache* cache = nullptr);
  void SetMember(const Value& obj, std::u16string_view name, const Value& v);
  Value GetIndex(const Value& obj, const Value& key);
  void SetIndex(const Value& obj, const Value& key, const Value& v);
  bool DeleteMember(const Value& obj, std::u16string_view name);
  bool HasMember(const Value& obj, const Value& key);
  std::u16string KeyOf(const Value& key);
  // The built-in class whose members a value of this kind has.
  ScopeObject* BuiltinClassOf(const Value& v) const;

  // ---- operators and conversions
  bool Truthy(const Value& v) const {
    switch (v.type()) {
      case Type::Undefined:
      case Type::Null: return false;
      case Type::Boolean: return v.AsBoolean();
      case Type::Integer: return v.AsInteger() != 0;
      case Type::Float: return v.AsFloat() != 0 && !std::isnan(v.AsFloat());
      case Type::String: return !v.AsString().empty();
      default: return true;
    }
  }
  std::u16string ToString(const Value& v);
  Value Binary(Op op, const Value& a, const Value& b);
  Value Unary(Op op, const Value& a);
  bool LooseEquals(const Value& a, const Value& b) const;
  bool InstanceOf(const Value& v, const Value& cls);
  Value TypeOf(const Value& v) const;
  std::string Describe(const Value& v) const;  // a value's kind in error texts

  // Conversions of the kind the built-ins need.
  static bool ParseInteger(std::u16string_view s, int32_t& out);
  static bool ParseFloat(std::u16string_view s, double& out);
  static std::u16string FormatFloat(double f);
  static int32_t FloatToInteger(double f);

  int callDepth = 0;
  int includeDepth = 0;

 private:
  PropMap::Entry* FindNameAgain(std::u16string_view name, NameCache& cache);
  PropMap::Entry* FindMember(ScopeObject* s, std::u16string_view name, NameCache* cache);
  [[noreturn]] void NotDeclared(std::u16string_view name);
  bool ClassGet(ScopeObject* cls, std::u16string_view name, const Value& self, Value& out);
  bool ClassSet(ScopeObject* cls, std::u16string_view name, const Value& self, const Value& v);
  Value CallScript(FunctionObject* fn, const Value& self, const Value* args, size_t n);

  uint64_t steps_ = 0;
  int entries_ = 0;
  std::vector<ArrayObject*> converting_;  // arrays whose text is being made
};

void InstallBuiltins(Interpreter& in);

template <class F>
Result Interpreter::Guard(F&& body) {
  Result r;
  if (entries_ == 0) steps_ = 0;
  ++entries_;
  MeterScope metering(meter);
  Frame* savedFrame = frame;
  int savedDepth = callDepth;
  int savedLine = line;
  try {
    r.value = body();
  } catch (ScriptThrow& t) {
    r.ok = false;
    r.error = ErrorOf(t);
  } catch (FatalError& e) {
    r.ok = false;
    r.error = Error{e.message, e.file, e.line};
  } catch (const std::exception& e) {
    r.ok = false;
    r.error = Error{e.what(), CurrentFile(), line};
  } catch (...) {
    r.ok = false;
    r.error = Error{"Unknown error", CurrentFile(), line};
  }
  frame = savedFrame;
  callDepth = savedDepth;
  line = savedLine;
  --entries_;
  return r;
}

}  // namespace scrt::script

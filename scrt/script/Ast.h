// The tree that the parser builds once per script and the interpreter runs.
// Local variables are resolved while parsing to (depth, slot) pairs of the
// activation chain; other names are looked up at run time in the namespace
// (or class) chain of the running function.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "scrt/script/PropMap.h"
#include "scrt/script/Value.h"

namespace scrt::script {

class Interpreter;
struct FuncCode;
struct Program;

enum class Flow : uint8_t { Normal, Break, Continue, Return };

// A name in the tree. The program keeps one copy of each distinct name
// (Program::Intern) and the many nodes that mention it point to that copy.
class Name {
 public:
  Name() = default;
  const std::u16string& str() const { return s_ ? *s_ : Empty(); }
  operator std::u16string_view() const { return str(); }  // NOLINT: reads as the text
  bool operator==(std::u16string_view o) const { return str() == o; }
  // Two names of one program are equal exactly when they are the same copy.
  bool Same(Name o) const { return s_ == o.s_; }

 private:
  friend struct Program;
  explicit Name(const std::u16string* s) : s_(s) {}
  static const std::u16string& Empty() {
    static const std::u16string empty;
    return empty;
  }
  const std::u16string* s_ = nullptr;
};

struct Node {
  int line = 0;
  virtual ~Node() = default;
};

// How an expression can be assigned to.
enum class LKind : uint8_t { None, Local, Scoped, Member, Index };

struct Expr : Node {
  LKind lkind = LKind::None;
  bool multi = false;  // EvalMulti can give a list (it is not just Eval)
  // One value: a list the expression makes stands for its last value.
  virtual Value Eval(Interpreter& in) const = 0;
  // The expression's value as the places that take several values see it
  // (return, destructuring, native setters, arguments): a list stays a list.
  virtual Value EvalMulti(Interpreter& in) const { return Eval(in); }
  // EvalMulti without a second dispatch for the expressions that give one value.
  Value EvalMultiFast(Interpreter& in) const { return multi ? EvalMulti(in) : Eval(in); }
};
using ExprPtr = std::unique_ptr<Expr>;

struct Stmt : Node {
  // A statement of a file's top level that declares a class: the class sets up
  // every instance from its declaration, so the tree must outlive the run.
  bool keepAfterRun = false;
  virtual Flow Exec(Interpreter& in) const = 0;
};
using StmtPtr = std::unique_ptr<Stmt>;

// ---- expressions

struct LiteralExpr : Expr {
  Value value;
  Value Eval(Interpreter& in) const override;
};

struct LocalExpr : Expr {  // a resolved local variable
  LocalExpr() { lkind = LKind::Local; }
  int depth = 0;
  int slot = 0;
  bool readonly = false;
  Name name;
  Value Eval(Interpreter& in) const override;
};

// Where a name was found last, from which scope, at which Heap::scopeShapes.
struct NameCache {
  const void* from = nullptr;
  uint64_t at = 0;
  PropMap::Entry* entry = nullptr;
};

struct ScopedExpr : Expr {  // a name looked up in the namespace chain
  ScopedExpr() { lkind = LKind::Scoped; }
  Name name;
  mutable NameCache cache;
  Value Eval(Interpreter& in) const override;
};

struct ThisExpr : Expr {
  Value Eval(Interpreter& in) const override;
};

struct ArrayExpr : Expr {
  std::vector<ExprPtr> items;
  Value Eval(Interpreter& in) const override;
};

struct ObjectExpr : Expr {
  std::vector<Name> keys;
  std::vector<ExprPtr> values;
  Value Eval(Interpreter& in) const override;
};

struct FunctionExpr : Expr {
  const FuncCode* code = nullptr;
  Value Eval(Interpreter& in) const override;
};

struct RegExpExpr : Expr {
  std::u16string pattern;
  std::u16string flags;
  Value Eval(Interpreter& in) const override;
};

struct MemberExpr : Expr {
  MemberExpr() { lkind = LKind::Member; }
  ExprPtr object;
  Name name;
  mutable NameCache cache;  // for members of namespaces and built-in classes
  Value Eval(Interpreter& in) const override;
};

struct IndexExpr : Expr {
  IndexExpr() { lkind = LKind::Index; }
  ExprPtr object;
  ExprPtr key;
  Value Eval(Interpreter& in) const override;
};

struct SuperMemberExpr : Expr {  // super.name
  Name name;
  Value Eval(Interpreter& in) const override;
};

struct CallExpr : Expr {
  CallExpr() { multi = true; }
  ExprPtr callee;  // a MemberExpr/IndexExpr/SuperMemberExpr callee supplies this
  std::vector<ExprPtr> args;
  bool superCall = false;  // super(args): the base constructor
  bool superMember = false;  // super.name(args): runs on the caller's this
  Value Eval(Interpreter& in) const override;
  Value EvalMulti(Interpreter& in) const override;
};

// String.$(text) without {expression} parts, the literal of the string tables:
// the text itself, unless String or its $ mean something else where it runs.
// One node instead of a call, a member, a name and a literal, since a table
// holds thousands of them.
struct StringizerTextExpr : Expr {
  StringizerTextExpr() { multi = true; }
  Value text;
  mutable NameCache string;
  Value Eval(Interpreter& in) const override;
  Value EvalMulti(Interpreter& in) const override;
};

struct NewExpr : Expr {
  ExprPtr callee;
  std::vector<ExprPtr> args;
  Value Eval(Interpreter& in) const override;
};

enum class Op : uint8_t {
  Add, Sub, Mul, Div, Mod, Shl, Shr, UShr, BitAnd, BitOr, BitXor,
  Eq, Ne, StrictEq, StrictNe, Lt, Le, Gt, Ge, InstanceOf, In, Like,
  Neg, Plus, Not, BitNot, TypeOf,
};

struct UnaryExpr : Expr {
  Op op;
  ExprPtr operand;
  Value Eval(Interpreter& in) const override;
};

struct DeleteExpr : Expr {
  ExprPtr target;  // Member or Index
  Value Eval(Interpreter& in) const override;
};

struct IncDecExpr : Expr {
  bool prefix = true;
  bool increment = true;
  ExprPtr target;
  Value Eval(Interpreter& in) const override;
};

struct BinaryExpr : Expr {
  Op op;
  ExprPtr left, right;
  Value Eval(Interpreter& in) const override;
};

struct LogicalExpr : Expr {
  bool isAnd = true;
  ExprPtr left, right;
  Value Eval(Interpreter& in) const override;
};

struct ConditionalExpr : Expr {
  ConditionalExpr() { multi = true; }
  ExprPtr cond, then, otherwise;
  Value Eval(Interpreter& in) const override;
  Value EvalMulti(Interpreter& in) const override;
};

struct AssignExpr : Expr {
  bool compound = false;
  Op op = Op::Add;  // for compound assignment
  ExprPtr target;
  ExprPtr value;
  Value Eval(Interpreter& in) const override;
};

// a, b gives b; in parentheses, (a, b) is also the list of both values.
struct CommaExpr : Expr {
  CommaExpr() { multi = true; }
  std::vector<ExprPtr> items;
  bool list = false;  // parenthesised
  Value Eval(Interpreter& in) const override;
  Value EvalMulti(Interpreter& in) const override;
};

// (x, y) = list: each target takes the value at its position.
struct DestructureExpr : Expr {
  DestructureExpr() { multi = true; }
  std::vector<ExprPtr> targets;
  ExprPtr value;
  Value Eval(Interpreter& in) const override;
  Value EvalMulti(Interpreter& in) const override;
};

// ---- statements

struct ExprStmt : Stmt {
  ExprPtr expr;
  Flow Exec(Interpreter& in) const override;
};

// Where a declaration puts its value: a local slot, or a member of the
// namespace (or class) the statement runs in.
struct DeclTarget {
  bool local = false;
  int slot = 0;
  Name name;
  bool readonly = false;
};

struct VarStmt : Stmt {
  // var a = 1, (b, c) = f();
  struct Declarator {
    std::vector<DeclTarget> targets;  // several for a list
    bool list = false;
    ExprPtr init;  // may be null
  };
  std::vector<Declarator> decls;
  Flow Exec(Interpreter& in) const override;
};

struct FuncDeclStmt : Stmt {
  DeclTarget target;
  const FuncCode* code = nullptr;
  bool hoisted = false;  // defined before its namespace body runs
  Flow Exec(Interpreter& in) const override;
  void Define(Interpreter& in) const;
};

struct ClassDecl : Stmt {
  DeclTarget target;
  std::u16string name;
  ExprPtr base;
  struct Method {
    std::u16string name;
    const FuncCode* code;
  };
  std::vector<Method> methods;
  const FuncCode* ctor = nullptr;
  struct Property {
    std::u16string name;
    const FuncCode* getter = nullptr;
    const FuncCode* setter = nullptr;
  };
  std::vector<Property> properties;
  struct Field {
    std::u16string name;
    ExprPtr init;
    bool readonly = false;
  };
  std::vector<Field> statics;  // var and const of the class
  std::vector<Field> fields;   // `this var` of every instance
  struct Event {
    std::u16string name;
    ExprPtr selector;  // may be null
    const FuncCode* handler = nullptr;
  };
  std::vector<Event> events;  // attached to every instance bound to an element
  Flow Exec(Interpreter& in) const override;
};

struct NamespaceStmt : Stmt {
  std::vector<std::u16string> path;  // namespace A.B { } names a nested one
  std::vector<StmtPtr> body;
  Flow Exec(Interpreter& in) const override;
};

struct IncludeStmt : Stmt {
  ExprPtr path;
  Flow Exec(Interpreter& in) const override;
};

struct BlockStmt : Stmt {
  std::vector<StmtPtr> body;
  Flow Exec(Interpreter& in) const override;
};

struct IfStmt : Stmt {
  ExprPtr cond;
  StmtPtr then, otherwise;
  Flow Exec(Interpreter& in) const override;
};

struct ForStmt : Stmt {
  StmtPtr init;
  ExprPtr cond, step;
  StmtPtr body;
  Flow Exec(Interpreter& in) const override;
};

struct ForInStmt : Stmt {
  ExprPtr first;   // the key (index) with two variables, else the one variable
  ExprPtr second;  // the value with two variables, else null
  ExprPtr collection;
  StmtPtr body;
  Flow Exec(Interpreter& in) const override;
};

struct WhileStmt : Stmt {
  ExprPtr cond;
  StmtPtr body;
  bool doWhile = false;
  Flow Exec(Interpreter& in) const override;
};

struct SwitchStmt : Stmt {
  ExprPtr subject;
  struct Case {
    ExprPtr match;  // null for default
    std::vector<StmtPtr> body;
  };
  std::vector<Case> cases;
  Flow Exec(Interpreter& in) const override;
};

struct JumpStmt : Stmt {  // break, continue
  Flow flow;
  Flow Exec(Interpreter& in) const override;
};

struct ReturnStmt : Stmt {
  ExprPtr value;
  Flow Exec(Interpreter& in) const override;
};

struct ThrowStmt : Stmt {
  ExprPtr value;
  Flow Exec(Interpreter& in) const override;
};

struct TryStmt : Stmt {
  StmtPtr body;
  bool hasCatch = false;
  int catchSlot = 0;
  StmtPtr handler;
  StmtPtr finalizer;
  Flow Exec(Interpreter& in) const override;
};

struct EmptyStmt : Stmt {
  Flow Exec(Interpreter&) const override { return Flow::Normal; }
};

// ---- functions and programs

struct FuncCode {
  std::u16string name;
  struct Param {
    int slot;
    ExprPtr def;  // default value, may be null
  };
  std::vector<Param> params;
  int restSlot = -1;
  int selfSlot = -1;  // a named function expression sees itself under its name
  int thisSlot = -1;  // holds this for inner functions that read it as `this super`
  int slotCount = 0;
  std::vector<StmtPtr> body;
  int line = 0;
  const Program* program = nullptr;
};

struct Program {
  Name Intern(std::u16string_view name) { return Name(&*names.emplace(name).first); }
  std::unordered_set<std::u16string> names;  // what the nodes' Names point to; goes last
  std::string url;
  FuncCode top;  // the file's statements; its slots hold top-level catch variables
  std::vector<std::unique_ptr<FuncCode>> functions;
};

}  // namespace scrt::script

/*
 * Turns script text into a Program tree in one pass of recursive descent, with a single token of
 * lookahead in cur_. Statement picks the kind of statement, and expressions go down from
 * Expression through Assignment, Conditional, Binary and Unary to Primary, with CallMember adding
 * calls and members. Names are resolved while parsing: Declare gives a variable a slot in the
 * function at hand, and NameRef finds it again or leaves the name to be looked up at run time, so
 * declarations and uses must be parsed in text order. Advance tells the lexer whether a slash may
 * start a regular expression, so every token read by the grammar goes through it, except the raw
 * text of stringizers. Errors are thrown as SyntaxError and end the whole parse.
 */
#include "scrt/script/Parser.h"

#include <unordered_map>
#include <utility>

#include "scrt/script/HeapLimit.h"

namespace scrt::script {

namespace {

// Counted by the Nesting guards in Statement, Assignment and Unary, so one pair of parentheses
// costs two levels. An expression statement with 98 nested pairs uses 1 + 2 * 99 = 199 levels and
// passes; a 99th pair brings 201 and fails.
constexpr int kMaxNesting = 200;
// Limits what the loops in Binary and CallMember build. Those loops do not recurse, so the nesting
// count does not see them, yet the trees they make are as deep as the chain. 1000 links pass and
// the 1001st fails.
constexpr int kMaxChain = 1000;

// Compile-time view of one activation: the blocks of the function being parsed
// and their variables' slots.
struct FnCtx {
  // The activation around this one. NameRef counts the steps along this chain as the depth of a
  // captured variable.
  FnCtx* parent = nullptr;
  FuncCode* code = nullptr;
  bool isFile = false;  // a file's top level: only catch variables are slots
  struct Var {
    Name name;
    int slot;
    bool readonly;
  };
  // Innermost block last, and within a block the latest variable last. Leaving a block removes its
  // names from here, but their slots stay counted in the code's slotCount.
  std::vector<std::vector<Var>> blocks;
};

// To try a reading and go back, a method must save and restore lex_, cur_ and regexAllowed_
// together, as Event and For do: the lexer works on demand, and the flag belongs to the token in
// cur_.
class Parser {
 public:
  Parser(std::string_view text, std::shared_ptr<Program> program)
      : lex_(text), program_(std::move(program)) {}

  void ParseFile() {
    // Lives on the stack for the length of this call; fn_ points to it, and it ends every parent
    // chain. The first Advance below fills cur_, which all other methods expect to hold the next
    // unread token.
    FnCtx file;
    file.isFile = true;
    file.code = &program_->top;
    file.blocks.emplace_back();
    program_->top.program = program_.get();
    program_->top.line = 1;
    fn_ = &file;
    Advance();
    while (cur_.kind != Tok::Eof) {
      // Comparing the count before and after finds a class declared at whatever depth in the
      // statement, even inside a function body. Scopes keep plain ClassDecl pointers
      // (ScopeObject::Body), so the statement that owns such a declaration is marked to be kept.
      int classes = classes_;
      program_->top.body.push_back(Statement(true));
      program_->top.body.back()->keepAfterRun = classes_ != classes;
    }
  }

 private:
  // ---- tokens

  void Advance() {
    // The flag used here was set by the token before this one; the switch then sets it for the
    // token after. It has to be right before each read, since a slash that was read wrongly cannot
    // be reinterpreted later.
    lex_.Next(cur_, regexAllowed_);
    // After an operand a slash divides; anywhere else it starts a regular expression.
    switch (cur_.kind) {
      case Tok::Ident:
      case Tok::Integer:
      case Tok::Float:
      case Tok::Length:
      case Tok::String:
      case Tok::Symbol:
      case Tok::RegExp:
        regexAllowed_ = false;
        break;
      case Tok::Keyword:
        // These six keywords are values, so `this / 2` divides. After the others an operand is
        // still to come, as in `return /x/`.
        regexAllowed_ = !(SameText(cur_.text, "this") || SameText(cur_.text, "super") ||
                          SameText(cur_.text, "null") || SameText(cur_.text, "undefined") ||
                          SameText(cur_.text, "true") || SameText(cur_.text, "false"));
        break;
      case Tok::Punct:
        // These four can end an operand, so in `(a) / 2` the slash divides. After every other
        // punctuator, '}' included, it starts a regular expression.
        regexAllowed_ = !(SameText(cur_.text, ")") || SameText(cur_.text, "]") || SameText(cur_.text, "++") ||
                          SameText(cur_.text, "--"));
        break;
      default:
        regexAllowed_ = true;
    }
  }

  // Reports the line of the current token, which can lie well below the start of the construct
  // that failed. So checks are made before Advance where the error should point at the offending
  // token.
  [[noreturn]] void Fail(const std::string& message) { throw SyntaxError{message, cur_.line}; }

  std::string Describe(const Token& t) {
    switch (t.kind) {
      case Tok::Eof: return "end of file";
      case Tok::String: return "string";
      case Tok::Integer:
      case Tok::Float:
      case Tok::Length: return "number";
      case Tok::Symbol: return "#" + std::string(t.text);
      case Tok::RegExp: return "regular expression";
      default: return "'" + std::string(t.text) + "'";
    }
  }

  bool AcceptPunct(std::string_view p) {
    // Consumes only on a match, so callers can try one alternative after another without having to
    // go back.
    if (cur_.IsPunct(p)) {
      Advance();
      return true;
    }
    return false;
  }
  bool AcceptKeyword(std::string_view k) {
    if (cur_.IsKeyword(k)) {
      Advance();
      return true;
    }
    return false;
  }
  void ExpectPunct(std::string_view p) {
    if (!AcceptPunct(p)) Fail("Expected '" + std::string(p) + "' but found " + Describe(cur_));
  }
  // A script mentions the same few names over and over: each distinct text is
  // converted and interned once, then found by its UTF-8 text.
  Name Intern(std::string_view utf8) {
    // The map's keys are views, not copies: pass only text that outlives the parser, such as
    // cur_.text. For a string built on the spot use program_->Intern, as the callers do for `self`
    // or for numeric keys.
    auto known = names_.find(utf8);
    if (known != names_.end()) return known->second;
    Name n = program_->Intern(Utf8ToUtf16(utf8));
    names_.emplace(utf8, n);
    return n;
  }
  Name ExpectIdent() {
    if (cur_.kind != Tok::Ident) Fail("Expected a name but found " + Describe(cur_));
    Name n = Intern(cur_.text);
    Advance();
    return n;
  }
  // Member names after '.' may be keywords, or '@' (an element's attributes).
  Name ExpectMemberName() {
    if (cur_.kind != Tok::Ident && cur_.kind != Tok::Keyword && !cur_.IsPunct("@"))
      Fail("Expected a member name but found " + Describe(cur_));
    Name n = Intern(cur_.text);
    Advance();
    return n;
  }
  // A statement ends with ';', or without one before '}', the end or a new line.
  void EndStatement() {
    if (AcceptPunct(";")) return;
    // Neither the '}' nor the first token of the next line is consumed. The loop that parses the
    // enclosing block must still see the brace to end.
    if (cur_.IsPunct("}") || cur_.kind == Tok::Eof || cur_.newlineBefore) return;
    Fail("Expected ';' but found " + Describe(cur_));
  }

  template <class T>
  std::unique_ptr<T> Make(int line) {
    auto n = std::make_unique<T>();
    n->line = line;
    return n;
  }

  // ---- scopes

  bool AtNamespaceLevel() const { return fn_->isFile; }

  // Slots only count up and none is used twice in a function: two sibling blocks that each declare
  // x get two slots.
  int NewSlot() { return fn_->code->slotCount++; }

  // Outside functions a variable gets no slot and stays a named member, even within a block,
  // because only fn_->isFile is asked. forceLocal overrides that for parameters, catch variables
  // and declared for-in variables. Declaring a name again in the same block adds a second slot,
  // which hides the first from then on.
  DeclTarget Declare(Name name, bool readonly, bool forceLocal = false) {
    DeclTarget t;
    t.name = name;
    t.readonly = readonly;
    if (AtNamespaceLevel() && !forceLocal) return t;
    t.local = true;
    t.slot = NewSlot();
    fn_->blocks.back().push_back({name, t.slot, readonly});
    return t;
  }

  // Searches from the innermost block outwards, then through the enclosing functions. In `function
  // f(a) { return function(b) { return a + b; }; }` the inner b becomes depth 0, slot 0 and a
  // becomes depth 1, slot 0. Only what is already declared at this point of the text is found;
  // anything else becomes a ScopedExpr.
  ExprPtr NameRef(Name name, int line) {
    int depth = 0;
    for (FnCtx* f = fn_; f; f = f->parent, ++depth) {
      for (auto b = f->blocks.rbegin(); b != f->blocks.rend(); ++b) {
        for (auto v = b->rbegin(); v != b->rend(); ++v) {
          if (v->name.Same(name)) {
            auto e = Make<LocalExpr>(line);
            e->depth = depth;
            e->slot = v->slot;
            e->readonly = v->readonly;
            e->name = name;
            return e;
          }
        }
      }
    }
    // A spare node has already stood for String elsewhere, so line, name and cache are all set
    // anew. Moving it out leaves spareScoped_ null, so no node is handed out twice.
    std::unique_ptr<ScopedExpr> e = spareScoped_ ? std::move(spareScoped_) : std::make_unique<ScopedExpr>();
    e->line = line;
    e->name = name;
    e->cache = {};
    return e;
  }

  // Works on p.fn_ both when made and when destroyed, so it must nest strictly with FunctionScope,
  // which puts fn_ back before an outer block ends.
  struct BlockScope {
    explicit BlockScope(Parser& p) : p(p) { p.fn_->blocks.emplace_back(); }
    ~BlockScope() { p.fn_->blocks.pop_back(); }
    Parser& p;
  };

  // Parsing the parameters and body of a new function: its own activation.
  struct FunctionScope {
    // The loop and switch counts are saved and then set to zero, so that a `break` in a function
    // written inside a loop cannot refer to that loop. p.fn_ points at the member ctx from here
    // on, so the scope object must stay where it was made.
    FunctionScope(Parser& p, std::u16string_view name, int line)
        : p(p), code(std::make_unique<FuncCode>()), saved(p.fn_), savedLoops(p.loops_), savedSwitches(p.switches_) {
      code->name = name;
      code->line = line;
      // A plain pointer, since the program owns the function's code through its functions list; an
      // owning one would make a cycle.
      code->program = p.program_.get();
      ctx.parent = p.fn_;
      ctx.code = code.get();
      ctx.blocks.emplace_back();
      p.fn_ = &ctx;
      p.loops_ = p.switches_ = 0;
    }
    ~FunctionScope() {
      p.fn_ = saved;
      p.loops_ = savedLoops;
      p.switches_ = savedSwitches;
    }
    int Param(Name name) { return p.Declare(name, false, true).slot; }
    // "{ statements }"
    void Body() {
      // No block of its own is opened: the body's variables join the parameters in the function's
      // first block. A `var a` next to a parameter a therefore takes a new slot and hides the
      // parameter for the rest of the body.
      p.ExpectPunct("{");
      while (!p.cur_.IsPunct("}")) {
        if (p.cur_.kind == Tok::Eof) p.Fail("Expected '}' but found end of file");
        code->body.push_back(p.Statement());
      }
      p.Advance();
    }
    const FuncCode* Finish() {
      // Moves the code out, so this scope's `code` is null afterwards and Finish must come last.
      // The pointer it returns stays good while the list grows, since the list holds pointers to
      // the code and not the code itself. Inner functions finish first and so stand before the
      // outer one.
      p.program_->functions.push_back(std::move(code));
      return p.program_->functions.back().get();
    }
    Parser& p;
    std::unique_ptr<FuncCode> code;
    FnCtx ctx;
    FnCtx* saved;
    int savedLoops, savedSwitches;
  };

  // ---- statements

  StmtPtr Statement(bool namespaceBody = false) {
    // namespaceBody is true only for statements standing directly in a file or a namespace, and
    // FunctionDecl uses it to mark functions as hoisted. Bodies of `if`, loops and blocks are
    // parsed with false.
    Nesting guard(*this);
    int line = cur_.line;
    if (cur_.kind == Tok::Punct) {
      // At the start of a statement a brace opens a block; an object literal is only read where an
      // operand is expected.
      if (SameText(cur_.text, "{")) return Block();
      if (SameText(cur_.text, ";")) {
        Advance();
        return Make<EmptyStmt>(line);
      }
    }
    if (cur_.kind == Tok::Keyword) {
      std::string_view k = cur_.text;
      if (SameText(k, "var") || SameText(k, "const")) {
        auto s = VarDecl();
        EndStatement();
        return s;
      }
      if (SameText(k, "function")) {
        Advance();
        if (cur_.kind == Tok::Ident) return FunctionDecl(line, namespaceBody);
        // An anonymous function at the start of an expression statement.
        auto fe = Make<FunctionExpr>(line);
        fe->code = Function(Name(), line);
        // Only calls, members and indexes are taken after the function, as in `function() { ...
        // }()`. A binary operator on the same line is not part of the statement and makes
        // EndStatement fail.
        return ExpressionStatementFrom(PostfixFrom(std::move(fe)), line);
      }
      if (SameText(k, "class")) return Class();
      if (SameText(k, "namespace")) return Namespace();
      if (SameText(k, "include")) {
        if (!AtNamespaceLevel()) Fail("include is allowed only outside functions");
        Advance();
        auto s = Make<IncludeStmt>(line);
        // Assignment rather than Expression, so the path is one value and a comma after it is an
        // error.
        s->path = Assignment();
        EndStatement();
        return s;
      }
      if (SameText(k, "if")) {
        Advance();
        auto s = Make<IfStmt>(line);
        ExpectPunct("(");
        s->cond = Expression();
        ExpectPunct(")");
        s->then = Statement();
        // The inner Statement has already taken an `else` that follows it, so in `if (a) if (b) x;
        // else y;` the else belongs to `if (b)`.
        if (AcceptKeyword("else")) s->otherwise = Statement();
        return s;
      }
      if (SameText(k, "for")) return For();
      if (SameText(k, "while")) {
        Advance();
        auto s = Make<WhileStmt>(line);
        ExpectPunct("(");
        s->cond = Expression();
        ExpectPunct(")");
        // Raised only around the body. An error skips the decrement, which does no harm, since
        // nothing in the parser catches SyntaxError and goes on.
        ++loops_;
        s->body = Statement();
        --loops_;
        return s;
      }
      if (SameText(k, "do")) {
        Advance();
        auto s = Make<WhileStmt>(line);
        s->doWhile = true;
        ++loops_;
        s->body = Statement();
        --loops_;
        if (!AcceptKeyword("while")) Fail("Expected 'while' but found " + Describe(cur_));
        ExpectPunct("(");
        s->cond = Expression();
        ExpectPunct(")");
        EndStatement();
        return s;
      }
      if (SameText(k, "switch")) return Switch();
      if (SameText(k, "break") || SameText(k, "continue")) {
        bool isBreak = SameText(k, "break");
        // A switch accepts `break` but not `continue`: with loops_ 0 and switches_ 1 the first
        // passes and the second fails. Inside a loop that holds the switch both pass.
        if (isBreak ? (loops_ == 0 && switches_ == 0) : loops_ == 0)
          Fail("'" + std::string(k) + "' outside of a loop" + (isBreak ? " or switch" : ""));
        Advance();
        auto s = Make<JumpStmt>(line);
        s->flow = isBreak ? Flow::Break : Flow::Continue;
        EndStatement();
        return s;
      }
      if (SameText(k, "return")) {
        if (AtNamespaceLevel()) Fail("'return' outside of a function");
        Advance();
        auto s = Make<ReturnStmt>(line);
        // A value must begin on the same line: `return` followed by a new line and `x` returns
        // nothing, and `x` becomes the next statement.
        if (!cur_.IsPunct(";") && !cur_.IsPunct("}") && cur_.kind != Tok::Eof && !cur_.newlineBefore)
          s->value = Expression();
        EndStatement();
        return s;
      }
      if (SameText(k, "throw")) {
        Advance();
        auto s = Make<ThrowStmt>(line);
        s->value = Expression();
        EndStatement();
        return s;
      }
      if (SameText(k, "try")) return Try();
    }
    if (cur_.kind == Tok::Ident && SameText(cur_.text, "event")) {
      // `event` is an ordinary name to the lexer. Event returns null, with everything put back,
      // when it is used as a variable, and the statement is then read as an expression.
      if (auto s = Event()) return s;
    }
    auto e = Expression();
    auto s = Make<ExprStmt>(line);
    s->expr = std::move(e);
    EndStatement();
    return s;
  }

  // event click $(#install-button) (evt) { ... } attaches a handler to the
  // document: it stands for self.on("click", "#install-button", function(evt) { ... }).
  // Without a selector the handler is self's own: self.on("click", function...).
  StmtPtr Event() {
    int line = cur_.line;
    // Telling `event click { ... }` from `event = 5` takes one more token, and the lexer cannot
    // step back, so its whole state is copied first.
    Lexer savedLex = lex_;
    Token savedCur = cur_;
    bool savedRegex = regexAllowed_;
    Advance();
    if (cur_.kind != Tok::Ident || cur_.newlineBefore) {
      lex_ = savedLex;
      cur_ = savedCur;
      regexAllowed_ = savedRegex;
      return nullptr;  // a variable named event
    }
    ClassDecl::Event ev = EventParts(line);
    auto call = Make<CallExpr>(line);
    auto on = Make<MemberExpr>(line);
    // Resolved like a name written in the script, so a local variable called self would be used
    // here. The selector and handler were parsed before, in EventParts.
    on->object = NameRef(program_->Intern(u"self"), line);
    on->name = program_->Intern(u"on");
    call->callee = std::move(on);
    auto nameLit = Make<LiteralExpr>(line);
    nameLit->value = Value::String(ev.name);
    call->args.push_back(std::move(nameLit));
    if (ev.selector) call->args.push_back(std::move(ev.selector));
    auto handler = Make<FunctionExpr>(line);
    handler->code = ev.handler;
    call->args.push_back(std::move(handler));
    auto s = Make<ExprStmt>(line);
    s->expr = std::move(call);
    return s;
  }

  // After "event": the name, an optional $(selector), optional (params), the body.
  ClassDecl::Event EventParts(int line) {
    ClassDecl::Event ev;
    ev.name = ExpectIdent().str();
    // The selector becomes a call of String.$ with the text between the parentheses as its parts,
    // so {expression} parts work in it as in other stringizers.
    if (cur_.kind == Tok::Ident && SameText(cur_.text, "$")) {
      Advance();
      auto join = Make<CallExpr>(line);
      auto dollar = Make<MemberExpr>(line);
      dollar->object = NameRef(program_->Intern(u"String"), line);
      dollar->name = program_->Intern(u"$");
      join->callee = std::move(dollar);
      join->args = StringizerArguments(ReadStringizerText());
      ev.selector = std::move(join);
    }
    // Opened only after the selector has been parsed, so expressions in the selector resolve in
    // the surrounding function and do not see the handler's parameters.
    FunctionScope fs(*this, ev.name, line);
    if (AcceptPunct("(")) {
      if (!cur_.IsPunct(")")) {
        do {
          FuncCode::Param p;
          p.slot = fs.Param(ExpectIdent());
          fs.code->params.push_back(std::move(p));
        } while (AcceptPunct(","));
      }
      ExpectPunct(")");
    }
    fs.Body();
    ev.handler = fs.Finish();
    return ev;
  }

  StmtPtr ExpressionStatementFrom(ExprPtr start, int line) {
    // An expression statement whose first operand is already parsed (an
    // immediately called function literal).
    auto s = Make<ExprStmt>(line);
    s->expr = std::move(start);
    EndStatement();
    return s;
  }

  std::unique_ptr<BlockStmt> Block() {
    auto b = Make<BlockStmt>(cur_.line);
    ExpectPunct("{");
    BlockScope scope(*this);
    while (!cur_.IsPunct("}")) {
      // Without this test the next Statement would fail too, but its message would not name the
      // missing brace.
      if (cur_.kind == Tok::Eof) Fail("Expected '}' but found end of file");
      b->body.push_back(Statement());
    }
    Advance();
    return b;
  }

  std::unique_ptr<VarStmt> VarDecl() {
    auto s = Make<VarStmt>(cur_.line);
    // Read before Advance replaces cur_. Callers come here with cur_ on `var` or `const`.
    bool readonly = SameText(cur_.text, "const");
    Advance();
    do {
      VarStmt::Declarator d;
      std::vector<Name> names;
      if (AcceptPunct("(")) {  // var (x, y) = f();
        d.list = true;
        do names.push_back(ExpectIdent());
        while (AcceptPunct(","));
        ExpectPunct(")");
      } else {
        names.push_back(ExpectIdent());
      }
      // Assignment stops at a comma, so `var a = 1, b = 2` gives two declarators, while `var (a,
      // b) = f()` gives one with two targets.
      if (AcceptPunct("=")) d.init = Assignment();
      else if (readonly) Fail("A constant needs a value");
      // Declared after its initialiser, so `var x = x` reads an outer x.
      for (auto& name : names) d.targets.push_back(Declare(name, readonly));
      s->decls.push_back(std::move(d));
    } while (AcceptPunct(","));
    return s;
  }

  StmtPtr FunctionDecl(int line, bool namespaceBody) {
    Name name = ExpectIdent();
    auto s = Make<FuncDeclStmt>(line);
    // Declared before the body, so a local function can call itself.
    s->target = Declare(name, false);
    s->hoisted = namespaceBody;
    s->code = Function(name, line);
    return s;
  }

  // Parses "(params) { body }" into a new function.
  const FuncCode* Function(Name name, int line, bool bindsOwnName = false) {
    FunctionScope fs(*this, name.str(), line);
    FuncCode* code = fs.code.get();
    // The name of a function expression is bound inside the function itself, where its body can
    // call it and the surrounding code does not see it. It takes slot 0, so in `function f(a) {
    // ... }` used as a value the parameter a gets slot 1.
    if (bindsOwnName) code->selfSlot = fs.Param(name);
    ExpectPunct("(");
    if (!cur_.IsPunct(")")) {
      do {
        if (AcceptPunct("...")) {
          code->restSlot = fs.Param(ExpectIdent());
          break;
        }
        Name pname = ExpectIdent();
        // Either spelling of a rest parameter leaves the loop, so it has to be the last one: a
        // comma after it fails at the ')' below.
        if (AcceptPunct("..")) {  // rest parameter: name..
          code->restSlot = fs.Param(pname);
          break;
        }
        FuncCode::Param p;
        // The default is parsed before its parameter is declared: in `function(a, b = a)` it finds
        // the parameter a, while in `b = b` the right side is a b from outside.
        if (AcceptPunct("=")) p.def = Assignment();
        p.slot = fs.Param(pname);
        code->params.push_back(std::move(p));
      } while (AcceptPunct(","));
    }
    ExpectPunct(")");
    fs.Body();
    return fs.Finish();
  }

  // ":a, b: expr" and ":a, b { statements }"
  const FuncCode* Lambda(int line) {
    // The caller has consumed the opening ':', so cur_ is the first parameter or, without any, the
    // second ':' or the '{'.
    FunctionScope fs(*this, u"", line);
    while (cur_.kind == Tok::Ident) {
      FuncCode::Param p;
      p.slot = fs.Param(ExpectIdent());
      fs.code->params.push_back(std::move(p));
      if (!AcceptPunct(",")) break;
    }
    if (AcceptPunct(":")) {
      auto r = Make<ReturnStmt>(cur_.line);
      // An expression body is stored as a single return statement. Assignment ends at a comma, so
      // `f(:a: a + 1, 2)` passes two arguments.
      r->value = Assignment();
      fs.code->body.push_back(std::move(r));
    } else if (cur_.IsPunct("{")) {
      fs.Body();
    } else {
      Fail("Expected ':' or '{' in a lambda but found " + Describe(cur_));
    }
    return fs.Finish();
  }

  StmtPtr Class() {
    int line = cur_.line;
    Advance();
    auto c = Make<ClassDecl>(line);
    ++classes_;
    Name className = ExpectIdent();
    c->name = className.str();
    // Parsed before the class name is declared, so a base of the same name means the earlier one.
    if (AcceptPunct(":")) c->base = Unary();
    // Declared before the members, so that the methods of a class inside a function can reach it
    // by name as a captured slot.
    c->target = Declare(className, false);
    ExpectPunct("{");
    while (!AcceptPunct("}")) {
      if (cur_.kind == Tok::Eof) Fail("Expected '}' but found end of file");
      int mline = cur_.line;
      if (AcceptPunct(";")) continue;
      if (AcceptKeyword("function")) {
        if (AcceptKeyword("this")) {
          c->ctor = Function(className, mline);
        } else {
          Name name = ExpectMemberName();
          c->methods.push_back({name.str(), Function(name, mline)});
        }
        continue;
      }
      if (cur_.kind == Tok::Ident && SameText(cur_.text, "property")) {
        Advance();
        ClassProperty(*c);
        continue;
      }
      if (cur_.kind == Tok::Ident && SameText(cur_.text, "event")) {
        Advance();
        c->events.push_back(EventParts(mline));
        continue;
      }
      if (cur_.IsKeyword("this")) {
        Advance();
        // `this var` makes instance fields, while a plain `var` or `const` below makes statics.
        // The initialisers of both are parsed without a FunctionScope, so their names resolve in
        // the activation around the class, the variables that ScopeObject::Body keeps for it.
        if (!cur_.IsKeyword("var")) Fail("Expected 'var' after 'this' in a class body");
        Advance();
        do {
          ClassDecl::Field f;
          f.name = ExpectIdent().str();
          if (AcceptPunct("=")) f.init = Assignment();
          c->fields.push_back(std::move(f));
        } while (AcceptPunct(","));
        EndStatement();
        continue;
      }
      if (cur_.IsKeyword("var") || cur_.IsKeyword("const")) {
        bool readonly = SameText(cur_.text, "const");
        Advance();
        do {
          ClassDecl::Field f;
          f.name = ExpectIdent().str();
          f.readonly = readonly;
          if (AcceptPunct("=")) f.init = Assignment();
          c->statics.push_back(std::move(f));
        } while (AcceptPunct(","));
        EndStatement();
        continue;
      }
      Fail("Unexpected " + Describe(cur_) + " in a class body");
    }
    return c;
  }

  // property name(v) { get { ... } set { ... } }, each part a statement.
  void ClassProperty(ClassDecl& c) {
    ClassDecl::Property prop;
    prop.name = ExpectMemberName().str();
    ExpectPunct("(");
    Name param = ExpectIdent();
    ExpectPunct(")");
    ExpectPunct("{");
    while (!AcceptPunct("}")) {
      if (cur_.kind != Tok::Ident || (cur_.text != "get" && cur_.text != "set"))
        Fail("Expected 'get' or 'set' but found " + Describe(cur_));
      bool isGet = SameText(cur_.text, "get");
      int pline = cur_.line;
      Advance();
      // Each part is a function of its own, closed at the end of this pass, so fn_ is back before
      // the next `get` or `set`. The one parameter name in the header is declared in both, with
      // its own slot in each.
      FunctionScope fs(*this, prop.name, pline);
      FuncCode::Param p;
      p.slot = fs.Param(param);
      fs.code->params.push_back(std::move(p));
      fs.code->body.push_back(Statement());
      (isGet ? prop.getter : prop.setter) = fs.Finish();
    }
    c.properties.push_back(std::move(prop));
  }

  StmtPtr Namespace() {
    int line = cur_.line;
    Advance();
    if (!AtNamespaceLevel()) Fail("A namespace is allowed only outside functions");
    auto n = Make<NamespaceStmt>(line);
    n->path.push_back(ExpectIdent().str());
    while (AcceptPunct(".")) n->path.push_back(ExpectIdent().str());
    ExpectPunct("{");
    while (!AcceptPunct("}")) {
      if (cur_.kind == Tok::Eof) Fail("Expected '}' but found end of file");
      // Neither fn_ nor the blocks change here, so variables in the body stay named members
      // without slots, and function declarations directly in it are hoisted as in a file.
      n->body.push_back(Statement(true));
    }
    return n;
  }

  StmtPtr For() {
    int line = cur_.line;
    Advance();
    ExpectPunct("(");
    // Covers the header and the body, so a loop variable ends with its loop.
    BlockScope scope(*this);
    // for (var x in e), for (var (k, v) in e), for (x in e)
    if (cur_.IsKeyword("var") || cur_.kind == Tok::Ident) {
      bool declared = cur_.IsKeyword("var");
      Lexer savedLex = lex_;
      Token savedCur = cur_;
      bool savedRegex = regexAllowed_;
      // The for-in form is tried first, reading up to where `in` would stand. `for (i = 0; ...)`
      // finds no `in` after the name, goes back to the saved state and is parsed as a three-part
      // loop; `var (` has no way back and must be a for-in.
      if (declared) Advance();
      std::vector<std::pair<Name, int>> names;
      bool isForIn = false;
      if (declared && AcceptPunct("(")) {
        int l1 = cur_.line;
        Name a = ExpectIdent();
        ExpectPunct(",");
        int l2 = cur_.line;
        Name b = ExpectIdent();
        ExpectPunct(")");
        names = {{a, l1}, {b, l2}};
        if (!cur_.IsKeyword("in")) Fail("Expected 'in' but found " + Describe(cur_));
        isForIn = true;
      } else if (cur_.kind == Tok::Ident) {
        int l1 = cur_.line;
        Name a = Intern(cur_.text);
        Advance();
        if (cur_.IsKeyword("in")) {
          names = {{a, l1}};
          isForIn = true;
        }
      }
      if (isForIn) {
        Advance();  // in
        auto s = Make<ForInStmt>(line);
        // Parsed before the loop variables are declared, so in `for (var x in x)` the second x is
        // the outer one.
        s->collection = Expression();
        ExpectPunct(")");
        std::vector<ExprPtr> targets;
        for (auto& n : names) {
          // Loop variables are slots even at a file's top level.
          if (declared) Declare(n.first, false, true);
          targets.push_back(NameRef(n.first, n.second));
        }
        s->first = std::move(targets[0]);
        if (targets.size() > 1) s->second = std::move(targets[1]);
        ++loops_;
        s->body = Statement();
        --loops_;
        return s;
      }
      lex_ = savedLex;
      cur_ = savedCur;
      regexAllowed_ = savedRegex;
    }
    auto s = Make<ForStmt>(line);
    if (!cur_.IsPunct(";")) {
      if (cur_.IsKeyword("var") || cur_.IsKeyword("const")) {
        s->init = VarDecl();
      } else {
        auto es = Make<ExprStmt>(cur_.line);
        // `in` is not an operator at this place and would end the expression. Parentheses,
        // brackets and arguments turn it on again, as in `for (a = (k in o); ...)`.
        es->expr = Expression(false);
        s->init = std::move(es);
      }
    }
    ExpectPunct(";");
    if (!cur_.IsPunct(";")) s->cond = Expression();
    ExpectPunct(";");
    if (!cur_.IsPunct(")")) s->step = Expression();
    ExpectPunct(")");
    ++loops_;
    s->body = Statement();
    --loops_;
    return s;
  }

  StmtPtr Switch() {
    int line = cur_.line;
    Advance();
    auto s = Make<SwitchStmt>(line);
    ExpectPunct("(");
    s->subject = Expression();
    ExpectPunct(")");
    ExpectPunct("{");
    // One block for all the cases: a variable declared in one case is visible in those that follow
    // it.
    BlockScope scope(*this);
    ++switches_;
    bool sawDefault = false;
    while (!AcceptPunct("}")) {
      SwitchStmt::Case c;
      if (AcceptKeyword("case")) {
        c.match = Expression();
      } else if (AcceptKeyword("default")) {
        // The default's match stays null, which is what sets it apart. It keeps its place among
        // the cases, since they are stored in text order.
        if (sawDefault) Fail("A switch has only one default");
        sawDefault = true;
      } else {
        Fail("Expected 'case' or 'default' but found " + Describe(cur_));
      }
      ExpectPunct(":");
      // Runs to the next label without needing a `break`. `case 1: case 2: f();` makes two cases,
      // the first with an empty body.
      while (!cur_.IsKeyword("case") && !cur_.IsKeyword("default") && !cur_.IsPunct("}")) {
        if (cur_.kind == Tok::Eof) Fail("Expected '}' but found end of file");
        c.body.push_back(Statement());
      }
      s->cases.push_back(std::move(c));
    }
    --switches_;
    return s;
  }

  StmtPtr Try() {
    int line = cur_.line;
    Advance();
    auto s = Make<TryStmt>(line);
    s->body = Block();
    if (AcceptKeyword("catch")) {
      s->hasCatch = true;
      // Holds just the catch variable and the handler, so `finally` does not see the variable. The
      // forced slot makes it local even at a file's top level.
      BlockScope scope(*this);
      ExpectPunct("(");
      s->catchSlot = Declare(ExpectIdent(), false, true).slot;
      ExpectPunct(")");
      s->handler = Block();
    }
    if (AcceptKeyword("finally")) s->finalizer = Block();
    if (!s->hasCatch && !s->finalizer) Fail("Expected 'catch' or 'finally' after try");
    return s;
  }

  // ---- expressions

  struct Nesting {
    // Bounds the recursion of the parser itself, and with it the use of the native stack. If this
    // throws, the destructor does not run and the count stays raised, which no longer matters as
    // the parse is over.
    explicit Nesting(Parser& p) : p(p) {
      if (++p.nesting_ > kMaxNesting) p.Fail("Script nested too deeply");
    }
    ~Nesting() { --p.nesting_; }
    Parser& p;
  };

  ExprPtr Expression(bool allowIn = true) {
    int line = cur_.line;
    bool savedIn = allowIn_;
    // Set for this expression and put back on the way out, because a nested expression may allow
    // `in` while the one around it does not.
    allowIn_ = allowIn;
    ExprPtr first = Assignment();
    if (!cur_.IsPunct(",")) {
      allowIn_ = savedIn;
      return first;
    }
    auto c = Make<CommaExpr>(line);
    c->items.push_back(std::move(first));
    while (AcceptPunct(",")) c->items.push_back(Assignment());
    allowIn_ = savedIn;
    return c;
  }

  static bool AssignOp(std::string_view t, Op& op) {
    static const std::pair<const char*, Op> ops[] = {
        {"+=", Op::Add},    {"-=", Op::Sub},    {"*=", Op::Mul},     {"/=", Op::Div},
        {"%=", Op::Mod},    {"<<=", Op::Shl},   {">>=", Op::Shr},    {">>>=", Op::UShr},
        {"&=", Op::BitAnd}, {"|=", Op::BitOr},  {"^=", Op::BitXor},
    };
    for (auto& o : ops)
      if (t == o.first) {
        op = o.second;
        return true;
      }
    return false;
  }

  // lkind tells what the node is, which makes the casts valid. Only constants in slots are caught
  // here: a `const` at a file's top level is a ScopedExpr, which carries no readonly mark.
  void CheckTarget(const Expr& e) {
    if (e.lkind == LKind::None) Fail("Cannot assign to this expression");
    if (e.lkind == LKind::Local && static_cast<const LocalExpr&>(e).readonly)
      Fail("Cannot assign to constant '" + Utf16ToUtf8(static_cast<const LocalExpr&>(e).name) + "'");
  }

  ExprPtr Assignment() {
    Nesting guard(*this);
    int line = cur_.line;
    // The left side is parsed as a value and judged as a target only when an assignment operator
    // follows. The right side comes from Assignment again, so `a = b = 1` means a = (b = 1).
    ExprPtr left = Conditional();
    if (cur_.kind != Tok::Punct) return left;
    Op op = Op::Add;
    bool compound = AssignOp(cur_.text, op);
    if (!compound && cur_.text != "=") return left;
    // `(a, b) = f()` arrives as a CommaExpr that Primary marked as a list because of its
    // parentheses. `(a) = 1` has no comma, comes through as plain a and is an ordinary assignment.
    if (auto* list = dynamic_cast<CommaExpr*>(left.get()); list && list->list && !compound) {
      auto d = Make<DestructureExpr>(line);
      for (auto& t : list->items) CheckTarget(*t);
      Advance();
      d->targets = std::move(list->items);
      d->value = Assignment();
      return d;
    }
    CheckTarget(*left);
    Advance();
    auto a = Make<AssignExpr>(line);
    a->compound = compound;
    a->op = op;
    a->target = std::move(left);
    a->value = Assignment();
    return a;
  }

  ExprPtr Conditional() {
    int line = cur_.line;
    ExprPtr c = Binary(0);
    if (!cur_.IsPunct("?")) return c;
    Advance();
    auto e = Make<ConditionalExpr>(line);
    e->cond = std::move(c);
    bool savedIn = allowIn_;
    // Between '?' and ':' the end is clear, so `in` is an operator there even in the head of a for
    // loop. The part after ':' follows the surrounding setting again.
    allowIn_ = true;
    e->then = Assignment();
    allowIn_ = savedIn;
    ExpectPunct(":");
    e->otherwise = Assignment();
    return e;
  }

  // The binary operators by precedence level, lowest first (6 is a gap kept
  // between equality and relations).
  struct BinaryOperator {
    std::string_view text;
    int level;
    Op op;
    bool logical;
    bool isAnd;
  };
  // Levels 0 to 10. Binary uses a level as an index into its counters, so a new higher level needs
  // this raised too.
  static constexpr int kBinaryLevels = 11;
  // The Op::Add of the two logical rows is not used: Binary looks at `logical` first and then only
  // at isAnd.
  static constexpr BinaryOperator kBinaryOperators[] = {
      {"||", 0, Op::Add, true, false}, {"&&", 1, Op::Add, true, true},  {"|", 2, Op::BitOr, false, false},
      {"^", 3, Op::BitXor, false, false}, {"&", 4, Op::BitAnd, false, false}, {"==", 5, Op::Eq, false, false},
      {"!=", 5, Op::Ne, false, false},  {"===", 5, Op::StrictEq, false, false}, {"!==", 5, Op::StrictNe, false, false},
      {"<", 7, Op::Lt, false, false},   {"<=", 7, Op::Le, false, false}, {">", 7, Op::Gt, false, false},
      {">=", 7, Op::Ge, false, false},  {"<<", 8, Op::Shl, false, false}, {">>", 8, Op::Shr, false, false},
      {">>>", 8, Op::UShr, false, false}, {"+", 9, Op::Add, false, false}, {"-", 9, Op::Sub, false, false},
      {"*", 10, Op::Mul, false, false}, {"/", 10, Op::Div, false, false}, {"%", 10, Op::Mod, false, false},
  };
  static constexpr BinaryOperator kInstanceOf{"instanceof", 7, Op::InstanceOf, false, false};
  static constexpr BinaryOperator kIn{"in", 7, Op::In, false, false};
  static constexpr BinaryOperator kLike{"like", 7, Op::Like, false, false};

  // The binary operator the current token is, if it is one.
  const BinaryOperator* BinaryOp() const {
    std::string_view t = cur_.text;
    if (cur_.kind == Tok::Keyword) {
      if (SameText(t, "instanceof")) return &kInstanceOf;
      // When `in` is not allowed no operator is reported, so the expression ends before it.
      if (SameText(t, "in") && allowIn_) return &kIn;
      if (SameText(t, "like")) return &kLike;
      return nullptr;
    }
    if (cur_.kind != Tok::Punct) return nullptr;
    for (const BinaryOperator& o : kBinaryOperators)
      if (o.text[0] == t[0] && SameText(o.text, t)) return &o;
    return nullptr;
  }

  // The operators of `level` and above, each level left to right: an operand
  // is followed by operators of falling (or equal) levels only, since the
  // right operand of one takes all that bind more tightly.
  ExprPtr Binary(int level) {
    ExprPtr left = Unary();
    // The tree of a chain is as deep as the chain is long, and so is its evaluation.
    int operands[kBinaryLevels] = {};
    for (;;) {
      const BinaryOperator* o = BinaryOp();
      if (!o || o->level < level) return left;
      int line = cur_.line;
      Advance();
      // Asking for the next higher level makes equal operators group to the left. In `a - b * c -
      // d` the first '-' (level 9) calls Binary(10), which takes b * c and stops at the second
      // '-'; the loop then builds (a - (b * c)) - d.
      ExprPtr right = Binary(o->level + 1);
      if (o->logical) {
        auto e = Make<LogicalExpr>(line);
        e->isAnd = o->isAnd;
        e->left = std::move(left);
        e->right = std::move(right);
        left = std::move(e);
      } else {
        auto e = Make<BinaryExpr>(line);
        e->op = o->op;
        e->left = std::move(left);
        e->right = std::move(right);
        left = std::move(e);
      }
      // Counted per level within this loop, so long runs of different operators do not add up to
      // one limit. Operators taken by the right operand are counted in its own call.
      if (++operands[o->level] > kMaxChain) Fail("Expression too long");
    }
  }

  ExprPtr Unary() {
    Nesting guard(*this);
    int line = cur_.line;
    if (cur_.kind == Tok::Punct) {
      std::string_view t = cur_.text;
      Op op = Op::Not;
      bool unary = true;
      if (SameText(t, "!")) op = Op::Not;
      else if (SameText(t, "-")) op = Op::Neg;
      else if (SameText(t, "+")) op = Op::Plus;
      else if (SameText(t, "~")) op = Op::BitNot;
      else unary = false;
      if (unary) {
        Advance();
        auto e = Make<UnaryExpr>(line);
        e->op = op;
        // Takes a whole postfix expression but no binary operator: `-a.b * c` is (-(a.b)) * c.
        e->operand = Unary();
        // Fold negative literals so -2147483648 and -1.5 are constants.
        if (op == Op::Neg) {
          if (auto* lit = dynamic_cast<LiteralExpr*>(e->operand.get())) {
            const Value& v = lit->value;
            // Negating as unsigned avoids signed overflow: 5 becomes 0 - 5 = 4294967295 - 4, which
            // is -5 as int32_t, and -2147483648 comes back as itself. The operand replaces the
            // unary node, so an outer minus can fold again: `- -5` ends as the literal 5.
            if (v.IsInteger()) { lit->value = Value::Integer(static_cast<int32_t>(0u - static_cast<uint32_t>(v.AsInteger()))); return std::move(e->operand); }
            if (v.IsFloat()) { lit->value = Value::Float(-v.AsFloat()); return std::move(e->operand); }
            if (v.IsLength()) { lit->value = Value::Length(-v.AsFloat(), v.LengthUnit()); return std::move(e->operand); }
          }
        }
        return e;
      }
      if (SameText(t, "++") || SameText(t, "--")) {
        bool inc = SameText(t, "++");
        Advance();
        auto e = Make<IncDecExpr>(line);
        e->prefix = true;
        e->increment = inc;
        e->target = Unary();
        CheckTarget(*e->target);
        return e;
      }
    }
    if (cur_.IsKeyword("typeof")) {
      Advance();
      auto e = Make<UnaryExpr>(line);
      e->op = Op::TypeOf;
      e->operand = Unary();
      return e;
    }
    if (cur_.IsKeyword("delete")) {
      Advance();
      auto e = Make<DeleteExpr>(line);
      e->target = Unary();
      // Only `a.b` and `a[k]` name something inside an object that can be removed; plain variables
      // are refused.
      if (e->target->lkind != LKind::Member && e->target->lkind != LKind::Index)
        Fail("delete needs a member or an index");
      return e;
    }
    return Postfix();
  }

  ExprPtr Postfix() {
    ExprPtr e = CallMember(Primary());
    // A '++' on a new line belongs to the next statement, so `a` and `++b` on two lines stay
    // apart.
    if (cur_.kind == Tok::Punct && (SameText(cur_.text, "++") || SameText(cur_.text, "--")) && !cur_.newlineBefore) {
      auto p = Make<IncDecExpr>(cur_.line);
      p->prefix = false;
      p->increment = SameText(cur_.text, "++");
      CheckTarget(*e);
      p->target = std::move(e);
      Advance();
      return p;
    }
    return e;
  }

  // `this super` is the this of the enclosing function, `this super super` of
  // the one around that: the outer function keeps its this in a slot that the
  // inner one reads like a captured variable.
  ExprPtr OuterThis(int line) {
    int depth = 0;
    FnCtx* f = fn_;
    while (AcceptKeyword("super")) {
      f = f->parent;
      ++depth;
      if (!f) Fail("'this super' needs an enclosing function");
    }
    // The slot is reserved the first time an inner function asks, possibly while the outer one is
    // still being parsed, and shared by later requests. It has no entry in the blocks, so NameRef
    // cannot find it. The outermost activation that can be reached is the file's.
    if (f->code->thisSlot < 0) f->code->thisSlot = f->code->slotCount++;
    auto e = Make<LocalExpr>(line);
    e->depth = depth;
    e->slot = f->code->thisSlot;
    e->readonly = true;
    e->name = program_->Intern(u"this");
    return e;
  }

  ExprPtr PostfixFrom(ExprPtr start) { return CallMember(std::move(start)); }

  // Comes in just after the '(' and consumes the ')'. `f(a,)` has one argument, whereas `f(,)`
  // fails, since the first item must be an expression.
  std::vector<ExprPtr> Arguments() {
    std::vector<ExprPtr> args;
    bool savedIn = allowIn_;
    allowIn_ = true;
    if (!cur_.IsPunct(")")) {
      do {
        if (cur_.IsPunct(")")) break;  // trailing comma
        args.push_back(Assignment());
      } while (AcceptPunct(","));
    }
    ExpectPunct(")");
    allowIn_ = savedIn;
    return args;
  }

  static bool IsStringizerName(Name name) { return !name.str().empty() && name.str()[0] == u'$'; }

  // A stringizer's literal text as the tree keeps it, for as long as the page
  // lives: decoding reserves a unit per byte, twice what most texts of other
  // scripts than Latin need, so those are trimmed to their length.
  static Value KeptText(std::string_view utf8) {
    std::u16string text = Utf8ToUtf16(utf8);
    // In well-formed text the two lengths agree only if each character is a single byte, and then
    // there is nothing to trim. A character of two bytes, such as é, becomes one unit and leaves
    // room to give back.
    if (text.size() != utf8.size()) text.shrink_to_fit();
    return Value::String(std::move(text));
  }

  // Reads the text between the parentheses of a call of a $-named function
  // into raw_ and gives the index of its first part.
  size_t ReadStringizerText() {
    // cur_ is '(' and the lexer stands right after it.
    if (!cur_.IsPunct("(")) Fail("Expected '(' after a stringizer name");
    // An index and not a pointer, since raw_ can be reallocated by stringizers nested in this one.
    // The '(' must still be the current token here: one more Advance would read part of the raw
    // text as a token.
    size_t first = raw_.size();
    lex_.ReadRaw(raw_);
    return first;
  }
  bool IsTextOnly(size_t first) const { return raw_.size() == first + 1 && !raw_[first].isExpr; }
  // Past the closing ')' of the stringizer text whose parts start at `first`.
  void EndStringizer(size_t first) {
    raw_.resize(first);
    // The closing ')' was read as part of the raw text and not by Advance, so the flag it would
    // have cleared is cleared here, before the next token is read. A slash after `$(text)` then
    // divides.
    regexAllowed_ = false;
    Advance();
  }

  // The arguments of the stringizer text read from `first` on: literal parts
  // become strings, {expr} parts expressions.
  std::vector<ExprPtr> StringizerArguments(size_t first) {
    std::vector<ExprPtr> args;
    args.reserve(raw_.size() - first);
    // The size is read anew on each pass: a nested stringizer adds parts but cuts raw_ back to its
    // own start when it ends, so the bound is this text's end again.
    for (size_t i = first; i < raw_.size(); ++i) {
      const RawPart p = raw_[i];  // a copy: a nested stringizer adds to raw_
      if (!p.isExpr) {
        auto lit = Make<LiteralExpr>(p.line);
        lit->value = KeptText(p.text);
        args.push_back(std::move(lit));
        continue;
      }
      Lexer savedLex = lex_;
      Token savedCur = std::move(cur_);
      bool savedRegex = regexAllowed_;
      // The expression is parsed in place by a lexer over just its own text, starting at its own
      // line so that errors point there. fn_ is unchanged, so the expression sees the local
      // variables around it. The outer lexer is put back afterwards and continues behind the
      // stringizer.
      lex_ = Lexer(p.text, p.line);
      regexAllowed_ = true;
      Advance();
      args.push_back(Expression());
      // The whole part must be one expression: `{a b}` stops at b and fails.
      if (cur_.kind != Tok::Eof) Fail("Unexpected " + Describe(cur_) + " in a stringizer expression");
      lex_ = savedLex;
      cur_ = std::move(savedCur);
      regexAllowed_ = savedRegex;
    }
    EndStringizer(first);
    return args;
  }

  // object.$name(text); String.$(text) without {expression} parts is the
  // literal of the string tables and takes no call, member or argument nodes.
  ExprPtr MemberStringizer(ExprPtr object, Name name, int line) {
    size_t first = ReadStringizerText();
    // The object must have resolved to a scoped name: a local variable called String is a
    // LocalExpr and takes the general way below. The same test makes the casts to ScopedExpr
    // valid.
    if (IsTextOnly(first) && name == u"$" && object->lkind == LKind::Scoped &&
        static_cast<const ScopedExpr*>(object.get())->name == u"String") {
      auto t = Make<StringizerTextExpr>(line);
      // Taken before EndStringizer, which drops the part from raw_.
      t->text = KeptText(raw_[first].text);
      EndStringizer(first);
      spareScoped_.reset(static_cast<ScopedExpr*>(object.release()));
      return t;
    }
    auto m = Make<MemberExpr>(line);
    m->name = name;
    m->object = std::move(object);
    auto c = Make<CallExpr>(line);
    c->args = StringizerArguments(first);
    c->callee = std::move(m);
    return c;
  }

  ExprPtr CallMember(ExprPtr e) {
    for (int links = 0;; ++links) {
      if (links > kMaxChain) Fail("Expression too long");
      int line = cur_.line;
      if (AcceptPunct(".")) {
        Name name = ExpectMemberName();
        if (IsStringizerName(name) && cur_.IsPunct("(")) {
          e = MemberStringizer(std::move(e), name, line);
          continue;
        }
        auto m = Make<MemberExpr>(line);
        m->name = name;
        m->object = std::move(e);
        e = std::move(m);
        continue;
      }
      if (AcceptPunct("[")) {
        auto ix = Make<IndexExpr>(line);
        ix->object = std::move(e);
        bool savedIn = allowIn_;
        allowIn_ = true;
        ix->key = Expression();
        allowIn_ = savedIn;
        ExpectPunct("]");
        e = std::move(ix);
        continue;
      }
      // Line breaks are not looked at here, so a '(' at the start of the next line continues the
      // expression as a call; the same holds for '.' and '['.
      if (cur_.IsPunct("(")) {
        Advance();
        auto c = Make<CallExpr>(line);
        c->args = Arguments();
        // True for a call made directly on `super.name`, but not for `super.a.b()`, where a member
        // has been added in between. It must be worked out before e is moved into the callee.
        c->superMember = links == 0 && dynamic_cast<const SuperMemberExpr*>(e.get());
        c->callee = std::move(e);
        e = std::move(c);
        continue;
      }
      return e;
    }
  }

  ExprPtr Primary() {
    int line = cur_.line;
    // Each case takes what it needs from cur_ before Advance overwrites it, and leaves cur_ on the
    // token after the operand.
    switch (cur_.kind) {
      case Tok::Integer: {
        auto l = Make<LiteralExpr>(line);
        l->value = Value::Integer(cur_.ival);
        Advance();
        return l;
      }
      case Tok::Float: {
        auto l = Make<LiteralExpr>(line);
        l->value = Value::Float(cur_.fval);
        Advance();
        return l;
      }
      case Tok::Length: {
        auto l = Make<LiteralExpr>(line);
        l->value = Value::Length(cur_.fval, cur_.unit);
        Advance();
        return l;
      }
      case Tok::String: {
        auto l = Make<LiteralExpr>(line);
        l->value = Value::String(cur_.str);
        Advance();
        return l;
      }
      case Tok::Symbol: {
        auto l = Make<LiteralExpr>(line);
        l->value = Value::Symbol(Utf8ToUtf16(cur_.text));
        Advance();
        return l;
      }
      case Tok::RegExp: {
        auto r = Make<RegExpExpr>(line);
        r->pattern = Utf8ToUtf16(cur_.text);
        r->flags = Utf8ToUtf16(cur_.flags);
        Advance();
        return r;
      }
      case Tok::Ident: {
        Name name = Intern(cur_.text);
        Advance();
        ExprPtr ref = NameRef(name, line);
        if (IsStringizerName(name) && cur_.IsPunct("(")) {
          auto c = Make<CallExpr>(line);
          c->args = StringizerArguments(ReadStringizerText());
          c->callee = std::move(ref);
          return c;
        }
        return ref;
      }
      case Tok::Keyword: {
        std::string_view k = cur_.text;
        if (SameText(k, "this")) {
          Advance();
          if (!cur_.IsKeyword("super")) return Make<ThisExpr>(line);
          return OuterThis(line);
        }
        if (SameText(k, "super")) {
          Advance();
          if (cur_.IsPunct("(")) {
            Advance();
            auto c = Make<CallExpr>(line);
            // The call has no callee node; this flag alone marks it as `super(...)`.
            c->superCall = true;
            c->args = Arguments();
            return c;
          }
          ExpectPunct(".");
          auto m = Make<SuperMemberExpr>(line);
          m->name = ExpectMemberName();
          return m;
        }
        if (SameText(k, "null") || SameText(k, "undefined") || SameText(k, "true") || SameText(k, "false")) {
          auto l = Make<LiteralExpr>(line);
          l->value = SameText(k, "null") ? Value::Null()
                     : SameText(k, "undefined") ? Value()
                                        : Value::Boolean(SameText(k, "true"));
          Advance();
          return l;
        }
        if (SameText(k, "function")) {
          Advance();
          bool named = cur_.kind == Tok::Ident;
          Name name = named ? ExpectIdent() : Name();
          auto f = Make<FunctionExpr>(line);
          f->code = Function(name, line, named);
          return f;
        }
        if (SameText(k, "new")) {
          Advance();
          auto n = Make<NewExpr>(line);
          // Only dotted names are added to the callee, so the first '(' holds the constructor's
          // arguments. In `new a.B(1).c` the callee is a.B, and CallMember then reads c from the
          // new object.
          ExprPtr callee = Primary();
          while (cur_.IsPunct(".")) {
            int l2 = cur_.line;
            Advance();
            auto m = Make<MemberExpr>(l2);
            m->name = ExpectMemberName();
            m->object = std::move(callee);
            callee = std::move(m);
          }
          n->callee = std::move(callee);
          if (AcceptPunct("(")) n->args = Arguments();
          return n;
        }
        break;
      }
      case Tok::Punct: {
        std::string_view t = cur_.text;
        if (SameText(t, "(")) {
          Advance();
          bool savedIn = allowIn_;
          allowIn_ = true;
          ExprPtr e = Expression();
          allowIn_ = savedIn;
          ExpectPunct(")");
          // The parentheses make the difference between a list of values, which Assignment can
          // also split up as targets, and a plain comma expression.
          if (auto* c = dynamic_cast<CommaExpr*>(e.get())) c->list = true;
          return e;
        }
        if (SameText(t, "[")) {
          Advance();
          auto a = Make<ArrayExpr>(line);
          bool savedIn = allowIn_;
          allowIn_ = true;
          while (!AcceptPunct("]")) {
            a->items.push_back(Assignment());
            // A comma may stand before the closing bracket: `[1, 2,]` has two items.
            if (!AcceptPunct(",")) {
              ExpectPunct("]");
              break;
            }
          }
          allowIn_ = savedIn;
          return a;
        }
        if (SameText(t, "{")) {
          Advance();
          auto o = Make<ObjectExpr>(line);
          bool savedIn = allowIn_;
          allowIn_ = true;
          while (!AcceptPunct("}")) {
            // All key forms end as names: 1 becomes "1", and a symbol counts without its '#', so
            // `#a` and `a` are the same key. keys and values run in parallel, and a repeated key
            // is stored each time in text order.
            Name key;
            if (cur_.kind == Tok::Ident || cur_.kind == Tok::Keyword || cur_.kind == Tok::Symbol)
              key = Intern(cur_.text);
            else if (cur_.kind == Tok::String)
              key = program_->Intern(cur_.str);
            else if (cur_.kind == Tok::Integer)
              key = program_->Intern(Utf8ToUtf16(std::to_string(cur_.ival)));
            else
              Fail("Expected a property name but found " + Describe(cur_));
            Advance();
            ExpectPunct(":");
            o->keys.push_back(key);
            o->values.push_back(Assignment());
            if (!AcceptPunct(",")) {
              // A single ';' is tolerated in place of the last comma, but only right before the
              // '}'.
              AcceptPunct(";");
              ExpectPunct("}");
              break;
            }
          }
          allowIn_ = savedIn;
          return o;
        }
        if (SameText(t, ":")) {
          Advance();
          auto f = Make<FunctionExpr>(line);
          f->code = Lambda(line);
          return f;
        }
        break;
      }
      default:
        break;
    }
    Fail("Unexpected " + Describe(cur_));
  }

  Lexer lex_;
  Token cur_;
  std::unordered_map<std::string_view, Name> names_;  // by their text in the script
  // The String node that a String.$(text) was parsed with and no longer
  // needs: the next name looked up in the namespace chain takes it, which
  // spares a string table two allocations per text.
  std::unique_ptr<ScopedExpr> spareScoped_;
  // The parts of the stringizer texts being parsed, innermost last: a
  // stringizer inside an {expression} part adds its own and takes them away.
  std::vector<RawPart> raw_;
  // True at the start, so that a script may begin with a regular expression.
  bool regexAllowed_ = true;
  bool allowIn_ = true;
  int nesting_ = 0;
  int loops_ = 0;
  int switches_ = 0;
  // Null until ParseFile sets it. It points at an FnCtx on the stack, of the file or of the
  // innermost open FunctionScope.
  FnCtx* fn_ = nullptr;
  std::shared_ptr<Program> program_;
  int classes_ = 0;  // class declarations parsed so far
};

}  // namespace

// Calls may run at the same time, as the ParseAhead workers do: each has its own Parser and
// Program, and the operator tables are constant. On malformed text the SyntaxError passes through
// to the caller, and no partial tree is returned.
std::shared_ptr<Program> ParseProgram(std::string_view text, std::string url) {
  // The tree and its literals come from the host's text and are bounded by
  // it; no script made them, so none pays for them. A page then meets its
  // memory limit alike whether a worker parsed its script ahead or a running
  // script's thread parses it here.
  MeterScope unmetered(nullptr);
  auto program = std::make_shared<Program>();
  program->url = std::move(url);
  Parser p(text, program);
  p.ParseFile();
  return program;
}

}  // namespace scrt::script

// The built-in classes and namespaces, one installer per group.
#pragma once

#include "scrt/script/Interpreter.h"

namespace scrt::script {

void InstallObjectBuiltins(Interpreter& in);    // Object, Function, Symbol, Boolean, Error, Length, stdout
void InstallStringBuiltins(Interpreter& in);    // String
void InstallArrayBuiltins(Interpreter& in);     // Array
void InstallNumberBuiltins(Interpreter& in);    // Integer, Float, Math
void InstallRegExpBuiltins(Interpreter& in);    // RegExp
void InstallJsonBuiltins(Interpreter& in);      // JSON
void InstallDateBuiltins(Interpreter& in);      // Date

// printf-style formatting shared by String.printf and stdout.printf.
std::u16string FormatPrintf(Interpreter& in, const Args& args, size_t first);

// Helpers for native functions.
inline Interpreter& In(Runtime& rt) { return rt.interpreter(); }
const std::u16string& StringArg(Interpreter& in, const Args& args, size_t i, const char* fn);
int32_t IntegerArg(Interpreter& in, const Args& args, size_t i, const char* fn);
// A built-in class or namespace, read-only among the built-ins, whose members
// fill makes when a script first reaches them.
Ref<ScopeObject> MakeClass(Interpreter& in, const char16_t* name, ScopeObject::MemberFill fill);
void MakeNamespace(Interpreter& in, const char16_t* name, ScopeObject::MemberFill fill);

}  // namespace scrt::script

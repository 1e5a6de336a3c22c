/*
 * Wraps the engine's value records so that callers work with C++ strings, lists and functions.
 * Each operation goes through the function table that SAPI() returns and acts on the raw record
 * inside the value. Native functions travel the other way: vfunc hands the engine a heap copy as a
 * tag, Invoke calls it with copied arguments, and Release deletes it.
 */
#include <engine/components>
#include <engine/value>

namespace sciter {

value value::from_string(const std::wstring& text, SC_UINT units) {
  value v;
  components::SAPI()->ValueStringDataSet(&v.raw, reinterpret_cast<SC_LPCWSTR>(text.c_str()),
                                         static_cast<SC_UINT>(text.size()), units);
  return v;
}

value value::from_bool(bool flag) {
  value v;
  components::SAPI()->ValueIntDataSet(&v.raw, flag ? 1 : 0, T_BOOL, 0);
  return v;
}

value value::copy_of(const SCITER_VALUE& record) {
  value v;
  components::SAPI()->ValueCopy(&v.raw, &record);
  return v;
}

SC_UINT value::type() const {
  SC_UINT t = T_UNDEFINED;
  SC_UINT units = 0;
  components::SAPI()->ValueType(&raw, &t, &units);
  return t;
}

// An error string has the same type as plain text, T_STRING, and only its units tell the two
// apart, so type() alone is not enough here.
bool value::is_error_string() const {
  SC_UINT t = T_UNDEFINED;
  SC_UINT units = 0;
  components::SAPI()->ValueType(&raw, &t, &units);
  return t == T_STRING && units == UT_STRING_ERROR;
}

std::wstring value::to_string() const {
  // ValueToString converts a record in place, so the work is done on a copy and this value keeps
  // its type.
  value text = *this;
  if (text.type() != T_STRING) components::SAPI()->ValueToString(&text.raw, CVT_SIMPLE);
  SC_LPCWSTR chars = nullptr;
  SC_UINT count = 0;
  if (components::SAPI()->ValueStringData(&text.raw, &chars, &count) != HV_OK || chars == nullptr) return {};
  return std::wstring(reinterpret_cast<const wchar_t*>(chars), count);
}

std::vector<std::wstring> value::to_string_list() const {
  std::vector<std::wstring> list;
  // Anything but an array gives an empty list, which a caller cannot tell from an array without
  // elements.
  if (type() != T_ARRAY) return list;
  SC_INT count = 0;
  components::SAPI()->ValueElementsCount(&raw, &count);
  for (SC_INT i = 0; i < count; ++i) {
    value element;
    components::SAPI()->ValueNthElementValue(&raw, i, &element.raw);
    list.push_back(element.to_string());
  }
  return list;
}

bool value::int_data(SC_INT& out) const { return components::SAPI()->ValueIntData(&raw, &out) == HV_OK; }

void value::set_item(const std::wstring& key, const value& item) {
  const value k = from_string(key);
  components::SAPI()->ValueSetValueToKey(&raw, &k.raw, &item.raw);
}

namespace {

// Nothing may cross into the engine: the host's functions catch their own
// failures, and a fault that cannot be unwound here takes the UI's failure path.
void SCAPI Invoke(void* tag, SC_UINT argc, const SCITER_VALUE* argv, SCITER_VALUE* retval) {
  components::CallWithExceptionBarrier<int>([&] {
    try {
      std::vector<value> arguments;
      arguments.reserve(argc);
      for (SC_UINT i = 0; i < argc; ++i) arguments.push_back(value::copy_of(argv[i]));
      const value result = (*static_cast<native_function*>(tag))(arguments);
      // The engine gets its own copy because result is destroyed at the end of this block. If the
      // function throws, this line is not reached and retval stays as the engine passed it.
      components::SAPI()->ValueCopy(retval, result.get());
    } catch (...) {
    }
    return 0;
  });
}

void SCAPI Release(void* tag) { delete static_cast<native_function*>(tag); }

}  // namespace

value vfunc(native_function function) {
  value v;
  auto* tag = new native_function(std::move(function));
  // Once this succeeds the engine owns the tag and frees it through Release. On failure it still
  // belongs to us and is deleted before the error is raised.
  if (components::SAPI()->ValueNativeFunctorSet(v.get(), &Invoke, &Release, tag) != HV_OK) {
    delete tag;
    qiv::error::Raise({"engine/value", __LINE__}, qiv::error::OperationFailed);
  }
  return v;
}

}  // namespace sciter

// The host object of the page: a map of native functions bound to the Core.
// Every function but the last catches its failures and gives undefined.
#include <engine/components>

namespace components {
namespace {

constexpr const char* kSource = "engine/core";

// The releasing form of the host object's functions: failures are logged at Debug at the function's line.
template <class Operation>
sciter::native_function Releasing(std::int32_t line, Operation operation) {
  return [line, operation](const std::vector<sciter::value>& arguments) {
    return qiv::error::Releasing({kSource, line}, qiv::logging::LogLevel::Debug,
                                 [&] { return operation(arguments); }, sciter::value::undefined());
  };
}

std::wstring StringArgument(const std::vector<sciter::value>& arguments, std::size_t index) {
  return index < arguments.size() ? arguments[index].to_string() : std::wstring();
}

std::vector<std::wstring> ListArgument(const std::vector<sciter::value>& arguments, std::size_t index) {
  return index < arguments.size() ? arguments[index].to_string_list() : std::vector<std::wstring>();
}

}  // namespace

bool Core::HandleGetHost(HELEMENT, SCRIPTING_METHOD_PARAMS& parameters) {
  using Arguments = std::vector<sciter::value>;
  sciter::value host;
  const auto put = [&host](const wchar_t* name, sciter::native_function function) {
    host.set_item(name, sciter::vfunc(std::move(function)));
  };
  put(L"GetBrand", Releasing(735, [this](const Arguments&) { return GetBrand(); }));
  put(L"ResolveSyscall", Releasing(817, [this](const Arguments& a) { return ResolveSyscall(ListArgument(a, 0)); }));
  put(L"IsValidResource", Releasing(826, [this](const Arguments& a) { return IsValidResource(StringArgument(a, 0)); }));
  put(L"IsValidResourceUrl",
      Releasing(835, [this](const Arguments& a) { return IsValidResourceUrl(StringArgument(a, 0)); }));
  put(L"GetResourceUrl", Releasing(844, [this](const Arguments& a) { return GetResourceUrl(StringArgument(a, 0)); }));
  put(L"EnableWindowLayoutRTL", Releasing(852, [this](const Arguments&) { return SetLayoutRtl(true); }));
  put(L"DisableWindowLayoutRTL", Releasing(860, [this](const Arguments&) { return SetLayoutRtl(false); }));
  put(L"IsEngineShuttingDown", [this](const Arguments&) { return sciter::value::from_bool(shuttingDown); });
  SAPI()->ValueCopy(&parameters.result, host.get());
  return true;
}

sciter::value Core::GetBrand() { return sciter::value::from_string(config->ui.brand); }

sciter::value Core::ResolveSyscall(const std::vector<std::wstring>& strings) {
  if (IsCallPending()) SendResponse(ResponseType::Result, strings);
  return sciter::value::undefined();
}

sciter::value Core::IsValidResource(const std::wstring& path) {
  return sciter::value::from_bool(config->ui.isValidResource(path));
}

sciter::value Core::IsValidResourceUrl(const std::wstring& url) {
  return sciter::value::from_bool(config->ui.isValidResourceUrl(url));
}

sciter::value Core::GetResourceUrl(const std::wstring& path) {
  return sciter::value::from_string(std::wstring(config->ui.getResourceUrl(path)));
}

// The page lays itself out right to left; the window's own layout stays as it is.
sciter::value Core::SetLayoutRtl(bool) { return sciter::value::undefined(); }

}  // namespace components

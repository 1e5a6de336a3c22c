/*
 * Registers a window class from a configuration and creates windows of it. Init stores the
 * configuration, generates the class name and registers the class, keeping the atom that
 * MakeWindow later uses in place of the name. Uninit undoes this in reverse and also serves as the
 * rollback of a failed Init.
 */
#include <engine/components>
#include <engine/winapi>

namespace components {
namespace {
constexpr const char* kSource = "engine/window_class";
}

WindowClass::~WindowClass() { Uninit(); }

void WindowClass::Init(Config&& given) {
  if (config) qiv::error::Raise({kSource, 16}, qiv::error::InvalidState);
  qiv::logging::LogAt({kSource, 17}, qiv::logging::LogLevel::Info, [&] { return "Init " + given.name; });
  if (!given.IsValid()) qiv::error::Raise({kSource, 18}, qiv::error::InvalidArgument);
  ScopeGuard rollback([this] { Uninit(); });
  given.wc.cbSize = sizeof(WNDCLASSEXW);
  config = std::move(given);
  // Runs after the move, because it writes the name pointer into the stored config, and before
  // Register, which reads that pointer.
  StoreClassName();
  Register();
  rollback.Dismiss();
}

void WindowClass::Uninit() noexcept {
  if (!config) return;
  // Comes first because it still needs the instance handle held in config.
  Unregister();
  className.reset();
  config.reset();
}

HWND WindowClass::MakeWindow(WindowParams params) {
  if (!config) qiv::error::Raise({kSource, 51}, qiv::error::InvalidState);
  return CheckedCreateWindowExW(0, MAKEINTATOM(*atom), L"", params.style, params.x, params.y, params.width,
                                params.height, nullptr, nullptr, config->wc.hInstance, params.createParam);
}

std::wstring WindowClass::ClassName() const {
  if (!config) qiv::error::Raise({kSource, 41}, qiv::error::InvalidState);
  return *className;
}

void WindowClass::StoreClassName() {
  className = MakeWindowClassName(config->id);
  // Borrows the buffer of className, so that string must not change while this pointer is in use.
  config->wc.lpszClassName = className->c_str();
}

void WindowClass::Register() { atom = CheckedRegisterClassExW(&config->wc); }

// Windows refuses while a window of the class exists; the wrapper logs that and we forget the atom all the same.
void WindowClass::Unregister() noexcept {
  if (!atom) return;
  CheckedUnregisterClassW(MAKEINTATOM(*atom), config->wc.hInstance);
  atom.reset();
}

}  // namespace components

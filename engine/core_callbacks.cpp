// The engine's calls into the Core: resources served from the UI archive,
// engine notifications, element events and the page's request for the host object.
#include <engine/components>
#include <engine/sapi>

#include <cstring>

namespace components {
namespace {

constexpr const char* kSource = "engine/core";
constexpr std::wstring_view kAppScheme = L"this://app/";

void LogInfo(std::int32_t line, const char* text) { qiv::logging::LogAt({kSource, line}, qiv::logging::LogLevel::Info, text); }

// May be called only inside a catch block: it rethrows the current exception to find its type, and
// without one the program would terminate.
void LogFailure(std::int32_t line) {
  try {
    throw;
  } catch (const std::exception& e) {
    qiv::logging::LogAt({kSource, line}, qiv::logging::LogLevel::Debug, e.what());
  } catch (...) {
    qiv::logging::LogAt({kSource, line}, qiv::logging::LogLevel::Debug, "Unknown error");
  }
}

}  // namespace

// The engine calls this from its own code, which no C++ exception may cross. An error is logged,
// the shutdown is started and 0 goes back to the engine; the outer barrier is there for what fails
// during that handling itself.
SC_UINT SCAPI Core::HostProcedure(LPSCITER_CALLBACK_NOTIFICATION notification, void*) {
  return CallWithExceptionBarrier<SC_UINT>([&]() -> SC_UINT {
    Core& core = Instance();
    try {
      return core.OnHostNotification(notification);
    } catch (...) {
      LogFailure(206);
    }
    core.OnExceptionRaised();
    return 0;
  });
}

SC_UINT Core::OnHostNotification(LPSCITER_CALLBACK_NOTIFICATION notification) {
  switch (notification->code) {
    case SC_LOAD_DATA:
      return OnLoadData(*reinterpret_cast<const SCN_LOAD_DATA*>(notification));
    case SC_DATA_LOADED:
      return 0;
    case SC_ATTACH_BEHAVIOR:
      return OnAttachBehavior(*reinterpret_cast<const SCN_ATTACH_BEHAVIOR*>(notification));
    case SC_ENGINE_DESTROYED:
      LogInfo(639, "SC_ENGINE_DESTROYED");
      return 0;
    case SC_POSTED_NOTIFICATION:
      LogInfo(644, "SC_POSTED_NOTIFICATION");
      return 0;
    case SC_GRAPHICS_CRITICAL_FAILURE:
      LogInfo(649, "SC_GRAPHICS_CRITICAL_FAILURE");
      // HostProcedure catches this and starts the shutdown, so losing the graphics ends the UI.
      qiv::error::Raise({kSource, 650}, qiv::error::OperationFailed);
    case SC_KEYBOARD_REQUEST:
      LogInfo(654, "SC_KEYBOARD_REQUEST");
      return 0;
    case SC_INVALIDATE_RECT:
      return 0;
    // A code not listed here starts the shutdown as well, though without an exception or a log
    // line here. A new notification of the engine therefore needs its own case.
    default:
      OnExceptionRaised();
      return 0;
  }
}

// Accepted addresses are answered from the archive at once. A missing address is treated as empty
// text.
SC_UINT Core::OnLoadData(const SCN_LOAD_DATA& notification) {
  const std::wstring uri = notification.uri ? std::wstring(notification.uri) : std::wstring();
  qiv::logging::LogAt({kSource, 598}, qiv::logging::LogLevel::Info,
                      [&] { return qiv::logging::WideToUtf8(L"SC_LOAD_DATA '" + uri + L"'"); });
  if (config->ui.isValidResourceUrl(uri)) {
    const std::wstring path = uri.substr(kAppScheme.size());
    SC_LPCBYTE data = nullptr;
    SC_UINT size = 0;
    CheckedSciterGetArchiveItem(*archive, path.c_str(), &data, &size);
    CheckedSciterDataReady(notification.hwnd, notification.uri, data, size);
    return LOAD_OK;
  }
  // Only a debug build lets the engine fetch what lies outside the archive by itself.
  const bool outsideApp = uri.compare(0, kAppScheme.size(), kAppScheme) != 0;
  // An address under the scheme that failed the test above is discarded even in a debug build.
  return config->ui.debug && outsideApp ? LOAD_OK : LOAD_DISCARD;
}

SC_UINT Core::OnAttachBehavior(const SCN_ATTACH_BEHAVIOR& notification) {
  qiv::logging::LogAt({kSource, 627}, qiv::logging::LogLevel::Info, [&] {
    return std::string("SC_ATTACH_BEHAVIOR '") + (notification.behaviorName ? notification.behaviorName : "") + "'";
  });
  // The engine's built-in behaviours serve every page: the host adds none of its own.
  return FALSE;
}

SC_BOOL SCAPI Core::ElementProcedure(void*, HELEMENT element, SC_UINT group, void* parameters) {
  return CallWithExceptionBarrier<SC_BOOL>([&]() -> SC_BOOL {
    Core& core = Instance();
    try {
      return core.OnElementEvent(element, group, parameters);
    } catch (...) {
      LogFailure(287);
    }
    core.OnExceptionRaised();
    return FALSE;
  });
}

SC_BOOL Core::OnElementEvent(HELEMENT element, SC_UINT group, void* parameters) {
  // Must be answered before the switch: here the parameters point to a number to fill in, not to
  // an event. Asking for all groups is why the switch has to name so many.
  if (group == SUBSCRIPTIONS_REQUEST) {
    *static_cast<SC_UINT*>(parameters) = HANDLE_ALL;
    return TRUE;
  }
  switch (group) {
    case HANDLE_INITIALIZATION:
      return TRUE;
    case HANDLE_MOUSE:
    case HANDLE_KEY:
    case HANDLE_FOCUS:
    case HANDLE_SCROLL:
    case HANDLE_TIMER:
    case HANDLE_SIZE:
    case HANDLE_DRAW:
    case HANDLE_DATA_ARRIVED:
    case HANDLE_BEHAVIOR_EVENT:
    case HANDLE_METHOD_CALL:
    case HANDLE_EXCHANGE:
    case HANDLE_GESTURE:
    case HANDLE_SOM:
      // FALSE tells the engine that the event was not consumed, so the page's own handling goes
      // on.
      return FALSE;
    case HANDLE_SCRIPTING_METHOD_CALL:
      return HandleScriptingMethodCall(element, *static_cast<SCRIPTING_METHOD_PARAMS*>(parameters)) ? TRUE : FALSE;
    // As with notifications, an unknown group starts the shutdown.
    default:
      OnExceptionRaised();
      return FALSE;
  }
}

// The page can call one name here, matched exactly and without arguments. GetHost with one
// argument, or a call without a name, is reported as unhandled.
bool Core::HandleScriptingMethodCall(HELEMENT element, SCRIPTING_METHOD_PARAMS& parameters) {
  if (parameters.name && std::strcmp(parameters.name, "GetHost") == 0 && parameters.argc == 0)
    return HandleGetHost(element, parameters);
  return false;
}

}  // namespace components

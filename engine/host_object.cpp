// The host object of the page: a map of native functions bound to the Core.
// Every function but the last catches its failures and gives undefined.
#include <engine/components>

namespace components {
namespace {

constexpr const char* kSource = "engine/core";

// The releasing form of the host object's functions: failures are logged at Debug at the function's line.
template <class Operation>
sciter::native_function Releasing(std::int32_t line, Operation operation) {
  // The line and the operation are captured by value because the function outlives this call: it
  // is stored in the host map and runs whenever the page calls it.
  return [line, operation](const std::vector<sciter::value>& arguments) {
    return qiv::error::Releasing({kSource, line}, qiv::logging::LogLevel::Debug,
                                 [&] { return operation(arguments); }, sciter::value::undefined());
  };
}

// An argument the page left out reads as an empty string, so a handler sees a missing text and an
// empty one alike.
std::wstring StringArgument(const std::vector<sciter::value>& arguments, std::size_t index) {
  return index < arguments.size() ? arguments[index].to_string() : std::wstring();
}

// A missing list reads as empty. The message boxes then refuse it by its count, while
// ResolveSyscall takes it as a reply without strings.
std::vector<std::wstring> ListArgument(const std::vector<sciter::value>& arguments, std::size_t index) {
  return index < arguments.size() ? arguments[index].to_string_list() : std::vector<std::wstring>();
}

// False for a missing argument, for one that int_data cannot read, and for zero; other numbers
// count as true.
bool BoolArgument(const std::vector<sciter::value>& arguments, std::size_t index) {
  SC_INT data = 0;
  return index < arguments.size() && arguments[index].int_data(data) && data != 0;
}

// One of the six button sets of the page's message boxes.
struct ButtonSet {
  // The key under which the page finds the function in the host map.
  const wchar_t* name;
  UINT type;
  // The button texts in the order in which the page passes its own. Their number also fixes how
  // many strings a call must bring, and each must match a text in DefaultButtonLabels, because
  // LabelAndCentre finds the page's label by it.
  std::vector<std::wstring_view> defaults;
  // Reported when the page passes the wrong number of strings; logLine below is the one logged for
  // a failure of the function as a whole.
  std::int32_t countLine;
  std::int32_t logLine;
};

// The table is static because the handlers keep references to its elements long after
// HandleGetHost has returned.
const std::vector<ButtonSet>& ButtonSets() {
  static const std::vector<ButtonSet> sets{
      {L"MessageBoxOK", MB_OK, {L"OK"}, 874, 888},
      {L"MessageBoxOKCancel", MB_OKCANCEL, {L"OK", L"Cancel"}, 902, 917},
      {L"MessageBoxAbortRetryIgnore", MB_ABORTRETRYIGNORE, {L"Abort", L"Retry", L"Ignore"}, 931, 947},
      {L"MessageBoxYesNoCancel", MB_YESNOCANCEL, {L"Yes", L"No", L"Cancel"}, 961, 977},
      {L"MessageBoxYesNo", MB_YESNO, {L"Yes", L"No"}, 991, 1006},
      {L"MessageBoxRetryCancel", MB_RETRYCANCEL, {L"Retry", L"Cancel"}, 1020, 1035},
  };
  return sets;
}

}  // namespace

// Builds a new map at each call and hands it to the page as the result. The functions hold a plain
// pointer to this Core, so they may run only while it lives.
bool Core::HandleGetHost(HELEMENT, SCRIPTING_METHOD_PARAMS& parameters) {
  using Arguments = std::vector<sciter::value>;
  sciter::value host;
  const auto put = [&host](const wchar_t* name, sciter::native_function function) {
    host.set_item(name, sciter::vfunc(std::move(function)));
  };
  // The number given to Releasing is a label for the log and does not follow the position of the
  // code here.
  put(L"GetBrand", Releasing(735, [this](const Arguments&) { return GetBrand(); }));
  put(L"CenterWindowOnPrimaryDisplay", Releasing(743, [this](const Arguments&) { return CenterWindowOnPrimaryDisplay(); }));
  put(L"ShowWindow", Releasing(751, [this](const Arguments&) { return ShowMainWindow(SW_SHOW); }));
  put(L"HideWindow", Releasing(759, [this](const Arguments&) { return ShowMainWindow(SW_HIDE); }));
  put(L"MinimizeWindow", Releasing(767, [this](const Arguments&) { return ShowMainWindow(SW_MINIMIZE); }));
  put(L"RestoreWindow", Releasing(775, [this](const Arguments&) { return ShowMainWindow(SW_RESTORE); }));
  put(L"ShowWindowBorder", Releasing(783, [this](const Arguments&) { return SetBorderVisible(true); }));
  put(L"HideWindowBorder", Releasing(791, [this](const Arguments&) { return SetBorderVisible(false); }));
  put(L"EnableWindowCloseButton", Releasing(799, [this](const Arguments&) { return SetCloseButtonEnabled(true); }));
  put(L"DisableWindowCloseButton", Releasing(807, [this](const Arguments&) { return SetCloseButtonEnabled(false); }));
  put(L"ResolveSyscall", Releasing(817, [this](const Arguments& a) { return ResolveSyscall(ListArgument(a, 0)); }));
  put(L"IsValidResource", Releasing(826, [this](const Arguments& a) { return IsValidResource(StringArgument(a, 0)); }));
  put(L"IsValidResourceUrl",
      Releasing(835, [this](const Arguments& a) { return IsValidResourceUrl(StringArgument(a, 0)); }));
  put(L"GetResourceUrl", Releasing(844, [this](const Arguments& a) { return GetResourceUrl(StringArgument(a, 0)); }));
  put(L"EnableWindowLayoutRTL", Releasing(852, [this](const Arguments&) { return SetLayoutRtl(true); }));
  put(L"DisableWindowLayoutRTL", Releasing(860, [this](const Arguments&) { return SetLayoutRtl(false); }));
  for (const ButtonSet& set : ButtonSets()) {
    // The set is captured by reference, which stays good after the loop because it names an
    // element of the static table, not a loop copy.
    put(set.name, Releasing(set.logLine, [this, &set](const Arguments& a) {
          const std::vector<std::wstring> strings = ListArgument(a, 0);
          // Three strings come first (text, caption, icon name), then one label for each button.
          // MessageBoxOKCancel thus needs 2 + 3 = 5. The check must precede the indexing below;
          // its error is caught by Releasing, so the page gets undefined and no box appears.
          if (strings.size() != set.defaults.size() + 3)
            qiv::error::Raise({kSource, set.countLine}, qiv::error::InvalidArgument);
          LabelOverrides labels;
          // Pairs each default text with the page's text at the same place: for MessageBoxYesNo,
          // "Yes" takes strings[3] and "No" takes strings[4].
          for (std::size_t i = 0; i < set.defaults.size(); ++i) labels[set.defaults[i]] = strings[3 + i];
          // The page's second argument, outside the list, asks for right-to-left reading. The
          // result is the default text of the pressed button, such as "Cancel", whatever label the
          // page gave it.
          return ShowMessageBox(strings[0], strings[1], strings[2], labels, set.type, BoolArgument(a, 1));
        }));
  }
  // The flag is read when the page calls, not when the map is built, so a map obtained earlier
  // still reports a later shutdown.
  put(L"IsEngineShuttingDown", [this](const Arguments&) { return sciter::value::from_bool(shuttingDown); });
  // The local host gives up its own value on return, so the result needs a copy of its own.
  SAPI()->ValueCopy(&parameters.result, host.get());
  return true;
}

sciter::value Core::GetBrand() { return sciter::value::from_string(config->ui.brand); }

sciter::value Core::ResolveSyscall(const std::vector<std::wstring>& strings) {
  // Without a pending call there is nobody to answer, and the reply is dropped without an error.
  if (!IsCallPending()) return sciter::value::undefined();
  // While a close decision is open the reply is kept in heldReply instead of being sent. A second
  // reply in that time replaces the first.
  if (closeDecisions > 0)
    heldReply = strings;
  else
    SendResponse(ResponseType::Result, strings);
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

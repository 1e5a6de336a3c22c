/*
 * Passes string lists over the NSIS stack in both directions, with the count on top and the
 * strings below it in order. A wrong count raises before a string is popped, but the count itself
 * is already gone.
 */
#include <engine/nsis>

#include <nsiscpp/string>

#include <climits>

namespace components {
namespace {
constexpr const char* kSource = "engine/nsis";
}

StringList PopArguments(int expected) {
  const int count = popint();
  if (count < 0) qiv::error::Raise({kSource, 14}, qiv::error::InvalidArgument);
  if (count != expected) qiv::error::Raise({kSource, 17}, qiv::error::InvalidArgument);
  StringList arguments;
  arguments.reserve(count);
  for (int i = 0; i < count; ++i) arguments.push_back(nsiscpp::PopStackString(false));
  return arguments;
}

void PushResults(const StringList& results) {
  if (results.size() > static_cast<std::size_t>(INT_MAX)) qiv::error::Raise({kSource, 34}, qiv::error::SizeTooLarge);
  // Pushed last to first, so that the script pops them in order: for {"a", "b"} the stack receives
  // "b", "a", "2", and the script gets 2, then "a", then "b".
  for (auto it = results.rbegin(); it != results.rend(); ++it) pushstring(it->c_str());
  pushint(static_cast<int>(results.size()));
}

std::mutex& PluginMutex() {
  static std::mutex mutex;
  return mutex;
}

const StringList& EmptyStringList() {
  static const StringList empty;
  return empty;
}

}  // namespace components

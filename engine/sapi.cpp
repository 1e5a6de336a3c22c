/*
 * Keeps the Sciter function table; SAPI fixes its pointer at the first call, so _SAPI must have
 * stored the table before.
 */
#include <engine/sapi>

#include <atomic>

namespace components {

ISciterAPI* _SAPI(ISciterAPI* table) {
  static std::atomic<ISciterAPI*> kept{nullptr};
  if (table) kept.store(table);
  return kept.load();
}

ISciterAPI* SAPI() {
  static ISciterAPI* const table = _SAPI();
  return table;
}

}  // namespace components

/*
 * Stores the members in one vector and finds them by a linear scan while there are fewer than
 * eight, then through a hash table of positions into that vector. Find picks the path by whether
 * index_ is empty, so Set, Remove and Clear keep it filled only from kIndexFrom entries on.
 */
#include "scrt/script/PropMap.h"

#include <functional>

namespace scrt::script {

namespace {
size_t HashOf(std::u16string_view key) { return std::hash<std::u16string_view>()(key); }
// Keys are short and mostly differ in length or early on: compared in place,
// without a call of memcmp for each.
bool SameKey(const std::u16string& a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < b.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}
}  // namespace

PropMap::Entry* PropMap::Find(std::u16string_view key) {
  if (index_.empty()) {
    for (auto& e : entries_)
      if (SameKey(e.key, key)) return &e;
    return nullptr;
  }
  size_t mask = index_.size() - 1;
  // At most half the slots are in use, so the probe always meets a free one and ends.
  for (size_t i = HashOf(key) & mask;; i = (i + 1) & mask) {
    int32_t pos = index_[i];
    if (pos < 0) return nullptr;
    if (SameKey(entries_[pos].key, key)) return &entries_[pos];
  }
}

PropMap::Entry& PropMap::Set(std::u16string_view key, Value value) {
  if (Entry* e = Find(key)) {
    e->value = std::move(value);
    return *e;
  }
  entries_.push_back(Entry{std::u16string(key), std::move(value), false});
  NoteShapeChange();
  if (entries_.size() >= kIndexFrom) {
    // The eighth entry builds 32 slots; the seventeenth would fill more than half of them, and the
    // table grows to 128.
    if (entries_.size() * 2 > index_.size())
      Rebuild();
    else
      IndexInsert(entries_.size() - 1);
  }
  return entries_.back();
}

bool PropMap::Remove(std::u16string_view key) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].key == key) {
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
      NoteShapeChange();
      // Erasing moved the later entries down by one, so the stored positions no longer hold.
      if (entries_.size() >= kIndexFrom)
        Rebuild();
      else
        index_.clear();
      return true;
    }
  }
  return false;
}

void PropMap::Clear() {
  std::vector<Entry>().swap(entries_);
  index_.clear();
  NoteShapeChange();
}

void PropMap::Rebuild() {
  size_t n = 16;
  while (n < entries_.size() * 4) n *= 2;
  index_.assign(n, -1);
  for (size_t i = 0; i < entries_.size(); ++i) IndexInsert(i);
}

void PropMap::IndexInsert(size_t pos) {
  size_t mask = index_.size() - 1;
  size_t i = HashOf(entries_[pos].key) & mask;
  while (index_[i] >= 0) i = (i + 1) & mask;
  index_[i] = static_cast<int32_t>(pos);
}

}  // namespace scrt::script

// Named members of objects, namespaces and classes, kept in insertion order
// (for-in yields them in that order) with a hash index once they grow.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scrt/script/Value.h"

namespace scrt::script {

class PropMap {
 public:
  struct Entry {
    std::u16string key;
    Value value;
    bool readonly = false;
  };

  Entry* Find(std::u16string_view key);
  const Entry* Find(std::u16string_view key) const { return const_cast<PropMap*>(this)->Find(key); }
  // Inserts or overwrites; returns the entry.
  Entry& Set(std::u16string_view key, Value value);
  bool Remove(std::u16string_view key);
  void Clear();
  // Room for n entries, for a map whose size is known (an object literal's).
  void Reserve(size_t n) { entries_.reserve(n); }

  // Counts in *counter every change of the set of keys (not of values): the
  // members of namespaces and classes report to their heap, so that names
  // found once can be used again until some scope gains or loses a member.
  void CountShapeChanges(uint64_t* counter) { shapes_ = counter; }
  void NoteShapeChange() {
    if (shapes_) ++*shapes_;
  }

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const std::vector<Entry>& entries() const { return entries_; }
  std::vector<Entry>& entries() { return entries_; }

 private:
  static constexpr size_t kIndexFrom = 8;
  void Rebuild();
  void IndexInsert(size_t pos);

  std::vector<Entry> entries_;
  std::vector<int32_t> index_;  // open addressing over entry positions; -1 free
  uint64_t* shapes_ = nullptr;
};

}  // namespace scrt::script

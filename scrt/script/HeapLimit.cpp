/*
 * Keeps a per-thread current meter, which MeterScope swaps and restores, and lets HeapCharge pass
 * on only the change in its size.
 */
#include "scrt/script/HeapLimit.h"

namespace scrt::script {
namespace {

thread_local HeapMeter* current = nullptr;

}  // namespace

HeapMeter* HeapMeter::Current() { return current; }

MeterScope::MeterScope(HeapMeter* meter) : saved_(current) { current = meter; }

MeterScope::~MeterScope() { current = saved_; }

void HeapCharge::Set(std::size_t bytes) {
  if (!meter_) {
    if (bytes == 0 || !current) return;
    meter_ = current;
    meter_->Retain();
  }
  if (bytes > bytes_)
    meter_->Charge(bytes - bytes_);
  else
    meter_->Credit(bytes_ - bytes);
  // Set last: if Charge throws, the old size still stands.
  bytes_ = bytes;
  if (bytes_ == 0) {
    meter_->Release();
    meter_ = nullptr;
  }
}

}  // namespace scrt::script

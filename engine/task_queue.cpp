#include <engine/components>

namespace components {
namespace {
constexpr const char* kSource = "engine/task_queue";
}

TaskQueue::~TaskQueue() { Uninit(); }

void TaskQueue::Init(Config&& given) {
  if (config) qiv::error::Raise({kSource, 23}, qiv::error::InvalidState);
  qiv::logging::LogAt({kSource, 24}, qiv::logging::LogLevel::Info, [&] { return "Init " + given.name; });
  if (!given.IsValid()) qiv::error::Raise({kSource, 25}, qiv::error::InvalidArgument);
  ScopeGuard rollback([this] { Uninit(); });
  config = std::move(given);
  slots.emplace(config->size);
  lastIndex = config->size - 1;
  rollback.Dismiss();
}

void TaskQueue::Uninit() noexcept {
  if (!config) return;
  lastIndex.reset();
  slots.reset();
  config.reset();
}

TaskQueue::Ticket TaskQueue::Post(const std::function<void()>& task) {
  if (!config) qiv::error::Raise({kSource, 37}, qiv::error::InvalidState);
  if (!task) qiv::error::Raise({kSource, 38}, qiv::error::InvalidArgument);
  const std::uint32_t index = (static_cast<std::uint32_t>(slots->size()) - 1) & (*lastIndex + 1);
  lastIndex = index;
  Slot& slot = (*slots)[index];
  slot.task = task;
  slot.generation = ++nextGeneration;
  return {index, slot.generation};
}

bool TaskQueue::IsValidId(std::uint32_t id) const { return slots && id < slots->size(); }

void TaskQueue::Run(std::uint32_t id, std::uint32_t generation) {
  if (!config) qiv::error::Raise({kSource, 47}, qiv::error::InvalidState);
  if (!IsValidId(id)) qiv::error::Raise({kSource, 48}, qiv::error::InvalidArgument);
  Slot& slot = (*slots)[id];
  // A message for a task that already ran, or whose slot a later task took, has nothing to run.
  if (!slot.task || slot.generation != generation) return;
  // Taken out before it runs: the task may post tasks, even into its own slot.
  const std::function<void()> task = std::move(slot.task);
  slot.task = nullptr;
  task();
}

}  // namespace components

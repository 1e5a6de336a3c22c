#include "dom/Animations.h"

#include <algorithm>

namespace scrt::dom {

Animations::~Animations() {
  for (const auto& [id, r] : running) timers.Cancel(r.timer);
}

Animations::AnimationId Animations::Start(const std::shared_ptr<Element>& element, std::int64_t durationMs, Step step,
                                          End end) {
  AnimationId id = nextId++;
  Running r{element, timers.GetClock().NowMs(), std::max<std::int64_t>(durationMs, 0), std::move(step), std::move(end),
            0};
  r.timer = timers.Schedule(frameMs, [this, id] { Tick(id); });
  running.emplace(id, std::move(r));
  return id;
}

void Animations::Tick(AnimationId id) {
  auto it = running.find(id);
  if (it == running.end()) return;
  Running& r = it->second;
  if (r.element.expired()) return Finish(id);
  std::int64_t elapsed = timers.GetClock().NowMs() - r.start;
  double progress = r.duration == 0 ? 1.0 : std::min(1.0, static_cast<double>(elapsed) / r.duration);
  // The step may stop or restart animations, this one included.
  Step step = r.step;
  bool goOn = step ? step(progress) : true;
  it = running.find(id);
  if (it == running.end()) return;
  if (!goOn || progress >= 1.0) return Finish(id);
  // The next step keeps the beat counted from the start: the time the step
  // and its frame took is not added to every pause.
  std::int64_t since = timers.GetClock().NowMs() - it->second.start;
  std::int64_t late = frameMs > 0 ? since % frameMs : 0;
  it->second.timer = timers.Schedule(frameMs - late, [this, id] { Tick(id); });
}

void Animations::Stop(AnimationId id) {
  auto it = running.find(id);
  if (it == running.end()) return;
  timers.Cancel(it->second.timer);
  Finish(id);
}

void Animations::Finish(AnimationId id) {
  auto it = running.find(id);
  if (it == running.end()) return;
  End end = std::move(it->second.end);
  running.erase(it);
  if (end) end();
}

}  // namespace scrt::dom

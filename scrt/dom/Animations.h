// Element animations: a step function called on the UI thread's timers with
// the progress from 0 to 1 (it may stop the animation by answering false)
// and an end function that runs once when the animation is over, however it
// ends. The last step always sees the progress 1.0.
#pragma once

#include "dom/Timers.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace scrt::dom {

class Element;

class Animations {
public:
  using AnimationId = std::uint64_t;
  using Step = std::function<bool(double progress)>;
  using End = std::function<void()>;

  // frameMs is the pause between two steps.
  explicit Animations(TimerQueue& timers, std::int64_t frameMs = 16) : timers(timers), frameMs(frameMs) {}
  // Running animations end without their end functions: nothing is left to
  // complete once the view is gone.
  ~Animations();
  Animations(const Animations&) = delete;
  Animations& operator=(const Animations&) = delete;

  // The animation belongs to the element: it stops (and ends) when the
  // element is gone.
  AnimationId Start(const std::shared_ptr<Element>& element, std::int64_t durationMs, Step step, End end);
  // Ends the animation now: no further step, the end function runs.
  void Stop(AnimationId id);
  bool IsRunning(AnimationId id) const { return running.count(id) != 0; }
  std::size_t Count() const { return running.size(); }

private:
  struct Running {
    std::weak_ptr<Element> element;
    std::int64_t start;
    std::int64_t duration;
    Step step;
    End end;
    TimerQueue::TimerId timer;
  };
  void Tick(AnimationId id);
  void Finish(AnimationId id);

  TimerQueue& timers;
  std::int64_t frameMs;
  std::map<AnimationId, Running> running;
  AnimationId nextId = 1;
};

}  // namespace scrt::dom

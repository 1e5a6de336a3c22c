/*
 * Drives Animations and TimerQueue on a virtual clock, so timing is exact and no test waits.
 * Animations schedules its steps in the timer queue, and AdvanceVirtualTime moves the clock and
 * runs what falls due. A step gets the progress up to 1.0 and returns whether to go on; the end
 * callback then runs once, unless the Animations object itself goes away first.
 */
#include "Fixtures.h"

#include <gtest/gtest.h>

namespace scrt::dom {
namespace {

using testing::TestView;

class AnimationTest : public ::testing::Test {
protected:
  TestView view;
  Animations& animations = view.env.Animator();
  // The fixture owns the element for the whole test, because a running animation does not keep its
  // element alive.
  std::shared_ptr<Element> frame = Element::Create("lu-page-frame");
};

TEST_F(AnimationTest, StepsRunOnTheVirtualClockAndEndOnce) {
  std::vector<double> steps;
  int ends = 0;
  animations.Start(
      frame, 250,
      [&](double p) {
        steps.push_back(p);
        frame->SetStyle("opacity", std::to_string(1.0 - p));
        return true;
      },
      [&] { ++ends; });

  AdvanceVirtualTime(view.clock, view.timers, 100);
  ASSERT_FALSE(steps.empty());
  // With a step every 16 ms the last one so far is at 96 ms, and 96 / 250 = 0.384.
  EXPECT_LT(steps.back(), 0.5);
  EXPECT_EQ(ends, 0);
  AdvanceVirtualTime(view.clock, view.timers, 1000);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(steps.back(), 1.0);
  EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
  EXPECT_GE(steps.size(), 250u / 16u);
  EXPECT_EQ(frame->StyleValue("opacity"), std::to_string(0.0));
  EXPECT_EQ(animations.Count(), 0u);
  // A finished animation must leave no timer behind.
  EXPECT_FALSE(view.timers.NextDue().has_value());
}

TEST_F(AnimationTest, AStepCanStopAndStopEndsAtOnce) {
  int steps = 0, ends = 0;
  animations.Start(
      frame, 200,
      [&](double p) {
        ++steps;
        // Over 200 ms the steps come at 0.08, 0.16, 0.24 and 0.32, so the fourth returns false.
        // The end callback still runs, once.
        return p < 0.25;
      },
      [&] { ++ends; });
  AdvanceVirtualTime(view.clock, view.timers, 500);
  EXPECT_EQ(ends, 1);
  int stoppedAfter = steps;
  EXPECT_LE(stoppedAfter, 5);

  auto id = animations.Start(
      frame, 2000, [&](double) { return true; }, [&] { ++ends; });
  AdvanceVirtualTime(view.clock, view.timers, 50);
  EXPECT_TRUE(animations.IsRunning(id));
  animations.Stop(id);
  // Stop calls the end callback itself, before any time passes.
  EXPECT_EQ(ends, 2);
  AdvanceVirtualTime(view.clock, view.timers, 5000);
  EXPECT_EQ(ends, 2);
}

TEST_F(AnimationTest, AnAnimationEndsWithItsElementAndTheEndMayStartAnother) {
  int ends = 0;
  bool stepped = false;
  // The temporary is the element's sole owner and is gone once Start returns, so the first timer
  // finds no element: it skips the step but still runs the end.
  animations.Start(
      Element::Create("gone"), 100, [&](double) { return stepped = true; }, [&] { ++ends; });
  AdvanceVirtualTime(view.clock, view.timers, 20);
  EXPECT_FALSE(stepped);
  EXPECT_EQ(ends, 1);

  // The end part of one animation runs the completion, which may animate again.
  std::vector<std::int64_t> endTimes;
  animations.Start(frame, 50, nullptr, [&] {
    endTimes.push_back(view.clock.NowMs());
    animations.Start(frame, 50, nullptr, [&] { endTimes.push_back(view.clock.NowMs()); });
  });
  AdvanceVirtualTime(view.clock, view.timers, 1000);
  ASSERT_EQ(endTimes.size(), 2u);
  EXPECT_GE(endTimes[1] - endTimes[0], 50);

  // A zero duration ends at the first step with the progress 1.0.
  double seen = 0;
  animations.Start(
      frame, 0,
      [&](double p) {
        seen = p;
        return true;
      },
      nullptr);
  AdvanceVirtualTime(view.clock, view.timers, 16);
  EXPECT_EQ(seen, 1.0);
}

TEST(AnimationsTest, GoingAwayCancelsTheTimersOfRunningAnimations) {
  VirtualClock clock;
  TimerQueue timers(clock);
  auto element = Element::Create("lu-product-logo");
  int ends = 0;
  {
    Animations animations(timers);
    animations.Start(
        element, 2000, [](double) { return true; }, [&] { ++ends; });
    EXPECT_TRUE(timers.NextDue().has_value());
  }
  // Destroying Animations cancels its timers without running the end callbacks, unlike Stop. The
  // element is still alive here, so it cannot be the cause.
  EXPECT_FALSE(timers.NextDue().has_value());
  AdvanceVirtualTime(clock, timers, 3000);
  EXPECT_EQ(ends, 0);
}

TEST(TimerQueueTest, RunsDueTimersInOrderAndLetsNewOnesWait) {
  VirtualClock clock;
  TimerQueue timers(clock);
  std::vector<int> ran;
  timers.Schedule(30, [&] { ran.push_back(30); });
  timers.Schedule(10, [&] {
    ran.push_back(10);
    // This timer is due at once, yet it waits for the next RunDue; otherwise a callback that
    // reschedules itself with 0 would keep the first call from returning.
    timers.Schedule(0, [&] { ran.push_back(0); });
  });
  auto cancelled = timers.Schedule(20, [&] { ran.push_back(20); });
  timers.Cancel(cancelled);
  EXPECT_EQ(timers.NextDue(), 10);
  clock.Set(40);
  timers.RunDue();
  EXPECT_EQ(ran, (std::vector<int>{10, 30}));
  timers.RunDue();
  EXPECT_EQ(ran, (std::vector<int>{10, 30, 0}));
}

}  // namespace
}  // namespace scrt::dom

namespace scrt::dom {
namespace {

TEST(AnimationCadence, StepsKeepTheirBeatWhenAStepTakesTime) {
  testing::TestView view;
  auto element = Element::Create("div");
  std::vector<std::int64_t> at;
  view.env.Animator().Start(element, 100, [&](double) {
    at.push_back(view.clock.NowMs());
    view.clock.Set(view.clock.NowMs() + 5);  // the step and its drawing take 5 ms
    return true;
  }, nullptr);
  // Were the next step timed from the end of the last, the 5 ms would add up to 16, 37, 58. At 96
  // ms the 100 ms are not yet over, so the final step falls on the next beat, 112.
  AdvanceVirtualTime(view.clock, view.timers, 200);
  // A step every 16 ms from the start, whatever the steps cost; the last at the end.
  EXPECT_EQ(at, (std::vector<std::int64_t>{16, 32, 48, 64, 80, 96, 112}));
}

}  // namespace
}  // namespace scrt::dom

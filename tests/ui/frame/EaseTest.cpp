// The page frame's easing curves, reached by their names in the frame's
// table, against the curves written out here.
#include "UiFixture.h"

#include <cmath>
#include <functional>

namespace lumora::ui::test {
namespace {

const double kPi = 3.14159265358979323846;

// The name is the key in the frame's table, and curve maps progress x, from 0 to 1, to the
// expected value.
struct Ease {
  const char* name;
  std::function<double(double)> curve;
};

// Built on the first call and kept for the process, so the returned reference stays valid.
const std::vector<Ease>& Eases() {
  static const std::vector<Ease> eases = {
      {"Linear", [](double x) { return x; }},
      {"Quad-In", [](double x) { return x * x; }},
      {"Cubic-In", [](double x) { return std::pow(x, 3); }},
      {"Quart-In", [](double x) { return std::pow(x, 4); }},
      {"Quint-In", [](double x) { return std::pow(x, 5); }},
      {"Expo-In", [](double x) { return (std::pow(2, 8 * x) - 1) / 255; }},
      {"Circ-In", [](double x) { return 1 - std::sqrt(1 - x); }},
      {"Elastic-In", [](double x) { return std::sin(4.5 * kPi * x) * std::pow(x, 4); }},
      {"Bounce-In", [](double x) { return std::pow(2, 6 * (x - 1)) * std::abs(std::sin(3.5 * kPi * x)); }},
      {"Quad-Out", [](double x) { return x * (2 - x); }},
      {"Cubic-Out", [](double x) { return 1 + std::pow(x - 1, 3); }},
      {"Quart-Out", [](double x) { return 1 - std::pow(x - 1, 4); }},
      {"Quint-Out", [](double x) { return 1 + std::pow(x - 1, 5); }},
      {"Expo-Out", [](double x) { return 1 - std::pow(2, -8 * x); }},
      {"Circ-Out", [](double x) { return std::sqrt(x); }},
      {"Elastic-Out", [](double x) { return 1 - std::cos(4.5 * kPi * x) * std::pow(x - 1, 4); }},
      {"Bounce-Out", [](double x) { return 1 - std::pow(2, -6 * x) * std::abs(std::cos(3.5 * kPi * x)); }},
      {"Quad-InOut", [](double x) { return x < 0.5 ? 2 * x * x : (4 - 2 * x) * x - 1; }},
      {"Cubic-InOut", [](double x) { return x < 0.5 ? 4 * std::pow(x, 3) : (x - 1) * std::pow(2 * x - 2, 2) + 1; }},
      {"Quart-InOut", [](double x) { return x < 0.5 ? 8 * std::pow(x, 4) : 1 - 8 * std::pow(x - 1, 4); }},
      {"Quint-InOut", [](double x) { return x < 0.5 ? 16 * std::pow(x, 5) : 16 * std::pow(x - 1, 5) + 1; }},
      {"Expo-InOut",
       [](double x) { return x < 0.5 ? (std::pow(2, 16 * x) - 1) / 510 : 1 - 0.5 * std::pow(2, -16 * (x - 0.5)); }},
      {"Circ-InOut",
       [](double x) { return x < 0.5 ? 0.5 * (1 - std::sqrt(1 - 2 * x)) : 0.5 * (1 + std::sqrt(2 * x - 1)); }},
      {"Elastic-InOut",
       [](double x) {
         // The pieces do not meet at the splits, so the strict comparisons matter: at 0.45 this
         // one would give about 0.0513, while the middle one, which owns that point, gives about
         // 0.0592.
         if (x < 0.45) return 8 * std::sin(9 * kPi * x) * std::pow(x, 4);
         if (x < 0.55) return 0.5 + 0.75 * std::sin(4 * kPi * x);
         return 1 - 8 * std::sin(9 * kPi * x) * std::pow(x - 1, 4);
       }},
      {"Bounce-InOut",
       [](double x) {
         // Both halves give 0.5 at the split: 8 * 2^-4 * |sin(3.5 pi)| is 0.5, and so is 1 minus
         // it.
         return x < 0.5 ? 8 * std::pow(2, 8 * (x - 1)) * std::abs(std::sin(7 * kPi * x))
                        : 1 - 8 * std::pow(2, -8 * x) * std::abs(std::sin(7 * kPi * x));
       }},
  };
  return eases;
}

using EaseTest = UiTest;

TEST_F(EaseTest, EveryEaseFollowsItsCurveAcrossItsSplits) {
  // Ties this list to the frame's table, whose key count the next test checks, so an ease added on
  // one side alone is noticed.
  ASSERT_EQ(Eases().size(), 25u);
  // Both sides of every split, and the ends.
  const double points[] = {0.0, 0.1, 0.25, 0.44, 0.45, 0.5, 0.54, 0.55, 0.75, 0.9, 1.0};
  for (const Ease& ease : Eases()) {
    for (double x : points) {
      char snippet[128];
      // Seventeen significant digits identify a double uniquely, so the script and the curve work
      // on the same x. The ends print as 0 and 1, without a decimal point.
      std::snprintf(snippet, sizeof snippet, "$(#page-frame).eases[\"%s\"](%.17g)", ease.name, x);
      // The ends are compared with the curve, not with 0 and 1, because some curves stop short of
      // 1. The tolerance allows for rounding in the power and sine functions.
      EXPECT_NEAR(EvalNumber(snippet), ease.curve(x), 1e-12) << ease.name << " at " << x;
    }
  }
}

TEST_F(EaseTest, TheCurvesThatEndShortOrAreNotQuarterCircles) {
  // 1 - 2^-8 is 255/256, which a double holds exactly, hence the exact comparison.
  EXPECT_EQ(EvalNumber("Util.ExpoOut(1.0)"), 0.99609375);
  EXPECT_NEAR(EvalNumber("Util.ExpoInOut(1.0)"), 1 - 1.0 / 512, 1e-15);
  // 1 - sqrt(1 - 0.75) is 0.5; a quarter circle, with x squared under the root, would give about
  // 0.339.
  EXPECT_NEAR(EvalNumber("Util.CircIn(0.75)"), 0.5, 1e-15);
  EXPECT_NEAR(EvalNumber("Util.CircOut(0.25)"), 0.5, 1e-15);
  // Only the names of the table: no other spelling, and no member every object has.
  EXPECT_EQ(Eval("Object.keys($(#page-frame).eases).length"), "25");
  EXPECT_EQ(Eval("\"toString\" in $(#page-frame).eases"), "false");
}

// Integers and floats are distinct kinds here: Saturate gives 0.0 for the integer 1, and Clamp
// gives 0 for the float 2.5. An undefined bound leaves that side open. NormalizeAngle takes off a
// single turn, so 1800.0 becomes 1440.0, not 0.0.
TEST_F(EaseTest, UtilityFunctionsTakeOnlyTheirOwnKinds) {
  struct Case {
    const char* snippet;
    const char* expected;
  };
  const Case cases[] = {
      {"Util.NormalizeAngle(1800.0)", "1440.0"}, {"Util.NormalizeAngle(-400.0)", "-40.0"},
      {"Util.NormalizeAngle(90)", "0.0"},        {"Util.Saturate(1.5)", "1.0"},
      {"Util.Saturate(-0.5)", "0.0"},            {"Util.Saturate(1)", "0.0"},
      {"Util.Clamp(250, 0, 100)", "100"},        {"Util.Clamp(-5, 0, undefined)", "0"},
      {"Util.Clamp(7, undefined, 5)", "5"},      {"Util.Clamp(2.5, 0, 100)", "0"},
      {"Util.Sign(-7)", "-1"},                   {"Util.Sign(3)", "1"},
      {"Util.Sign(0)", "0"},                     {"Util.Sign(2.0)", "0"},
      {"Util.IsFloat(1.0) && !Util.IsFloat(1)", "true"},
  };
  // Results are compared as text, so "0.0" and "0" also tell a float result from an integer one.
  for (const Case& c : cases) EXPECT_EQ(Eval(c.snippet), c.expected) << c.snippet;
}

}  // namespace
}  // namespace lumora::ui::test

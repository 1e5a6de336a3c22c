/*
 * Runs media queries against a context made of named variables and a resolution in dpi, and
 * compares each verdict with a table. The rows pair values on both sides of a limit, such as 144
 * and 145, to pin down whether a bound is inclusive.
 */
#include "dom/MediaQuery.h"

#include <gtest/gtest.h>

namespace scrt::dom {
namespace {

TEST(MediaQueryTest, EvaluatesVariablesResolutionAndLogic) {
  struct Case {
    const char* query;
    double dpi;
    bool expected;
  } cases[] = {
      {"brand == tirvo", 96, true},
      {"brand == \"tirvo\"", 96, true},
      {"brand == 'velobrix'", 96, false},
      {"brand != velobrix", 96, true},
      {"(brand == orlex) or (brand == tirvo)", 96, true},
      {"brand == orlex, brand == tirvo", 96, true},
      {"brand == tirvo and (resolution > 96dpi)", 96, false},
      {"not (brand == tirvo)", 96, false},
      {"brand", 96, true},
      {"missing", 96, false},
      {"screen", 96, true},
      {"print", 96, false},
      {"(resolution <= 96dpi)", 96, true},
      {"(max-resolution: 120dpi)", 120, true},
      {"(min-resolution: 97dpi) and (max-resolution: 120dpi)", 96, false},
      {"(min-resolution: 97dpi) and (max-resolution: 120dpi)", 97, true},
      {"(resolution > 120dpi) and (resolution <= 144dpi)", 144, true},
      {"(resolution > 120dpi) and (resolution <= 144dpi)", 145, false},
      {"(144dpi < resolution <= 168dpi)", 145, true},
      {"(resolution > 1.5dppx)", 145, true},
      {"(resolution: 2x)", 192, true},
      {"scale == 2", 96, true},
      {"scale >= 3", 96, false},
      {"brand ==", 96, false},
      {"(((", 96, false},
      {"", 96, true},
  };
  // Both variables are strings, yet scale is compared with numbers. Units convert at 96 dpi per
  // dppx, so 1.5dppx is 144 and a resolution of 145 exceeds it.
  for (const Case& c : cases) {
    MediaContext ctx;
    ctx.variables["brand"] = "tirvo";
    ctx.variables["scale"] = "2";
    ctx.resolution = c.dpi;
    // The parse result is dereferenced even for malformed rows, so Parse must return a query that
    // evaluates to false there.
    EXPECT_EQ(MediaQuery::Parse(c.query)->Evaluate(ctx), c.expected) << c.query << " at " << c.dpi;
  }
}

}  // namespace
}  // namespace scrt::dom

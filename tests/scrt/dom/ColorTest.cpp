/*
 * Runs colour strings through ParseColor and compares what ToString prints, with an empty expected
 * string standing for a parse that must fail.
 */
#include "dom/Color.h"

#include <gtest/gtest.h>

namespace scrt::dom {
namespace {

TEST(ColorTest, ParsesTheFormsTheStyleSheetsUse) {
  struct Case {
    const char* text;
    const char* expected;  // empty: not a colour
  } cases[] = {
      {"#FFF", "#FFFFFF"},
      {"#2C354B", "#2C354B"},
      {"#e1e1e1", "#E1E1E1"},
      {"#0008", "rgba(0,0,0,0.533)"},
      {"rgb(64, 64, 64)", "#404040"},
      {"rgba(0, 0, 0, 0.20)", "rgba(0,0,0,0.2)"},
      {"rgb(100%, 0%, 0%)", "#FF0000"},
      {"GreenYellow", "#ADFF2F"},
      {"DodgerBlue", "#1E90FF"},
      {"GrayText", "#6D6D6D"},
      {"transparent", "rgba(0,0,0,0)"},
      {"tint(#09884C, 0.10)", "#22945E"},
      {"tint(#326BE4, -0.15)", "#2B5BC2"},
      {"tint(#326BE4, 0)", "#326BE4"},
      {"#12", ""},
      {"#GGGGGG", ""},
      {"rgb(1,2)", ""},
      {"tint(#FFF)", ""},
      {"none", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::optional<Color> color = ParseColor(c.text);
    EXPECT_EQ(color ? color->ToString() : "", c.expected) << c.text;
  }
}

}  // namespace
}  // namespace scrt::dom

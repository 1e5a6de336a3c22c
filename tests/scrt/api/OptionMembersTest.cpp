/*
 * Checks which process-wide options the engine accepts and what it records of them. Options are
 * set through SciterSetOption and read back through recordedOption, a separate export of the
 * library. The library stays loaded for the whole suite, so a test sets the values it relies on
 * instead of assuming a fresh state.
 */
#include "EngineLibrary.h"

namespace {

using OptionMembers = EngineLibrary;

// Gives 0xDEAD when there is no record; none of the values set in these tests equals it.
UINT_PTR Recorded(ScrtGetRecordedOption_ptr get, UINT option) {
  UINT_PTR value = 0xDEAD;
  return get(option, &value) ? value : 0xDEAD;
}

TEST_F(OptionMembers, RecordsTheProcessWideOptions) {
  struct Set {
    UINT option;
    UINT_PTR value;
  };
  // What the UI core sets, first without and then with its debug and Direct2D choices.
  for (const auto& run : {std::vector<Set>{{SCITER_SET_SCRIPT_RUNTIME_FEATURES, ALLOW_SYSINFO},
                                           {SCITER_SET_GFX_LAYER, GFX_LAYER_WARP},
                                           {SCITER_SET_PX_AS_DIP, 1},
                                           {SCITER_SET_UX_THEMING, 1},
                                           {SCITER_SET_DEBUG_MODE, 0}},
                          std::vector<Set>{{SCITER_SET_SCRIPT_RUNTIME_FEATURES, ALLOW_SYSINFO | ALLOW_SOCKET_IO},
                                           {SCITER_SET_GFX_LAYER, GFX_LAYER_D2D},
                                           {SCITER_SET_PX_AS_DIP, 1},
                                           {SCITER_SET_UX_THEMING, 1},
                                           {SCITER_SET_DEBUG_MODE, 1}}}) {
    for (const Set& set : run) {
      EXPECT_TRUE(api->SciterSetOption(nullptr, set.option, set.value)) << set.option;
    }
    // Read back only after the whole run is set, so an option that overwrote another would show.
    // The second run changes three of the five values, so a record that kept its first value would
    // show too.
    for (const Set& set : run) {
      EXPECT_EQ(Recorded(recordedOption, set.option), set.value) << set.option;
    }
  }
  EXPECT_EQ(ALLOW_SYSINFO | ALLOW_SOCKET_IO, 10);
}

TEST_F(OptionMembers, RefusesWhatItCannotHonour) {
  // Both values must be on record first, as the checks after the loop compare against them.
  ASSERT_TRUE(api->SciterSetOption(nullptr, SCITER_SET_GFX_LAYER, GFX_LAYER_WARP));
  ASSERT_TRUE(api->SciterSetOption(nullptr, SCITER_SET_DEBUG_MODE, 0));
  // The last row holds an option and value that are accepted without a window, so the window is
  // what gets it refused.
  const struct {
    HWND window;
    UINT option;
    UINT_PTR value;
  } refused[] = {
      {nullptr, SCITER_SET_GFX_LAYER, 0},
      {nullptr, SCITER_SET_GFX_LAYER, 4},
      {nullptr, SCITER_SET_DEBUG_MODE, 2},
      {nullptr, SCITER_SET_UX_THEMING, 7},
      {nullptr, SCITER_SET_PX_AS_DIP, 0xFFFFFFFF},
      {nullptr, SCITER_SET_SCRIPT_RUNTIME_FEATURES, 16},
      {nullptr, 0, 0},
      {nullptr, 12, 1},
      {reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234)), SCITER_SET_DEBUG_MODE, 1},
  };
  for (const auto& set : refused) {
    EXPECT_FALSE(api->SciterSetOption(set.window, set.option, set.value)) << set.option << " = " << set.value;
  }
  // A refused value leaves the recorded one.
  EXPECT_EQ(Recorded(recordedOption, SCITER_SET_GFX_LAYER), static_cast<UINT_PTR>(GFX_LAYER_WARP));
  EXPECT_EQ(Recorded(recordedOption, SCITER_SET_DEBUG_MODE), 0u);
  EXPECT_EQ(Recorded(recordedOption, 12), 0xDEADu);
  EXPECT_FALSE(recordedOption(SCITER_SET_DEBUG_MODE, nullptr));
}

}  // namespace

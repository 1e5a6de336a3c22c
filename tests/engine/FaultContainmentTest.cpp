// Processor faults on the UI thread and inside the engine library: each is
// contained where it happens, and the installer goes on.
#include "UiThread.h"

#include "../libnsis/FaultKinds.h"

#include <engine/sapi>
#include <nsis/nsis>

namespace {

using namespace uitest;

SCITER_VALUE* const kBadValue = reinterpret_cast<SCITER_VALUE*>(0x10);

// A page whose host object faults in the given way when asked for the resource "fault".
Engine::Config FaultingConfig(void (*fault)()) {
  Engine::Config config = TestConfig();
  config.ui.isValidResource = [fault](const std::wstring_view& path) {
    if (path == L"fault") fault();
    return true;
  };
  return config;
}

// A fault that this module cannot unwind ends the UI through its failure
// path: the waiting command fails, and the installer can start the UI again.
TEST(UiThreadFaults, AFaultBeyondTheModulesUnwindDataInAPageSideCallTakesTheFailurePath) {
  for (const faultkinds::Kind& kind : faultkinds::Kinds()) {
    SCOPED_TRACE(kind.name);
    Engine engine;
    engine.Init(FaultingConfig(kind.fault));
    EXPECT_EQ(ErrorOf([&] { engine.Call(L"Resource", {L"IsValidResource", L"fault"}); }),
              "0x0000000000000008 engine/engine:116");
    EXPECT_FALSE(engine.IsRunning());
    engine.Reset();
    engine.Init(TestConfig());
    EXPECT_EQ(engine.Call(L"Init", {}), StringList{});
  }
}

// A fault in this module's own frames is unwound to the host function, which
// reports it as its failure; a fault inside the engine library stays there.
TEST(UiThreadFaults, FaultsThatCanBeUnwoundWhereTheyHappenLeaveTheUiRunning) {
  const std::vector<std::pair<void (*)(), const wchar_t*>> cases{
      {+[] { *faultkinds::nowhere = 6; }, L"undefined"},
      {+[] { components::SAPI()->ValueInit(kBadValue); }, L"true"},
  };
  for (const auto& [fault, answer] : cases) {
    Engine engine;
    engine.Init(FaultingConfig(fault));
    EXPECT_EQ(engine.Call(L"Resource", {L"IsValidResource", L"fault"}), StringList{answer});
    EXPECT_EQ(engine.Call(L"Init", {}), StringList{});
  }
}

TEST(UiThreadFaults, TheBarrierStopsEveryKind) {
  for (const faultkinds::Kind& kind : faultkinds::Kinds()) {
    SCOPED_TRACE(kind.name);
    EXPECT_EQ(components::CallWithExceptionBarrier<int>([&] {
                kind.fault();
                return 1;
              }),
              0);
  }
}

// The engine library's members contain their own faults: a bad pointer gives
// the member's failure result, and nothing reaches the export's guard.
TEST(EngineLibraryFaults, AMemberThatFaultsGivesItsFailureResult) {
  stack_t* top = nullptr;
  g_stringsize = 1024;
  g_stacktop = &top;
  SC_UINT result = HV_OK;
  nsis::RunExport({"lumora/lumora", 97}, [&] { result = components::SAPI()->ValueInit(kBadValue); });
  EXPECT_EQ(result, static_cast<SC_UINT>(HV_BAD_PARAMETER));
  wchar_t entry[1025];
  popstring(entry);
  EXPECT_EQ(std::wstring(entry), L"0");
  popstring(entry);
  EXPECT_EQ(std::wstring(entry), L"0");
  EXPECT_EQ(top, nullptr);
}

}  // namespace

/*
 * Checks the API table that the loaded engine library hands out: its head, its members, the names
 * of its exports and the answers of members that would need a document engine. The tests share the
 * library and the table, which the fixture loads once for the suite.
 */
#include "EngineLibrary.h"

namespace {

using ApiTable = EngineLibrary;

TEST_F(ApiTable, HeadAndEveryMemberAreFilled) {
  EXPECT_EQ(api->size, sizeof(ISciterAPI));
  EXPECT_EQ(api->version, SCRT_API_VERSION);
  // Reads the members as an array of pointers that starts 8 bytes in, after the size and the
  // version, so an empty one is reported by its index.
  const auto* slots = reinterpret_cast<void* const*>(reinterpret_cast<const char*>(api) + 8);
  for (std::size_t i = 0; i < (sizeof(ISciterAPI) - 8) / sizeof(void*); ++i) {
    EXPECT_NE(slots[i], nullptr) << "member " << i;
  }
  // The table lives as long as the library: a second call gives the same one.
  EXPECT_EQ(Export<SciterAPI_ptr>("SciterAPI")(), api);
}

TEST_F(ApiTable, ExportsAreUndecorated) {
  EXPECT_EQ(GetProcAddress(module, "_SciterAPI"), nullptr);
  EXPECT_EQ(GetProcAddress(module, "SciterAPI@0"), nullptr);
  EXPECT_NE(recordedOption, nullptr);
}

TEST_F(ApiTable, MembersWithoutADocumentEngineFailCleanly) {
  const HWND window = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));
  api->SciterSetCallback(window, nullptr, nullptr);
  EXPECT_FALSE(api->SciterLoadFile(window, L"this://app/main.htm"));
  const BYTE data[] = {1, 2, 3};
  EXPECT_FALSE(api->SciterDataReady(window, L"this://app/main.htm", data, sizeof data));
  SCITER_VALUE vars;
  api->ValueInit(&vars);
  EXPECT_FALSE(api->SciterSetMediaVars(window, &vars));
  EXPECT_NE(api->SciterWindowAttachEventHandler(window, nullptr, nullptr, HANDLE_ALL), SCDOM_OK);
  EXPECT_NE(api->SciterWindowDetachEventHandler(window, nullptr, nullptr), SCDOM_OK);
  // Starts as TRUE so that the check below proves that the call wrote FALSE.
  BOOL handled = TRUE;
  EXPECT_EQ(api->SciterProcND(window, WM_PAINT, 0, 0, &handled), 0);
  EXPECT_FALSE(handled);
  SCITER_VALUE result;
  api->ValueInit(&result);
  EXPECT_FALSE(api->SciterCall(window, "Syscall.Init", 0, nullptr, &result));
  EXPECT_EQ(result.t, static_cast<UINT>(T_UNDEFINED));
}

}  // namespace

// The library's exports: the API table and the test hook for options.
#include "members.h"

#include <qiv/windows/error/FaultFrame>

#include <type_traits>

namespace {

// A fault met inside the engine, thrown where it happened or from the guard.
struct ContainedFault {
  // Run's catch-all drops this code, so a caller learns only that the member failed, not which
  // fault it was.
  DWORD code;
};

// Turns a processor fault into a C++ exception, so that the one catch in Run deals with both kinds
// of failure.
[[noreturn]] void ThrowContainedFault(DWORD code) { throw ContainedFault{code}; }

// The table's form of a member: no exception and no processor fault inside the
// engine crosses into the host, which runs another unwinder. A member that
// does not return gives `failure`, the result it gives for a bad call.
template <auto Member, auto failure, class = decltype(Member)>
struct Contained;

// Matches a pointer to an SCAPI function and takes its result and argument types apart; anything
// else meets the undefined primary template and does not compile.
template <auto Member, auto failure, class Result, class... Arguments>
struct Contained<Member, failure, Result(SCAPI*)(Arguments...)> {
  static Result SCAPI Call(Arguments... arguments) {
    if constexpr (std::is_void_v<Result>) {
      Run([&] { Member(arguments...); });
    } else {
      // Set before the call, since a throw skips the assignment below. The C-style cast lets one
      // `failure` serve integers and handles alike: 0 becomes a null HSARCHIVE for
      // SciterOpenArchive.
      Result result = (Result)failure;
      Run([&] { result = Member(arguments...); });
      return result;
    }
  }

  template <class Body>
  static void Run(Body&& body) {
    try {
      // The guard must stay inside the try: what ThrowContainedFault throws has to reach the
      // catch-all here.
      qiv::windows::ContainFaults(&ThrowContainedFault, body);
    } catch (...) {
    }
  }
};

ISciterAPI MakeTable() {
  using namespace scrt::members;
  // Zeroed first, so a slot that gets no assignment below is null, not garbage.
  ISciterAPI api{};
  // Counts 31 pointers after two 4-byte fields: 8 + 31 * 4 = 132 bytes with 4-byte pointers, 256
  // with 8-byte ones.
  api.size = sizeof(ISciterAPI);
  api.version = SCRT_API_VERSION;
  api.SciterOpenArchive = Contained<SciterOpenArchive, 0>::Call;
  api.SciterGetArchiveItem = Contained<SciterGetArchiveItem, 0>::Call;
  api.SciterCloseArchive = Contained<SciterCloseArchive, 0>::Call;
  api.SciterSetOption = Contained<SciterSetOption, 0>::Call;
  // This member returns void, so its 0 is never used.
  api.SciterSetCallback = Contained<SciterSetCallback, 0>::Call;
  api.SciterLoadFile = Contained<SciterLoadFile, 0>::Call;
  api.SciterDataReady = Contained<SciterDataReady, 0>::Call;
  api.SciterSetMediaVars = Contained<SciterSetMediaVars, 0>::Call;
  // Here 0 would be SCDOM_OK and read as success, so a contained failure gives 3 instead.
  api.SciterWindowAttachEventHandler = Contained<SciterWindowAttachEventHandler, SCDOM_OPERATION_FAILED>::Call;
  api.SciterWindowDetachEventHandler = Contained<SciterWindowDetachEventHandler, SCDOM_OPERATION_FAILED>::Call;
  api.SciterProcND = Contained<SciterProcND, 0>::Call;
  api.SciterCall = Contained<SciterCall, 0>::Call;
  // For the same reason the Value members fail with 1: 0 is HV_OK.
  api.ValueInit = Contained<ValueInit, HV_BAD_PARAMETER>::Call;
  api.ValueClear = Contained<ValueClear, HV_BAD_PARAMETER>::Call;
  api.ValueCopy = Contained<ValueCopy, HV_BAD_PARAMETER>::Call;
  api.ValueType = Contained<ValueType, HV_BAD_PARAMETER>::Call;
  api.ValueStringData = Contained<ValueStringData, HV_BAD_PARAMETER>::Call;
  api.ValueStringDataSet = Contained<ValueStringDataSet, HV_BAD_PARAMETER>::Call;
  api.ValueIntData = Contained<ValueIntData, HV_BAD_PARAMETER>::Call;
  api.ValueIntDataSet = Contained<ValueIntDataSet, HV_BAD_PARAMETER>::Call;
  api.ValueFloatData = Contained<ValueFloatData, HV_BAD_PARAMETER>::Call;
  api.ValueFloatDataSet = Contained<ValueFloatDataSet, HV_BAD_PARAMETER>::Call;
  api.ValueElementsCount = Contained<ValueElementsCount, HV_BAD_PARAMETER>::Call;
  api.ValueNthElementValue = Contained<ValueNthElementValue, HV_BAD_PARAMETER>::Call;
  api.ValueNthElementValueSet = Contained<ValueNthElementValueSet, HV_BAD_PARAMETER>::Call;
  api.ValueNthElementKey = Contained<ValueNthElementKey, HV_BAD_PARAMETER>::Call;
  api.ValueGetValueOfKey = Contained<ValueGetValueOfKey, HV_BAD_PARAMETER>::Call;
  api.ValueSetValueToKey = Contained<ValueSetValueToKey, HV_BAD_PARAMETER>::Call;
  api.ValueToString = Contained<ValueToString, HV_BAD_PARAMETER>::Call;
  api.ValueNativeFunctorSet = Contained<ValueNativeFunctorSet, HV_BAD_PARAMETER>::Call;
  api.ValueInvoke = Contained<ValueInvoke, HV_BAD_PARAMETER>::Call;
  return api;
}

}  // namespace

extern "C" ISciterAPI* SC_CDECL SciterAPI(void) {
  // Built on the first call, once even if threads race; later calls return the same address.
  static ISciterAPI api = MakeTable();
  return &api;
}

extern "C" SC_BOOL SC_CDECL ScrtGetRecordedOption(SC_UINT option, SC_UINT_PTR* value) {
  // The null test must come first, because RecordedOption binds a reference to *value. After
  // option 10 is accepted with 1, this returns 1 and stores 1; for an option never accepted it
  // returns 0 and leaves *value alone.
  return value != nullptr && scrt::members::RecordedOption(option, *value) ? 1 : 0;
}

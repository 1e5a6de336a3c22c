// The library's exports: the API table and the test hook for options.
#include "members.h"

namespace {

ISciterAPI MakeTable() {
  using namespace scrt::members;
  ISciterAPI api{};
  api.size = sizeof(ISciterAPI);
  api.version = SCRT_API_VERSION;
  api.SciterOpenArchive = SciterOpenArchive;
  api.SciterGetArchiveItem = SciterGetArchiveItem;
  api.SciterCloseArchive = SciterCloseArchive;
  api.SciterSetOption = SciterSetOption;
  api.SciterSetCallback = SciterSetCallback;
  api.SciterLoadFile = SciterLoadFile;
  api.SciterDataReady = SciterDataReady;
  api.SciterSetMediaVars = SciterSetMediaVars;
  api.SciterWindowAttachEventHandler = SciterWindowAttachEventHandler;
  api.SciterWindowDetachEventHandler = SciterWindowDetachEventHandler;
  api.SciterProcND = SciterProcND;
  api.SciterCall = SciterCall;
  api.ValueInit = ValueInit;
  api.ValueClear = ValueClear;
  api.ValueCopy = ValueCopy;
  api.ValueType = ValueType;
  api.ValueStringData = ValueStringData;
  api.ValueStringDataSet = ValueStringDataSet;
  api.ValueIntData = ValueIntData;
  api.ValueIntDataSet = ValueIntDataSet;
  api.ValueFloatData = ValueFloatData;
  api.ValueFloatDataSet = ValueFloatDataSet;
  api.ValueElementsCount = ValueElementsCount;
  api.ValueNthElementValue = ValueNthElementValue;
  api.ValueNthElementValueSet = ValueNthElementValueSet;
  api.ValueNthElementKey = ValueNthElementKey;
  api.ValueGetValueOfKey = ValueGetValueOfKey;
  api.ValueSetValueToKey = ValueSetValueToKey;
  api.ValueToString = ValueToString;
  api.ValueNativeFunctorSet = ValueNativeFunctorSet;
  api.ValueInvoke = ValueInvoke;
  return api;
}

}  // namespace

extern "C" ISciterAPI* SC_CDECL SciterAPI(void) {
  static ISciterAPI api = MakeTable();
  return &api;
}

extern "C" SC_BOOL SC_CDECL ScrtGetRecordedOption(SC_UINT option, SC_UINT_PTR* value) {
  return value != nullptr && scrt::members::RecordedOption(option, *value) ? 1 : 0;
}

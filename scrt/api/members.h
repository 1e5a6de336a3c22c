// The members of the engine's API table, as the engine implements them.
#pragma once

#include "scrt_api.h"

namespace scrt::members {

// Archives.
HSARCHIVE SCAPI SciterOpenArchive(SC_LPCBYTE archiveData, SC_UINT archiveDataLength);
// On success *pdata points into the caller's archive bytes or a decoded buffer owned by the
// handle, so the caller must not free it. On failure neither output is written.
SC_BOOL SCAPI SciterGetArchiveItem(HSARCHIVE harc, SC_LPCWSTR path, SC_LPCBYTE* pdata, SC_UINT* pdataLength);
// Returns 0 for a handle that is not open, so a second close does nothing, unless a newer archive
// has been given the same address.
SC_BOOL SCAPI SciterCloseArchive(HSARCHIVE harc);

// Options.
SC_BOOL SCAPI SciterSetOption(SC_HWND hwnd, SC_UINT option, SC_UINT_PTR value);
// Not a table member: ScrtGetRecordedOption calls it directly. `value` is written only when the
// result is true.
bool RecordedOption(SC_UINT option, SC_UINT_PTR& value);

// Windows, documents and script.
void SCAPI SciterSetCallback(SC_HWND hwnd, LPSciterHostCallback cb, void* cbParam);
SC_BOOL SCAPI SciterLoadFile(SC_HWND hwnd, SC_LPCWSTR url);
SC_BOOL SCAPI SciterDataReady(SC_HWND hwnd, SC_LPCWSTR uri, SC_LPCBYTE data, SC_UINT dataLength);
SC_BOOL SCAPI SciterSetMediaVars(SC_HWND hwnd, const SCITER_VALUE* mediaVars);
// Here and in the detach 0 means success (SCDOM_OK), the reverse of the SC_BOOL members around
// them.
SC_INT SCAPI SciterWindowAttachEventHandler(SC_HWND hwnd, LPELEMENT_EVENT_PROC pep, void* tag, SC_UINT subscription);
SC_INT SCAPI SciterWindowDetachEventHandler(SC_HWND hwnd, LPELEMENT_EVENT_PROC pep, void* tag);
SC_LRESULT SCAPI SciterProcND(SC_HWND hwnd, SC_UINT msg, SC_WPARAM wParam, SC_LPARAM lParam, SC_BOOL* pbHandled);
SC_BOOL SCAPI SciterCall(SC_HWND hwnd, SC_LPCSTR functionName, SC_UINT argc, const SCITER_VALUE* argv, SCITER_VALUE* retval);

// Values.
SC_UINT SCAPI ValueInit(SCITER_VALUE* pval);
SC_UINT SCAPI ValueClear(SCITER_VALUE* pval);
SC_UINT SCAPI ValueCopy(SCITER_VALUE* pdst, const SCITER_VALUE* psrc);
SC_UINT SCAPI ValueType(const SCITER_VALUE* pval, SC_UINT* pType, SC_UINT* pUnits);
SC_UINT SCAPI ValueStringData(const SCITER_VALUE* pval, SC_LPCWSTR* pChars, SC_UINT* pNumChars);
SC_UINT SCAPI ValueStringDataSet(SCITER_VALUE* pval, SC_LPCWSTR chars, SC_UINT numChars, SC_UINT units);
SC_UINT SCAPI ValueIntData(const SCITER_VALUE* pval, SC_INT* pData);
SC_UINT SCAPI ValueIntDataSet(SCITER_VALUE* pval, SC_INT data, SC_UINT type, SC_UINT units);
SC_UINT SCAPI ValueFloatData(const SCITER_VALUE* pval, double* pData);
SC_UINT SCAPI ValueFloatDataSet(SCITER_VALUE* pval, double data);
SC_UINT SCAPI ValueElementsCount(const SCITER_VALUE* pval, SC_INT* pn);
SC_UINT SCAPI ValueNthElementValue(const SCITER_VALUE* pval, SC_INT n, SCITER_VALUE* pretval);
SC_UINT SCAPI ValueNthElementValueSet(SCITER_VALUE* pval, SC_INT n, const SCITER_VALUE* pv);
// Keys count from 0 in order of first insertion: after setting b, a and b again, n = 0 gives b and
// n = 1 gives a.
SC_UINT SCAPI ValueNthElementKey(const SCITER_VALUE* pval, SC_INT n, SCITER_VALUE* pretval);
SC_UINT SCAPI ValueGetValueOfKey(const SCITER_VALUE* pval, const SCITER_VALUE* pkey, SCITER_VALUE* pretval);
SC_UINT SCAPI ValueSetValueToKey(SCITER_VALUE* pval, const SCITER_VALUE* pkey, const SCITER_VALUE* pvalToSet);
// The original value is replaced, so copy it first if it is still needed. An array of 1 and 2
// becomes the string "1,2".
SC_UINT SCAPI ValueToString(SCITER_VALUE* pval, SC_UINT how);
SC_UINT SCAPI ValueNativeFunctorSet(SCITER_VALUE* pval, NATIVE_FUNCTOR_INVOKE* pinvoke, NATIVE_FUNCTOR_RELEASE* prelease,
                                    void* tag);
// Because pretval is cleared before it receives the result, it must already be initialised.
SC_UINT SCAPI ValueInvoke(const SCITER_VALUE* pval, SC_UINT argc, const SCITER_VALUE* argv, SCITER_VALUE* pretval);

// For the engine's own conversions: an empty array or map, which the table's
// members cannot make.
void SetEmptyArray(SCITER_VALUE* pval);
// Like SetEmptyArray, this returns nothing and has no Contained wrapper, so an exception from it
// would travel on to the engine code that called it.
void SetEmptyMap(SCITER_VALUE* pval);

}  // namespace scrt::members

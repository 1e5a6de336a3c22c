/*
 * The engine library's binary interface: the one header that the engine
 * (scrt.dll) and its host both compile from.
 *
 * The library exports one function, undecorated as "SciterAPI", that returns
 * the table below; the table stays valid while the library is loaded. Every
 * member of the table and every callback the engine makes uses the calling
 * convention SCAPI (__stdcall on Windows), so the host and the engine cannot
 * disagree about who cleans the stack.
 *
 * The header is plain C and portable: the engine's portable parts build and
 * test natively with the same types. On Windows the SC_* types are exactly the
 * Windows types the host already uses (HWND, BOOL, WPARAM, ...).
 *
 * Numbers that the host relies on (option numbers and values, notification
 * codes, event groups, load results) are fixed; every other number in this
 * file is the engine's own choice and is marked "(engine's choice)".
 */
#ifndef SCRT_API_SCRT_API_H
#define SCRT_API_SCRT_API_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#include <windows.h>
#define SCAPI __stdcall
#define SC_CDECL __cdecl
typedef HWND SC_HWND;
typedef BOOL SC_BOOL;
typedef UINT SC_UINT;
typedef INT SC_INT;
typedef UINT_PTR SC_UINT_PTR;
typedef WPARAM SC_WPARAM;
typedef LPARAM SC_LPARAM;
typedef LRESULT SC_LRESULT;
typedef WCHAR SC_WCHAR;
#else
#define SCAPI
#define SC_CDECL
typedef struct SC_HWND__* SC_HWND;
typedef int32_t SC_BOOL;
typedef uint32_t SC_UINT;
typedef int32_t SC_INT;
typedef uintptr_t SC_UINT_PTR;
typedef uintptr_t SC_WPARAM;
typedef intptr_t SC_LPARAM;
typedef intptr_t SC_LRESULT;
/* Wide strings are UTF-16 code units on every platform. */
#ifdef __cplusplus
typedef char16_t SC_WCHAR;
#else
typedef uint16_t SC_WCHAR;
#endif
#endif

typedef const SC_WCHAR* SC_LPCWSTR;
typedef const char* SC_LPCSTR;
typedef const uint8_t* SC_LPCBYTE;

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Handles -------------------------------------------------------------- */

/* An element of a loaded document. */
typedef struct SC_ELEMENT__* HELEMENT;
/* An archive opened by SciterOpenArchive. */
typedef struct SC_ARCHIVE__* HSARCHIVE;

/* ---- Values --------------------------------------------------------------- */

/*
 * An engine value: 16 bytes that the host treats as opaque and handles only
 * through the Value* members. A value must be initialised with ValueInit
 * before first use and released with ValueClear; ValueCopy shares the payload
 * (strings, arrays, maps and functions are reference counted inside the
 * engine and copied on the first change, so a copy never sees a later change
 * of its source).
 */
typedef struct SCITER_VALUE {
  SC_UINT t; /* VALUE_TYPE */
  SC_UINT u; /* units, meaning by type */
  uint64_t d; /* payload */
} SCITER_VALUE;

/* Value types (engine's choice). */
enum VALUE_TYPE {
  T_UNDEFINED = 0,
  T_NULL = 1,
  T_BOOL = 2,
  T_INT = 3,
  T_FLOAT = 4,
  T_STRING = 5,
  T_ARRAY = 6, /* script arrays reach native code as this type */
  T_MAP = 7,   /* ordered by first insertion of each key */
  T_FUNCTION = 8 /* a native function made by ValueNativeFunctorSet */
};

/* Units of T_STRING (engine's choice). */
enum VALUE_UNIT_TYPE_STRING {
  UT_STRING_STRING = 0,
  UT_STRING_ERROR = 1 /* the text of an exception: SciterCall's result when the script function threw */
};

/* Results of the Value* members (engine's choice). */
enum VALUE_RESULT {
  HV_OK = 0,
  HV_BAD_PARAMETER = 1,
  HV_INCOMPATIBLE_TYPE = 2
};

/*
 * Conversions of ValueToString (engine's choice). CVT_SIMPLE gives:
 * undefined "undefined", null "null", booleans "true" and "false", integers in
 * decimal, floats as printf's "%.15g", strings (plain or error) unchanged,
 * arrays their elements' simple forms joined by ",", maps "[map]" and
 * functions "[function]".
 */
enum VALUE_STRING_CVT_TYPE {
  CVT_SIMPLE = 0
};

/*
 * A native function value. The engine calls `invoke` with the function's
 * tag, its arguments and a result value that starts undefined; `release`
 * (which may be null) is called once with the tag when the last copy of the
 * value is cleared. Both are called on the thread that uses the value.
 */
typedef void SCAPI NATIVE_FUNCTOR_INVOKE(void* tag, SC_UINT argc, const SCITER_VALUE* argv, SCITER_VALUE* retval);
typedef void SCAPI NATIVE_FUNCTOR_RELEASE(void* tag);

/* ---- Engine options -------------------------------------------------------- */

/* SciterSetOption numbers. */
enum SCITER_RT_OPTIONS {
  SCITER_SET_SCRIPT_RUNTIME_FEATURES = 8, /* value: ALLOW_* flags */
  SCITER_SET_GFX_LAYER = 9,               /* value: a GFX_LAYER; only before the first window */
  SCITER_SET_DEBUG_MODE = 10,             /* value: 0 or 1 */
  SCITER_SET_UX_THEMING = 11,             /* value: 0 or 1 */
  SCITER_SET_PX_AS_DIP = 16               /* value: 0 or 1 */
};

/* Script runtime features, combined as flags. ALLOW_FILE_IO and ALLOW_EVAL are the engine's choice. */
enum SCRIPT_RUNTIME_FEATURES {
  ALLOW_FILE_IO = 1,
  ALLOW_SOCKET_IO = 2,
  ALLOW_EVAL = 4,
  ALLOW_SYSINFO = 8
};

/* Graphics layers. GFX_LAYER_GDI is the engine's choice. */
enum GFX_LAYER {
  GFX_LAYER_GDI = 1,
  GFX_LAYER_WARP = 2,
  GFX_LAYER_D2D = 3
};

/* ---- Host callback notifications ----------------------------------------- */

/*
 * Notification codes. The engine sends no other code: a host may treat any
 * other code as a fault.
 */
enum SC_NOTIFICATION_CODE {
  SC_LOAD_DATA = 1,
  SC_DATA_LOADED = 2,
  SC_ATTACH_BEHAVIOR = 4,
  SC_ENGINE_DESTROYED = 5,
  SC_POSTED_NOTIFICATION = 6,
  SC_GRAPHICS_CRITICAL_FAILURE = 7,
  SC_KEYBOARD_REQUEST = 8,
  SC_INVALIDATE_RECT = 9
};

/* Answers to SC_LOAD_DATA. */
enum SC_LOAD_DATA_RETURN_CODES {
  LOAD_OK = 0,     /* go on; the host may have handed the data over with SciterDataReady */
  LOAD_DISCARD = 1 /* do not load the resource */
};

/* Kinds of requested resources (engine's choice). */
enum SCITER_RESOURCE_TYPE {
  RT_DATA_HTML = 0,
  RT_DATA_IMAGE = 1,
  RT_DATA_STYLE = 2,
  RT_DATA_CURSOR = 3,
  RT_DATA_SCRIPT = 4,
  RT_DATA_RAW = 5
};

/* The head that every notification begins with. */
typedef struct SCITER_CALLBACK_NOTIFICATION {
  SC_UINT code;  /* SC_NOTIFICATION_CODE */
  SC_HWND hwnd;  /* the window the notification is about */
} SCITER_CALLBACK_NOTIFICATION;
typedef SCITER_CALLBACK_NOTIFICATION* LPSCITER_CALLBACK_NOTIFICATION;

/* SC_LOAD_DATA: the engine needs the resource at `uri`. */
typedef struct SCN_LOAD_DATA {
  SC_UINT code;
  SC_HWND hwnd;
  SC_LPCWSTR uri;     /* zero-terminated; valid during the callback */
  SC_UINT dataType;   /* SCITER_RESOURCE_TYPE */
  HELEMENT principal; /* the element that asked, or null */
} SCN_LOAD_DATA;

/* SC_DATA_LOADED: a resource has arrived (from the host or by the engine itself). */
typedef struct SCN_DATA_LOADED {
  SC_UINT code;
  SC_HWND hwnd;
  SC_LPCWSTR uri;
  SC_LPCBYTE data;
  SC_UINT dataSize;
  SC_UINT dataType; /* SCITER_RESOURCE_TYPE */
  SC_UINT status;   /* 0 when loaded, else the failure (engine's choice) */
} SCN_DATA_LOADED;

/* The element event procedure that a behaviour attaches with. */
typedef SC_BOOL SCAPI ElementEventProc(void* tag, HELEMENT he, SC_UINT evtg, void* prms);
typedef ElementEventProc* LPELEMENT_EVENT_PROC;

/* SC_ATTACH_BEHAVIOR: a style names a behaviour the engine does not know. */
typedef struct SCN_ATTACH_BEHAVIOR {
  SC_UINT code;
  SC_HWND hwnd;
  HELEMENT element;
  SC_LPCSTR behaviorName;
  LPELEMENT_EVENT_PROC elementProc; /* out: the behaviour's procedure, when the host answers TRUE */
  void* elementTag;                 /* out: its tag */
} SCN_ATTACH_BEHAVIOR;

/* SC_ENGINE_DESTROYED and SC_GRAPHICS_CRITICAL_FAILURE carry only the head. */
typedef SCITER_CALLBACK_NOTIFICATION SCN_ENGINE_DESTROYED;
typedef SCITER_CALLBACK_NOTIFICATION SCN_GRAPHICS_CRITICAL_FAILURE;

/* SC_POSTED_NOTIFICATION: a notification the host posted to itself through the engine. */
typedef struct SCN_POSTED_NOTIFICATION {
  SC_UINT code;
  SC_HWND hwnd;
  SC_UINT_PTR wparam;
  SC_UINT_PTR lparam;
  SC_UINT_PTR lreturn;
} SCN_POSTED_NOTIFICATION;

/* SC_KEYBOARD_REQUEST: an on-screen keyboard is wanted (keyboardMode 0) or no longer wanted. */
typedef struct SCN_KEYBOARD_REQUEST {
  SC_UINT code;
  SC_HWND hwnd;
  SC_UINT keyboardMode;
} SCN_KEYBOARD_REQUEST;

/* A rectangle in window coordinates, as the engine reports it. */
typedef struct SC_RECT {
  SC_INT left;
  SC_INT top;
  SC_INT right;
  SC_INT bottom;
} SC_RECT;

/* SC_INVALIDATE_RECT: part of a window that draws off-screen needs drawing again. */
typedef struct SCN_INVALIDATE_RECT {
  SC_UINT code;
  SC_HWND hwnd;
  SC_RECT invalidRect;
} SCN_INVALIDATE_RECT;

/* The host callback installed with SciterSetCallback. */
typedef SC_UINT SCAPI SciterHostCallback(LPSCITER_CALLBACK_NOTIFICATION pns, void* callbackParam);
typedef SciterHostCallback* LPSciterHostCallback;

/* ---- Element events -------------------------------------------------------- */

/* Event groups: the `evtg` of an ElementEventProc, and the subscription bits. */
enum EVENT_GROUPS {
  HANDLE_INITIALIZATION = 0x0000,
  HANDLE_MOUSE = 0x0001,
  HANDLE_KEY = 0x0002,
  HANDLE_FOCUS = 0x0004,
  HANDLE_SCROLL = 0x0008,
  HANDLE_TIMER = 0x0010,
  HANDLE_SIZE = 0x0020,
  HANDLE_DRAW = 0x0040,
  HANDLE_DATA_ARRIVED = 0x0080,
  HANDLE_BEHAVIOR_EVENT = 0x0100,
  HANDLE_METHOD_CALL = 0x0200,
  HANDLE_SCRIPTING_METHOD_CALL = 0x0400,
  HANDLE_EXCHANGE = 0x1000,
  HANDLE_GESTURE = 0x2000,
  HANDLE_SOM = 0x8000,
  HANDLE_ALL = 0xFFFF
};
/*
 * The engine first calls a newly attached procedure with this group; the
 * procedure writes the groups it wants into the SC_UINT that `prms` points to.
 */
#define SUBSCRIPTIONS_REQUEST 0xFFFFFFFFu

/* HANDLE_SCRIPTING_METHOD_CALL: script called a method of the element (or of the window's root). */
typedef struct SCRIPTING_METHOD_PARAMS {
  SC_LPCSTR name;            /* the method's name, zero-terminated */
  const SCITER_VALUE* argv;  /* its arguments */
  SC_UINT argc;
  SCITER_VALUE result;       /* out: initialised and undefined on entry; the script gets it when handled */
} SCRIPTING_METHOD_PARAMS;

/* Results of the DOM members. Values other than SCDOM_OK are the engine's choice. */
enum SCDOM_RESULT {
  SCDOM_OK = 0,
  SCDOM_INVALID_HWND = 1,
  SCDOM_INVALID_PARAMETER = 2,
  SCDOM_OPERATION_FAILED = 3,
  SCDOM_NOT_SUPPORTED = 4 /* the member is not available in this build */
};

/* ---- The API table --------------------------------------------------------- */

/* Version of the table layout below; members are only ever added at the end. */
#define SCRT_API_VERSION 1u

typedef struct ISciterAPI {
  SC_UINT size;    /* sizeof(ISciterAPI) of the engine that filled the table */
  SC_UINT version; /* SCRT_API_VERSION of that engine */

  /*
   * Archives: a read-only view of bytes in the archive format, which must stay
   * valid until the close; the archive is checked whole when it is opened, and
   * an item's data stays valid until the close.
   */
  HSARCHIVE(SCAPI* SciterOpenArchive)(SC_LPCBYTE archiveData, SC_UINT archiveDataLength);
  SC_BOOL(SCAPI* SciterGetArchiveItem)(HSARCHIVE harc, SC_LPCWSTR path, SC_LPCBYTE* pdata, SC_UINT* pdataLength);
  SC_BOOL(SCAPI* SciterCloseArchive)(HSARCHIVE harc);

  /* Options: hwnd null for a process-wide option. */
  SC_BOOL(SCAPI* SciterSetOption)(SC_HWND hwnd, SC_UINT option, SC_UINT_PTR value);

  /* Windows and documents. */
  void(SCAPI* SciterSetCallback)(SC_HWND hwnd, LPSciterHostCallback cb, void* cbParam);
  SC_BOOL(SCAPI* SciterLoadFile)(SC_HWND hwnd, SC_LPCWSTR url);
  SC_BOOL(SCAPI* SciterDataReady)(SC_HWND hwnd, SC_LPCWSTR uri, SC_LPCBYTE data, SC_UINT dataLength);
  SC_BOOL(SCAPI* SciterSetMediaVars)(SC_HWND hwnd, const SCITER_VALUE* mediaVars);
  SC_INT(SCAPI* SciterWindowAttachEventHandler)(SC_HWND hwnd, LPELEMENT_EVENT_PROC pep, void* tag, SC_UINT subscription);
  SC_INT(SCAPI* SciterWindowDetachEventHandler)(SC_HWND hwnd, LPELEMENT_EVENT_PROC pep, void* tag);
  SC_LRESULT(SCAPI* SciterProcND)(SC_HWND hwnd, SC_UINT msg, SC_WPARAM wParam, SC_LPARAM lParam, SC_BOOL* pbHandled);

  /* Script: calls a global function (a dotted name reaches into namespaces); retval is initialised by the caller. */
  SC_BOOL(SCAPI* SciterCall)(SC_HWND hwnd, SC_LPCSTR functionName, SC_UINT argc, const SCITER_VALUE* argv, SCITER_VALUE* retval);

  /* Values. */
  SC_UINT(SCAPI* ValueInit)(SCITER_VALUE* pval);
  SC_UINT(SCAPI* ValueClear)(SCITER_VALUE* pval);
  SC_UINT(SCAPI* ValueCopy)(SCITER_VALUE* pdst, const SCITER_VALUE* psrc);
  SC_UINT(SCAPI* ValueType)(const SCITER_VALUE* pval, SC_UINT* pType, SC_UINT* pUnits);
  /* The characters stay valid, zero-terminated, while the value holds them. */
  SC_UINT(SCAPI* ValueStringData)(const SCITER_VALUE* pval, SC_LPCWSTR* pChars, SC_UINT* pNumChars);
  SC_UINT(SCAPI* ValueStringDataSet)(SCITER_VALUE* pval, SC_LPCWSTR chars, SC_UINT numChars, SC_UINT units);
  /* T_INT and T_BOOL. */
  SC_UINT(SCAPI* ValueIntData)(const SCITER_VALUE* pval, SC_INT* pData);
  SC_UINT(SCAPI* ValueIntDataSet)(SCITER_VALUE* pval, SC_INT data, SC_UINT type, SC_UINT units);
  SC_UINT(SCAPI* ValueFloatData)(const SCITER_VALUE* pval, double* pData);
  SC_UINT(SCAPI* ValueFloatDataSet)(SCITER_VALUE* pval, double data);
  /* Arrays and maps: the number of elements, the n-th element (a map's n-th value), and its n-th key. */
  SC_UINT(SCAPI* ValueElementsCount)(const SCITER_VALUE* pval, SC_INT* pn);
  SC_UINT(SCAPI* ValueNthElementValue)(const SCITER_VALUE* pval, SC_INT n, SCITER_VALUE* pretval);
  /* Replaces element n, or appends when n is the count; an undefined value becomes an empty array first. */
  SC_UINT(SCAPI* ValueNthElementValueSet)(SCITER_VALUE* pval, SC_INT n, const SCITER_VALUE* pv);
  SC_UINT(SCAPI* ValueNthElementKey)(const SCITER_VALUE* pval, SC_INT n, SCITER_VALUE* pretval);
  /* Undefined when the key is absent. */
  SC_UINT(SCAPI* ValueGetValueOfKey)(const SCITER_VALUE* pval, const SCITER_VALUE* pkey, SCITER_VALUE* pretval);
  /* Replaces the value of a present key in place, else appends; an undefined value becomes an empty map first. */
  SC_UINT(SCAPI* ValueSetValueToKey)(SCITER_VALUE* pval, const SCITER_VALUE* pkey, const SCITER_VALUE* pval_to_set);
  /* Converts in place (VALUE_STRING_CVT_TYPE). */
  SC_UINT(SCAPI* ValueToString)(SCITER_VALUE* pval, SC_UINT how);
  /* On success the value owns the tag (see NATIVE_FUNCTOR_RELEASE); on failure the caller keeps it. */
  SC_UINT(SCAPI* ValueNativeFunctorSet)(SCITER_VALUE* pval, NATIVE_FUNCTOR_INVOKE* pinvoke, NATIVE_FUNCTOR_RELEASE* prelease, void* tag);
  /* Calls a T_FUNCTION value; pretval is cleared first and receives the result. */
  SC_UINT(SCAPI* ValueInvoke)(const SCITER_VALUE* pval, SC_UINT argc, const SCITER_VALUE* argv, SCITER_VALUE* pretval);
} ISciterAPI;

/* The library's export "SciterAPI". */
typedef ISciterAPI* (SC_CDECL* SciterAPI_ptr)(void);

/*
 * The library's export "ScrtGetRecordedOption", for tests of the engine: the
 * value last accepted by SciterSetOption for a process-wide option, FALSE
 * while none was.
 */
typedef SC_BOOL (SC_CDECL* ScrtGetRecordedOption_ptr)(SC_UINT option, SC_UINT_PTR* value);

/*
 * The export "ScrtTestInput" of the engine's test variant (scrt-test.dll
 * only): a user's action on the window's view, through the path of the real
 * action. Actions: "click" (argument: a selector), "check" (selector, number
 * 1 or 0), "choose" (a dropdown's selector, number: the entry), "key"
 * (number: a virtual key, sent as the window's key messages), "close"
 * (argument: the reason, "by-chrome" arriving as WM_CLOSE), "advance"
 * (number: milliseconds of the view's virtual clock). TRUE when the action
 * found its element and was done.
 */
typedef SC_BOOL (SC_CDECL* ScrtTestInput_ptr)(SC_HWND hwnd, SC_LPCSTR action, SC_LPCWSTR argument, SC_INT number);

#ifdef __cplusplus
}  /* extern "C" */
#endif

/* ---- Layout pins: the host and the engine must agree on every offset. ----- */

#ifdef __cplusplus
#define SCRT_API_PIN(cond) static_assert(cond, #cond)
#else
#define SCRT_API_PIN(cond) _Static_assert(cond, #cond)
#endif
#define SCRT_API_SLOT(n) (8 + (n) * sizeof(void*))

SCRT_API_PIN(sizeof(SCITER_VALUE) == 16);
SCRT_API_PIN(offsetof(SCITER_VALUE, t) == 0);
SCRT_API_PIN(offsetof(SCITER_VALUE, u) == 4);
SCRT_API_PIN(offsetof(SCITER_VALUE, d) == 8);
SCRT_API_PIN(sizeof(SC_WCHAR) == 2);

SCRT_API_PIN(offsetof(SCITER_CALLBACK_NOTIFICATION, code) == 0);
SCRT_API_PIN(offsetof(SCITER_CALLBACK_NOTIFICATION, hwnd) == sizeof(void*));
SCRT_API_PIN(offsetof(SCN_LOAD_DATA, uri) == 2 * sizeof(void*));
SCRT_API_PIN(offsetof(SCN_LOAD_DATA, dataType) == 3 * sizeof(void*));
SCRT_API_PIN(offsetof(SCN_LOAD_DATA, principal) == 4 * sizeof(void*));
SCRT_API_PIN(offsetof(SCN_DATA_LOADED, data) == 3 * sizeof(void*));
SCRT_API_PIN(offsetof(SCN_DATA_LOADED, dataSize) == 4 * sizeof(void*));
SCRT_API_PIN(offsetof(SCN_ATTACH_BEHAVIOR, element) == 2 * sizeof(void*));
SCRT_API_PIN(offsetof(SCN_ATTACH_BEHAVIOR, behaviorName) == 3 * sizeof(void*));
SCRT_API_PIN(offsetof(SCN_ATTACH_BEHAVIOR, elementProc) == 4 * sizeof(void*));
SCRT_API_PIN(offsetof(SCN_ATTACH_BEHAVIOR, elementTag) == 5 * sizeof(void*));
SCRT_API_PIN(offsetof(SCN_POSTED_NOTIFICATION, wparam) == 2 * sizeof(void*));
SCRT_API_PIN(offsetof(SCN_KEYBOARD_REQUEST, keyboardMode) == 2 * sizeof(void*));
SCRT_API_PIN(offsetof(SCN_INVALIDATE_RECT, invalidRect) == 2 * sizeof(void*));

SCRT_API_PIN(offsetof(SCRIPTING_METHOD_PARAMS, name) == 0);
SCRT_API_PIN(offsetof(SCRIPTING_METHOD_PARAMS, argv) == sizeof(void*));
SCRT_API_PIN(offsetof(SCRIPTING_METHOD_PARAMS, argc) == 2 * sizeof(void*));
SCRT_API_PIN(offsetof(SCRIPTING_METHOD_PARAMS, result) == (sizeof(void*) == 4 ? 16 : 24));

SCRT_API_PIN(offsetof(ISciterAPI, size) == 0);
SCRT_API_PIN(offsetof(ISciterAPI, version) == 4);
SCRT_API_PIN(offsetof(ISciterAPI, SciterOpenArchive) == SCRT_API_SLOT(0));
SCRT_API_PIN(offsetof(ISciterAPI, SciterGetArchiveItem) == SCRT_API_SLOT(1));
SCRT_API_PIN(offsetof(ISciterAPI, SciterCloseArchive) == SCRT_API_SLOT(2));
SCRT_API_PIN(offsetof(ISciterAPI, SciterSetOption) == SCRT_API_SLOT(3));
SCRT_API_PIN(offsetof(ISciterAPI, SciterSetCallback) == SCRT_API_SLOT(4));
SCRT_API_PIN(offsetof(ISciterAPI, SciterLoadFile) == SCRT_API_SLOT(5));
SCRT_API_PIN(offsetof(ISciterAPI, SciterDataReady) == SCRT_API_SLOT(6));
SCRT_API_PIN(offsetof(ISciterAPI, SciterSetMediaVars) == SCRT_API_SLOT(7));
SCRT_API_PIN(offsetof(ISciterAPI, SciterWindowAttachEventHandler) == SCRT_API_SLOT(8));
SCRT_API_PIN(offsetof(ISciterAPI, SciterWindowDetachEventHandler) == SCRT_API_SLOT(9));
SCRT_API_PIN(offsetof(ISciterAPI, SciterProcND) == SCRT_API_SLOT(10));
SCRT_API_PIN(offsetof(ISciterAPI, SciterCall) == SCRT_API_SLOT(11));
SCRT_API_PIN(offsetof(ISciterAPI, ValueInit) == SCRT_API_SLOT(12));
SCRT_API_PIN(offsetof(ISciterAPI, ValueClear) == SCRT_API_SLOT(13));
SCRT_API_PIN(offsetof(ISciterAPI, ValueCopy) == SCRT_API_SLOT(14));
SCRT_API_PIN(offsetof(ISciterAPI, ValueType) == SCRT_API_SLOT(15));
SCRT_API_PIN(offsetof(ISciterAPI, ValueStringData) == SCRT_API_SLOT(16));
SCRT_API_PIN(offsetof(ISciterAPI, ValueStringDataSet) == SCRT_API_SLOT(17));
SCRT_API_PIN(offsetof(ISciterAPI, ValueIntData) == SCRT_API_SLOT(18));
SCRT_API_PIN(offsetof(ISciterAPI, ValueIntDataSet) == SCRT_API_SLOT(19));
SCRT_API_PIN(offsetof(ISciterAPI, ValueFloatData) == SCRT_API_SLOT(20));
SCRT_API_PIN(offsetof(ISciterAPI, ValueFloatDataSet) == SCRT_API_SLOT(21));
SCRT_API_PIN(offsetof(ISciterAPI, ValueElementsCount) == SCRT_API_SLOT(22));
SCRT_API_PIN(offsetof(ISciterAPI, ValueNthElementValue) == SCRT_API_SLOT(23));
SCRT_API_PIN(offsetof(ISciterAPI, ValueNthElementValueSet) == SCRT_API_SLOT(24));
SCRT_API_PIN(offsetof(ISciterAPI, ValueNthElementKey) == SCRT_API_SLOT(25));
SCRT_API_PIN(offsetof(ISciterAPI, ValueGetValueOfKey) == SCRT_API_SLOT(26));
SCRT_API_PIN(offsetof(ISciterAPI, ValueSetValueToKey) == SCRT_API_SLOT(27));
SCRT_API_PIN(offsetof(ISciterAPI, ValueToString) == SCRT_API_SLOT(28));
SCRT_API_PIN(offsetof(ISciterAPI, ValueNativeFunctorSet) == SCRT_API_SLOT(29));
SCRT_API_PIN(offsetof(ISciterAPI, ValueInvoke) == SCRT_API_SLOT(30));
SCRT_API_PIN(sizeof(ISciterAPI) == SCRT_API_SLOT(31));

#undef SCRT_API_SLOT
#undef SCRT_API_PIN

#endif /* SCRT_API_SCRT_API_H */

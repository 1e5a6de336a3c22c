/*
 * Checks the value members of the API table: how a SCITER_VALUE is set, read, copied, turned into
 * text, called and cleared. Values from Make, String and Int live in the fixture and are cleared
 * in TearDown, while values that must be released at a chosen moment are locals that the test
 * clears itself. Copies of a container stay independent when one of them changes, and a native
 * function is released with its last holder, which the later tests prove by counting calls of a
 * release callback.
 */
#include "EngineLibrary.h"

#include <deque>
#include <vector>

namespace {

class ValueMembers : public EngineLibrary {
protected:
  // A value the test owns; cleared at the end of the test.
  SCITER_VALUE& Make() {
    owned.emplace_back();
    // Setters release what a value held before, so a value is initialised before its first use.
    api->ValueInit(&owned.back());
    return owned.back();
  }
  SCITER_VALUE& String(const std::wstring& text, UINT units = UT_STRING_STRING) {
    SCITER_VALUE& value = Make();
    // The length is passed along, so a text with a zero inside arrives whole. EXPECT is used
    // because ASSERT works only in functions that return void.
    EXPECT_EQ(api->ValueStringDataSet(&value, text.c_str(), static_cast<UINT>(text.size()), units), HV_OK);
    return value;
  }
  SCITER_VALUE& Int(INT number, UINT type = T_INT) {
    SCITER_VALUE& value = Make();
    EXPECT_EQ(api->ValueIntDataSet(&value, number, type, 0), HV_OK);
    return value;
  }
  static std::wstring TextOf(const SCITER_VALUE& value) {
    LPCWSTR chars = nullptr;
    UINT count = 0;
    if (api->ValueStringData(&value, &chars, &count) != HV_OK) {
      // A marker text lets the comparison in the test fail readably instead of building a string
      // from a null pointer.
      return L"<not a string>";
    }
    // The count leaves out the terminator, yet one must follow, so that the text can also be read
    // as a C string.
    EXPECT_EQ(chars[count], L'\0');
    return std::wstring(chars, count);
  }
  static std::wstring Simple(const SCITER_VALUE& value) {
    SCITER_VALUE copy;
    api->ValueInit(&copy);
    api->ValueCopy(&copy, &value);
    // The conversion replaces the value in place, so it runs on a copy and the caller's value
    // keeps its type.
    EXPECT_EQ(api->ValueToString(&copy, CVT_SIMPLE), HV_OK);
    // Must come before the clear, because the characters belong to the copy.
    std::wstring text = TextOf(copy);
    api->ValueClear(&copy);
    return text;
  }
  static UINT TypeOf(const SCITER_VALUE& value) {
    // A value of 0xFF in a failed comparison means that the call wrote nothing.
    UINT type = 0xFF;
    UINT units = 0xFF;
    api->ValueType(&value, &type, &units);
    return type;
  }
  static UINT UnitsOf(const SCITER_VALUE& value) {
    UINT units = 0xFF;
    // Either output can be left out by passing null.
    api->ValueType(&value, nullptr, &units);
    return units;
  }

  void TearDown() override {
    for (auto& value : owned) {
      // Some tests have already cleared their values; clearing again is allowed and does nothing
      // more.
      api->ValueClear(&value);
    }
  }

  // A deque keeps references to its elements valid while it grows at the end, so a test can hold
  // several values from Make and pass new ones in the same call.
  std::deque<SCITER_VALUE> owned;
};

TEST_F(ValueMembers, StringsHoldTheirUnitsAndKind) {
  const SCITER_VALUE& plain = String(L"Syscall.Init");
  EXPECT_EQ(TypeOf(plain), static_cast<UINT>(T_STRING));
  EXPECT_EQ(UnitsOf(plain), static_cast<UINT>(UT_STRING_STRING));
  EXPECT_EQ(TextOf(plain), L"Syscall.Init");

  const SCITER_VALUE& error = String(L"TypeError: x is undefined", UT_STRING_ERROR);
  EXPECT_EQ(TypeOf(error), static_cast<UINT>(T_STRING));
  EXPECT_EQ(UnitsOf(error), static_cast<UINT>(UT_STRING_ERROR));
  EXPECT_EQ(TextOf(error), L"TypeError: x is undefined");

  // The explicit 3 is needed, since without it the string would end at the zero inside.
  const std::wstring withZero(L"a\0b", 3);
  EXPECT_EQ(TextOf(String(withZero)), withZero);

  SCITER_VALUE& empty = Make();
  // Null with a count of 0 is an empty string; with a count of 3, as below, it is refused.
  EXPECT_EQ(api->ValueStringDataSet(&empty, nullptr, 0, 0), HV_OK);
  EXPECT_EQ(TextOf(empty), L"");

  SCITER_VALUE& refused = Make();
  EXPECT_EQ(api->ValueStringDataSet(&refused, nullptr, 3, 0), HV_BAD_PARAMETER);
  // The text is good, so the units value 7 causes the refusal. Neither refused call may change the
  // value, which the next check confirms.
  EXPECT_EQ(api->ValueStringDataSet(&refused, L"x", 1, 7), HV_BAD_PARAMETER);
  EXPECT_EQ(TypeOf(refused), static_cast<UINT>(T_UNDEFINED));
  LPCWSTR chars = nullptr;
  EXPECT_EQ(api->ValueStringData(&Int(3), &chars, nullptr), HV_INCOMPATIBLE_TYPE);
  EXPECT_EQ(api->ValueStringData(nullptr, &chars, nullptr), HV_BAD_PARAMETER);
}

TEST_F(ValueMembers, IntegersBooleansAndFloats) {
  INT number = 0;
  EXPECT_EQ(api->ValueIntData(&Int(-42), &number), HV_OK);
  EXPECT_EQ(number, -42);
  // A boolean is set through the integer member and reduced to 0 or 1, so the 5 is read back as 1.
  const SCITER_VALUE& flag = Int(5, T_BOOL);
  EXPECT_EQ(TypeOf(flag), static_cast<UINT>(T_BOOL));
  EXPECT_EQ(api->ValueIntData(&flag, &number), HV_OK);
  EXPECT_EQ(number, 1);
  EXPECT_EQ(api->ValueIntData(&String(L"1"), &number), HV_INCOMPATIBLE_TYPE);
  EXPECT_EQ(api->ValueIntDataSet(&Make(), 1, T_STRING, 0), HV_INCOMPATIBLE_TYPE);

  SCITER_VALUE& real = Make();
  EXPECT_EQ(api->ValueFloatDataSet(&real, 2.5), HV_OK);
  double fraction = 0;
  EXPECT_EQ(api->ValueFloatData(&real, &fraction), HV_OK);
  EXPECT_EQ(fraction, 2.5);
  // Reading does not convert: 2.5 is not cut to 2, just as the string "1" above is not parsed.
  EXPECT_EQ(api->ValueIntData(&real, &number), HV_INCOMPATIBLE_TYPE);

  // Setting a number over a string releases the string.
  SCITER_VALUE& reused = String(L"gone");
  EXPECT_EQ(api->ValueIntDataSet(&reused, 7, T_INT, 0), HV_OK);
  EXPECT_EQ(TypeOf(reused), static_cast<UINT>(T_INT));
}

TEST_F(ValueMembers, ArraysGrowByAppendingAndCopiesStayApart) {
  SCITER_VALUE& list = Make();
  // Setting element 0 turns an undefined value into an array. An index equal to the count appends,
  // so 0, 1 and 2 build the list; with three elements, 5 is refused below.
  EXPECT_EQ(api->ValueNthElementValueSet(&list, 0, &String(L"a")), HV_OK);
  EXPECT_EQ(api->ValueNthElementValueSet(&list, 1, &Int(2)), HV_OK);
  EXPECT_EQ(api->ValueNthElementValueSet(&list, 2, &Int(1, T_BOOL)), HV_OK);
  EXPECT_EQ(TypeOf(list), static_cast<UINT>(T_ARRAY));
  INT count = -1;
  EXPECT_EQ(api->ValueElementsCount(&list, &count), HV_OK);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(Simple(list), L"a,2,true");

  SCITER_VALUE& copy = Make();
  api->ValueCopy(&copy, &list);
  EXPECT_EQ(api->ValueNthElementValueSet(&list, 0, &String(L"b")), HV_OK);
  EXPECT_EQ(Simple(list), L"b,2,true");
  EXPECT_EQ(Simple(copy), L"a,2,true") << "a copy does not see later changes";

  EXPECT_EQ(api->ValueNthElementValueSet(&list, 5, &Int(0)), HV_BAD_PARAMETER);
  EXPECT_EQ(api->ValueNthElementValueSet(&list, -1, &Int(0)), HV_BAD_PARAMETER);
  SCITER_VALUE& element = Make();
  EXPECT_EQ(api->ValueNthElementValue(&list, 1, &element), HV_OK);
  EXPECT_EQ(Simple(element), L"2");
  EXPECT_EQ(api->ValueNthElementValue(&list, 3, &element), HV_BAD_PARAMETER);
  EXPECT_EQ(api->ValueNthElementValue(&list, -1, &element), HV_BAD_PARAMETER);

  // An array put into itself holds its former self.
  EXPECT_EQ(api->ValueNthElementValueSet(&list, 3, &list), HV_OK);
  // The list had three elements, and the fourth is the list as it was before the call. No cycle
  // arises, and the text joins the inner elements with commas too, which gives six items.
  EXPECT_EQ(Simple(list), L"b,2,true,b,2,true");

  EXPECT_EQ(api->ValueElementsCount(&String(L"abc"), &count), HV_INCOMPATIBLE_TYPE);
  // The failed call still writes its output: the 3 from before becomes 0.
  EXPECT_EQ(count, 0);
  EXPECT_EQ(api->ValueNthElementValueSet(&String(L"abc"), 0, &Int(1)), HV_INCOMPATIBLE_TYPE);
}

TEST_F(ValueMembers, MapsKeepTheOrderOfFirstInsertion) {
  SCITER_VALUE& map = Make();
  // Setting a key turns an undefined value into a map. Of the four calls, the last repeats the
  // first key, so three entries remain.
  EXPECT_EQ(api->ValueSetValueToKey(&map, &String(L"GetBrand"), &Int(1)), HV_OK);
  EXPECT_EQ(api->ValueSetValueToKey(&map, &String(L"brand"), &String(L"tirvo")), HV_OK);
  EXPECT_EQ(api->ValueSetValueToKey(&map, &Int(1), &Int(10)), HV_OK);
  EXPECT_EQ(api->ValueSetValueToKey(&map, &String(L"GetBrand"), &Int(2)), HV_OK);
  EXPECT_EQ(TypeOf(map), static_cast<UINT>(T_MAP));
  INT count = 0;
  EXPECT_EQ(api->ValueElementsCount(&map, &count), HV_OK);
  EXPECT_EQ(count, 3);

  SCITER_VALUE& found = Make();
  EXPECT_EQ(api->ValueGetValueOfKey(&map, &String(L"brand"), &found), HV_OK);
  EXPECT_EQ(TextOf(found), L"tirvo");
  EXPECT_EQ(api->ValueGetValueOfKey(&map, &String(L"GetBrand"), &found), HV_OK);
  EXPECT_EQ(Simple(found), L"2") << "a present key keeps its place and takes the new value";
  // A missing key is no error: the call answers HV_OK and replaces the 2 fetched before with
  // undefined.
  EXPECT_EQ(api->ValueGetValueOfKey(&map, &String(L"1"), &found), HV_OK);
  EXPECT_EQ(TypeOf(found), static_cast<UINT>(T_UNDEFINED)) << "the string \"1\" is not the integer 1";
  // Keys also differ by case, so Brand does not find brand.
  EXPECT_EQ(api->ValueGetValueOfKey(&map, &String(L"Brand"), &found), HV_OK);
  EXPECT_EQ(TypeOf(found), static_cast<UINT>(T_UNDEFINED));

  const wchar_t* keys[] = {L"GetBrand", L"brand", L"1"};
  for (INT i = 0; i < 3; ++i) {
    SCITER_VALUE& key = Make();
    EXPECT_EQ(api->ValueNthElementKey(&map, i, &key), HV_OK);
    // The third key is the integer 1, which Simple turns into text for the comparison.
    EXPECT_EQ(Simple(key), keys[i]);
  }
  EXPECT_EQ(api->ValueNthElementValue(&map, 1, &found), HV_OK);
  EXPECT_EQ(TextOf(found), L"tirvo");
  EXPECT_EQ(api->ValueNthElementKey(&map, 3, &found), HV_BAD_PARAMETER);
  EXPECT_EQ(Simple(map), L"[map]");

  SCITER_VALUE& copy = Make();
  api->ValueCopy(&copy, &map);
  EXPECT_EQ(api->ValueSetValueToKey(&map, &String(L"brand"), &String(L"orlex")), HV_OK);
  EXPECT_EQ(api->ValueGetValueOfKey(&copy, &String(L"brand"), &found), HV_OK);
  EXPECT_EQ(TextOf(found), L"tirvo");

  EXPECT_EQ(api->ValueSetValueToKey(&Int(1), &String(L"a"), &Int(1)), HV_INCOMPATIBLE_TYPE);
  EXPECT_EQ(api->ValueGetValueOfKey(&Int(1), &String(L"a"), &found), HV_INCOMPATIBLE_TYPE);
}

TEST_F(ValueMembers, SimpleStringForms) {
  SCITER_VALUE& null = Make();
  // Written straight into the structure; the value has just been initialised, so nothing that
  // would need releasing is lost.
  null.t = T_NULL;
  SCITER_VALUE& real = Make();
  api->ValueFloatDataSet(&real, 1.5);
  const struct {
    const SCITER_VALUE* value;
    const wchar_t* text;
  } cases[] = {
      {&Make(), L"undefined"},  {&null, L"null"},          {&Int(1, T_BOOL), L"true"}, {&Int(0, T_BOOL), L"false"},
      {&Int(-42), L"-42"},      {&real, L"1.5"},           {&String(L"x y"), L"x y"},  {&String(L"e", UT_STRING_ERROR), L"e"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Simple(*c.value), c.text);
  }
  SCITER_VALUE& error = String(L"thrown", UT_STRING_ERROR);
  // Called directly and not through Simple, because the kind left after the conversion in place is
  // what counts here.
  EXPECT_EQ(api->ValueToString(&error, CVT_SIMPLE), HV_OK);
  EXPECT_EQ(UnitsOf(error), static_cast<UINT>(UT_STRING_ERROR)) << "a string stays what it was";
  EXPECT_EQ(api->ValueToString(&Int(1), 1), HV_BAD_PARAMETER);
}

// What the callbacks saw. Its address is the tag of the function, so it must live until the last
// holder of that function has been cleared.
struct Calls {
  int invoked = 0;
  int released = 0;
  std::vector<std::wstring> arguments;
};

// Joins its string arguments, skips the others and returns the text. It uses Api() because the
// table itself is a protected member of the fixture.
void SCAPI Join(void* tag, UINT argc, const SCITER_VALUE* argv, SCITER_VALUE* retval) {
  auto* calls = static_cast<Calls*>(tag);
  ++calls->invoked;
  std::wstring joined;
  for (UINT i = 0; i < argc; ++i) {
    LPCWSTR chars = nullptr;
    UINT count = 0;
    if (EngineLibrary::Api()->ValueStringData(&argv[i], &chars, &count) == HV_OK) {
      calls->arguments.emplace_back(chars, count);
      joined.append(chars, count);
    }
  }
  EngineLibrary::Api()->ValueStringDataSet(retval, joined.c_str(), static_cast<UINT>(joined.size()), 0);
}

// Counting instead of setting a flag shows a double release as well as a missing one.
void SCAPI Forget(void* tag) { ++static_cast<Calls*>(tag)->released; }

TEST_F(ValueMembers, NativeFunctionsAreCalledAndReleasedOnce) {
  Calls calls;
  // A local and not a value from Make, as the test itself decides when this holder lets go.
  SCITER_VALUE function;
  api->ValueInit(&function);
  ASSERT_EQ(api->ValueNativeFunctorSet(&function, Join, Forget, &calls), HV_OK);
  EXPECT_EQ(TypeOf(function), static_cast<UINT>(T_FUNCTION));
  EXPECT_EQ(Simple(function), L"[function]");

  // The structures are copied without ValueCopy, so the array is no further holder and is not
  // cleared; the fixture clears the originals.
  const SCITER_VALUE arguments[] = {String(L"Event:"), String(L"Next")};
  // Starts as 99 to show that the call replaces what the result held before.
  SCITER_VALUE& result = Int(99);
  EXPECT_EQ(api->ValueInvoke(&function, 2, arguments, &result), HV_OK);
  EXPECT_EQ(calls.invoked, 1);
  EXPECT_EQ(calls.arguments, (std::vector<std::wstring>{L"Event:", L"Next"}));
  EXPECT_EQ(TextOf(result), L"Event:Next");

  // Held in a map and copied, the function is released only with its last holder.
  SCITER_VALUE& host = Make();
  api->ValueSetValueToKey(&host, &String(L"ResolveSyscall"), &function);
  api->ValueClear(&function);
  EXPECT_EQ(calls.released, 0);
  SCITER_VALUE& fetched = Make();
  api->ValueGetValueOfKey(&host, &String(L"ResolveSyscall"), &fetched);
  api->ValueClear(&host);
  EXPECT_EQ(calls.released, 0);
  // With the original and the map cleared, fetched is the last holder and must still be callable.
  EXPECT_EQ(api->ValueInvoke(&fetched, 0, nullptr, &result), HV_OK);
  EXPECT_EQ(calls.invoked, 2);
  api->ValueClear(&fetched);
  EXPECT_EQ(calls.released, 1);

  EXPECT_EQ(api->ValueInvoke(&String(L"f"), 0, nullptr, &result), HV_INCOMPATIBLE_TYPE);
  SCITER_VALUE& refused = Make();
  // Forget is passed along, so a tag taken over in spite of the refusal could show as a second
  // release.
  EXPECT_EQ(api->ValueNativeFunctorSet(&refused, nullptr, Forget, &calls), HV_BAD_PARAMETER);
  EXPECT_EQ(calls.released, 1) << "a refused tag stays the caller's";
}

TEST_F(ValueMembers, ContainersReleaseWhatTheyHoldOnce) {
  Calls calls;
  {
    SCITER_VALUE function;
    api->ValueInit(&function);
    ASSERT_EQ(api->ValueNativeFunctorSet(&function, Join, Forget, &calls), HV_OK);
    SCITER_VALUE list;
    api->ValueInit(&list);
    api->ValueNthElementValueSet(&list, 0, &function);
    api->ValueClear(&function);
    SCITER_VALUE map;
    api->ValueInit(&map);
    api->ValueSetValueToKey(&map, &String(L"list"), &list);
    // Changing shared containers copies them; the copies hold the function too.
    SCITER_VALUE listCopy;
    api->ValueInit(&listCopy);
    api->ValueCopy(&listCopy, &list);
    // From here list has an array of its own with the function and 1, while map and listCopy keep
    // the array with the function alone.
    api->ValueNthElementValueSet(&list, 1, &Int(1));
    SCITER_VALUE mapCopy;
    api->ValueInit(&mapCopy);
    api->ValueCopy(&mapCopy, &map);
    // The map now holds the longer array; mapCopy still holds the one with a single element.
    api->ValueSetValueToKey(&map, &String(L"list"), &list);
    // Replaces the function in list only; the array inside map still holds it.
    api->ValueNthElementValueSet(&list, 0, &Int(2));
    // Clearing map drops the longer array and clearing listCopy one hold on the shorter, which
    // mapCopy still has, so the count stays 0 until mapCopy is cleared.
    for (SCITER_VALUE* value : {&list, &map, &listCopy}) {
      api->ValueClear(value);
      EXPECT_EQ(calls.released, 0);
    }
    api->ValueClear(&mapCopy);
  }
  EXPECT_EQ(calls.released, 1);
  EXPECT_EQ(calls.invoked, 0);
}

TEST_F(ValueMembers, CopyAndClearAreSafeOnTheSameValue) {
  SCITER_VALUE& text = String(L"same");
  // Source and target are one value, so clearing the target before reading the source would lose
  // the text.
  EXPECT_EQ(api->ValueCopy(&text, &text), HV_OK);
  EXPECT_EQ(TextOf(text), L"same");
  SCITER_VALUE& list = Make();
  api->ValueNthElementValueSet(&list, 0, &text);
  // The element lives inside the array that it replaces, so it must be held before the array is
  // let go.
  EXPECT_EQ(api->ValueNthElementValue(&list, 0, &list), HV_OK) << "an array replaced by its own element";
  EXPECT_EQ(TextOf(list), L"same");
  EXPECT_EQ(api->ValueClear(&list), HV_OK);
  // The first clear leaves an undefined value, and clearing that succeeds as well.
  EXPECT_EQ(api->ValueClear(&list), HV_OK);
  EXPECT_EQ(TypeOf(list), static_cast<UINT>(T_UNDEFINED));
  EXPECT_EQ(api->ValueInit(nullptr), HV_BAD_PARAMETER);
  EXPECT_EQ(api->ValueCopy(&list, nullptr), HV_BAD_PARAMETER);
}

}  // namespace

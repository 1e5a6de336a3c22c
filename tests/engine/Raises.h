// Asserts that a body raises the program's exception with a given site, code and category.
#pragma once

#include <qiv/error/Exception>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

// For errors whose line is not fixed: only file, code and category are compared.
constexpr std::int32_t kAnyLine = -1;

template <class Body>
testing::AssertionResult Raises(Body&& body, const char* file, std::int32_t line, std::int32_t code,
                                std::int32_t category = qiv::error::General) {
  try {
    body();
  } catch (const qiv::error::Exception& e) {
    if (e.category == category && e.code == code && std::strcmp(e.file, file) == 0 &&
        (line == kAnyLine || e.line == line))
      return testing::AssertionSuccess();
    return testing::AssertionFailure() << "raised " << e.what();
  } catch (const std::exception& e) {
    return testing::AssertionFailure() << "raised another exception: " << e.what();
  }
  return testing::AssertionFailure() << "raised nothing";
}

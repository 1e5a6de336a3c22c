// A formatter that writes only the message, and can break its stream the way a failing write would.
#pragma once

#include <qiv/logging/ILogFormatter>

#include <ios>
#include <string>

class EchoFormatter : public qiv::logging::ILogFormatter<char> {
public:
  explicit EchoFormatter(std::ios_base::iostate breakWith = std::ios_base::goodbit) : breakWith(breakWith) {}

  bool Format(std::ostream& stream, const std::string&, int, const char*, const qiv::logging::LogLevel&, const char*,
              const char* message) noexcept override {
    stream << message;
    stream.setstate(breakWith);
    return true;
  }

  std::ios_base::iostate breakWith;
};

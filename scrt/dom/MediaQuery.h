// Conditions of "@media" blocks: media variables the host sets ("brand"),
// the resolution feature in dots per inch, comparisons and logic.
//   @media brand == "velobrix"      @media (min-resolution: 97dpi) and (max-resolution: 120dpi)
//   @media (resolution > 144dpi)     @media (96dpi < resolution <= 120dpi), print
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace scrt::dom {

struct MediaContext {
  std::map<std::string, std::string, std::less<>> variables;
  double resolution = 96.0;  // dots per inch of the view's display
};

class MediaQuery {
public:
  virtual ~MediaQuery() = default;
  virtual bool Evaluate(const MediaContext& context) const = 0;
  // A query that cannot be parsed is false, so that its block never applies.
  static std::shared_ptr<const MediaQuery> Parse(std::string_view text);
};

}  // namespace scrt::dom

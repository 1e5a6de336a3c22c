/*
 * Splits URLs into authority, path and tail, and puts a reference together with the base it stands
 * in. ResolveUrl takes both apart with Split, picks which pieces of the base survive, and passes
 * the joined path through RemoveDotSegments before gluing the pieces back. The functions share no
 * state and none reports an error: odd input is still cut and joined as text.
 */
#include "dom/Url.h"

#include <cctype>
#include <vector>

namespace scrt::dom {
namespace {

// Length of the scheme including its colon, or 0.
std::size_t SchemeLength(std::string_view url) {
  if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return 0;
  for (std::size_t i = 1; i < url.size(); ++i) {
    char c = url[i];
    if (c == ':') return i > 1 ? i + 1 : 0;  // one letter is a drive, not a scheme
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return 0;
  }
  return 0;
}

struct Parts {
  std::string prefix;  // scheme and authority, "this://app"
  std::string path;    // from the first slash after the authority
  std::string tail;    // query and fragment
};

Parts Split(std::string_view url) {
  Parts p;
  std::size_t scheme = SchemeLength(url);
  std::size_t pathStart = scheme;
  if (url.substr(scheme, 2) == "//") {
    pathStart = url.find('/', scheme + 2);
    if (pathStart == std::string_view::npos) pathStart = url.find_first_of("?#", scheme + 2);
    if (pathStart == std::string_view::npos) pathStart = url.size();
  }
  p.prefix = std::string(url.substr(0, pathStart));
  std::size_t tailStart = url.find_first_of("?#", pathStart);
  if (tailStart == std::string_view::npos) tailStart = url.size();
  p.path = std::string(url.substr(pathStart, tailStart - pathStart));
  p.tail = std::string(url.substr(tailStart));
  return p;
}

std::string RemoveDotSegments(const std::string& path) {
  bool absolute = !path.empty() && path[0] == '/';
  std::vector<std::string> out;
  std::size_t start = absolute ? 1 : 0;
  bool trailingSlash = false;
  // The bound is inclusive so that "/a/" yields a last empty segment, which puts its closing slash
  // back.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string seg = path.substr(start, end - start);
    bool last = end == path.size();
    if (seg == "..") {
      // At the root there is nothing to pop, so "/../a" becomes "/a".
      if (!out.empty()) out.pop_back();
      trailingSlash = last;
    } else if (seg == ".") {
      trailingSlash = last;
    } else {
      out.push_back(seg);
      trailingSlash = false;
    }
    start = end + 1;
  }
  std::string result = absolute ? "/" : "";
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (i) result += '/';
    result += out[i];
  }
  // A path ending in a dot segment names a directory: "/a/b/.." becomes "/a/", not "/a".
  if (trailingSlash && !result.empty() && result.back() != '/') result += '/';
  return result;
}

}  // namespace

std::string UrlScheme(std::string_view url) {
  std::size_t n = SchemeLength(url);
  std::string s(url.substr(0, n ? n - 1 : 0));
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string ResolveUrl(std::string_view base, std::string_view reference) {
  if (SchemeLength(reference)) {
    Parts r = Split(reference);
    return r.prefix + RemoveDotSegments(r.path) + r.tail;
  }
  Parts b = Split(base);
  if (reference.empty()) return b.prefix + b.path + b.tail;
  // The base keeps its query and loses its old fragment: a tail "?q#old" is cut to "?q".
  if (reference[0] == '#') return b.prefix + b.path + b.tail.substr(0, b.tail.find('#')) + std::string(reference);
  if (reference[0] == '?') return b.prefix + b.path + std::string(reference);
  if (reference.substr(0, 2) == "//") {
    std::size_t scheme = SchemeLength(base);
    Parts r = Split(std::string(base.substr(0, scheme)) + std::string(reference));
    return r.prefix + RemoveDotSegments(r.path) + r.tail;
  }
  Parts r = Split(reference);
  std::string path;
  if (!r.path.empty() && r.path[0] == '/') {
    path = r.path;
  } else {
    std::size_t slash = b.path.rfind('/');
    path =
        (slash == std::string::npos ? std::string(b.prefix.empty() ? "" : "/") : b.path.substr(0, slash + 1)) + r.path;
  }
  return b.prefix + RemoveDotSegments(path) + r.tail;
}

}  // namespace scrt::dom

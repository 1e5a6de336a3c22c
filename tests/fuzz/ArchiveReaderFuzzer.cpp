// An archive as the engine library opens it: the structure check, then every
// item found through its path and loaded, as the archive members do.
#include <scrt/archive/reader.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto reader = scrt::archive::Reader::Open(data, size);
  if (!reader) return 0;
  std::vector<std::uint8_t> buffer;
  for (std::uint32_t i = 0; i < reader->ItemCount(); ++i) reader->Load(i, buffer);
  for (const char16_t* path : {u"a", u"b", u"main.htm", u""})
    if (auto index = reader->Find(std::u16string_view(path))) reader->Load(*index, buffer);
  return 0;
}

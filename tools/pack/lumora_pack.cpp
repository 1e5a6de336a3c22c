// lumora-pack pack|unpack INPUT OUTPUT
//
// Reads INPUT whole, packs it into the container (or unpacks a container) and
// writes the result to OUTPUT. The output appears only when the whole result
// could be made, so a failed build step leaves nothing that looks finished.
#include <engine/region.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;
using components::ByteVector;

ByteVector ReadWhole(const fs::path& path) {
  const auto size = fs::file_size(path);
  if (size == 0) throw std::runtime_error("input is empty: " + path.string());
  if (size > components::kFileSizeLimit) throw std::runtime_error("input is larger than 256 MiB: " + path.string());
  std::ifstream in(path, std::ios::binary);
  ByteVector bytes(static_cast<std::size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    throw std::runtime_error("cannot read " + path.string());
  return bytes;
}

// Written beside the target first and renamed over it once complete.
void WriteWhole(const fs::path& path, const ByteVector& bytes) {
  fs::path partial = path;
  partial += ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::error_code ignored;
      fs::remove(partial, ignored);
      throw std::runtime_error("cannot write " + path.string());
    }
  }
  fs::rename(partial, path);
}

int Usage() {
  std::cerr << "usage: lumora-pack pack|unpack INPUT OUTPUT\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Usage();
  components::RegionMode mode;
  if (std::strcmp(argv[1], "pack") == 0) {
    mode = components::RegionMode::Pack;
  } else if (std::strcmp(argv[1], "unpack") == 0) {
    mode = components::RegionMode::Unpack;
  } else {
    return Usage();
  }
  try {
    const ByteVector input = ReadWhole(argv[2]);
    ByteVector output;
    components::Region{input.data(), static_cast<std::uint32_t>(input.size())}.WriteTo(output, mode);
    if (output.size() > components::kFileSizeLimit) throw std::runtime_error("result is larger than 256 MiB");
    WriteWhole(argv[3], output);
  } catch (const std::exception& e) {
    std::cerr << "lumora-pack: " << e.what() << '\n';
    return 1;
  }
  return 0;
}

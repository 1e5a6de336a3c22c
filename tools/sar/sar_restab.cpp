// sar-restab FOLDER ROOT...: writes resource_url.h and resource_url.cpp for
// the files below the roots into FOLDER, listing what sar-pack packs.
#include "file_list.h"
#include "output_file.h"
#include "resource_table.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: sar-restab FOLDER ROOT...\n";
    return 2;
  }
  try {
    std::vector<std::u16string> paths;
    for (const sar::PackedFile& file : sar::ListFiles({argv + 2, argv + argc})) {
      paths.push_back(file.path);
    }
    const sar::GeneratedTable table = sar::GenerateResourceTable(paths);
    const std::filesystem::path folder = argv[1];
    sar::WriteIfChanged(folder / "resource_url.h", table.header);
    sar::WriteIfChanged(folder / "resource_url.cpp", table.source);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "sar-restab: " << e.what() << '\n';
    return 1;
  }
}

#include "tools/world/map.h"

#include <iostream>
#include <string>
#include <vector>

#include "tools/world/command.h"

namespace authoring {

std::string TextMap(const Model& model) {
  (void)model;
  return "";
}

std::string SvgMap(const Model& model) {
  (void)model;
  return "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n";
}

int MapMain(const std::vector<std::string>& args) {
  std::string dir;
  for (const std::string& arg : args) dir = arg;
  std::cout << TextMap(LoadModel(dir));
  return kExitClean;
}

}  // namespace authoring

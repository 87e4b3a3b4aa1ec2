// Where the web build is (scripts/build-web.sh): TESSORA_WEB_BUILD, or the
// source tree's build-web/.
#pragma once

#include <cstdlib>
#include <filesystem>

inline std::filesystem::path web_build() {
  const char* dir = std::getenv("TESSORA_WEB_BUILD");
  return dir && *dir ? std::filesystem::path(dir) : std::filesystem::path(TESSORA_WEB_BUILD_DIR);
}

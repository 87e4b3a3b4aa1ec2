/*
 * Fills a table of PLplot functions by looking each one up by name in the shared library at run
 * time. The table is handed out only when every lookup succeeded; otherwise the caller gets null
 * and a reason. Either result is kept, so a failed load is not tried again.
 */
#include "capture/plplot_library.h"

#include <dlfcn.h>

namespace {

struct Loaded {
  PlplotLibrary calls{};
  const char* why = nullptr;
};

template <typename Call>
bool find(void* library, const char* name, Call& call) {
  call = reinterpret_cast<Call>(dlsym(library, name));
  return call != nullptr;
}

Loaded load() {
  Loaded loaded;
  // RTLD_NOW makes an unresolved symbol fail here, where it can be reported, rather than in the
  // middle of a plot.
  void* library = dlopen(PLPLOT_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    loaded.why = "the PLplot library (" PLPLOT_SONAME ") could not be loaded";
    return loaded;
  }
  PlplotLibrary& calls = loaded.calls;
  const bool all = find(library, "c_plmkstrm", calls.mkstrm) && find(library, "c_plsdev", calls.sdev) &&
                   find(library, "plsfile", calls.sfile) && find(library, "c_plspage", calls.spage) &&
                   find(library, "c_plscmap0", calls.scmap0) && find(library, "c_plinit", calls.init) &&
                   find(library, "c_plcol0", calls.col0) && find(library, "c_plenv", calls.env) &&
                   find(library, "c_pllab", calls.lab) && find(library, "c_plwidth", calls.width) &&
                   find(library, "c_plline", calls.line) && find(library, "c_pllegend", calls.legend) &&
                   find(library, "c_plend1", calls.end1);
  if (!all)
    loaded.why = "the PLplot library (" PLPLOT_SONAME ") lacks a call the plot makes";
  // The library stays loaded for the rest of the run.
  return loaded;
}

} // namespace

const PlplotLibrary* plplot_library(const char*& why) {
  static const Loaded loaded = load();
  why = loaded.why;
  return loaded.why == nullptr ? &loaded.calls : nullptr;
}

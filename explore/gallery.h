// index.html of an output directory: the top rules with their GIFs, rule
// text, class, score and census, in a table that sorts on a click on a
// column's head (or on #sort=COLUMN in the address), a page of its own that
// works from the file system. Each rule links to the web edition as
// tessora.html#rule=TEXT, which opens when the directory is served beside
// the page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "explore/objects.h"

struct GalleryRule {
  std::string name;       // RNNNNNNN
  std::string rule_text;  // as rule_text writes it
  const char* rule_class; // rule_class_name
  double score;
  std::vector<ObjectSighting> objects;
};

// `title`: a line saying what run it was.
std::string gallery_html(const std::string& title, const std::vector<GalleryRule>& rules);

// The text with every byte but letters, digits and -._~ as %XX.
std::string percent_encoded(const std::string& text);

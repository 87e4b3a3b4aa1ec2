/*
 * Builds the whole index page in memory as one string: a fixed head, one table row per rule, then
 * a script that sorts the rows in the browser. Each row carries its sortable values as data-
 * attributes, and a column head's data-key names the attribute the script compares, so the two
 * must change together. Names and rule text are escaped on their way in, and rule text put into a
 * link is percent-encoded first.
 */
#include "explore/gallery.h"

#include <algorithm>
#include <cstdio>

#include "explore/object_codes.h"

namespace {

// Each character is replaced once, so the & of a new entity is not escaped again. Single quotes
// pass unchanged, so attributes holding this text must stand in double quotes.
std::string escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    default:
      out += c;
    }
  }
  return out;
}

const char* const HEAD = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>tessora-explore: the top rules</title>
<style>
body { font-family: sans-serif; background: #111; color: #ddd; margin: 1em; }
a { color: #8cf; }
table { border-collapse: collapse; }
th, td { border: 1px solid #444; padding: 4px 8px; vertical-align: top; text-align: left; }
th[data-key] { cursor: pointer; background: #222; }
th[data-key]:hover { background: #333; }
code { word-break: break-all; }
td.text { max-width: 22em; }
img { image-rendering: pixelated; width: 320px; }
ul { margin: 0; padding-left: 1.2em; }
</style>
</head>
<body>
)";

// Sorts the rows by a column's data-KEY value: numbers from the highest,
// text from A; a second click on the same head turns the order round.
const char* const SCRIPT = R"(<script>
"use strict";
const body = document.querySelector("#rules tbody");
function sortBy(key, flip) {
  const head = document.querySelector(`th[data-key="${key}"]`);
  if (!head) return;
  const numeric = head.dataset.type === "number";
  let down = numeric;
  if (flip && body.dataset.sorted === key) down = body.dataset.down !== "true";
  const rows = Array.from(body.rows);
  rows.sort((a, b) => {
    const x = a.dataset[key], y = b.dataset[key];
    const order = numeric ? Number(x) - Number(y) : x.localeCompare(y);
    return (down ? -order : order) || Number(a.dataset.rank) - Number(b.dataset.rank);
  });
  rows.forEach((row) => body.appendChild(row));
  body.dataset.sorted = key;
  body.dataset.down = String(down);
}
document.querySelectorAll("th[data-key]").forEach((head) =>
  head.addEventListener("click", () => sortBy(head.dataset.key, true)));
const wanted = /^#sort=(\w+)$/.exec(location.hash);
if (wanted) sortBy(wanted[1], false);
</script>
)";

} // namespace

std::string percent_encoded(const std::string& text) {
  std::string out;
  for (const char c : text) {
    // Where char is signed, a byte such as 0xC3 would be negative and print as more than two
    // digits; as unsigned it gives %C3.
    const unsigned char u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '.' ||
        u == '_' || u == '~') {
      out += c;
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", u);
      out += hex;
    }
  }
  return out;
}

std::string gallery_html(const std::string& title, const std::vector<GalleryRule>& rules) {
  std::string html = HEAD;
  html += "<h1>The top rules</h1>\n<p>" + escaped(title) + "</p>\n";
  html += "<p>Click a column's head to sort by it. The web edition opens a rule when this directory is "
          "served beside its page (tessora.html).</p>\n";
  html += "<table id=\"rules\">\n<thead><tr><th data-key=\"rank\" data-type=\"number\">rank</th>"
          "<th data-key=\"name\">rule</th><th>first soup</th><th data-key=\"text\">rule text</th>"
          "<th data-key=\"class\">class</th><th data-key=\"score\" data-type=\"number\">score</th>"
          "<th data-key=\"objects\" data-type=\"number\">objects</th></tr></thead>\n<tbody>\n";
  // The rules must come in rank order: the position here becomes the rank, counted from 1, which
  // also breaks ties when the page sorts.
  for (std::size_t rank = 0; rank < rules.size(); ++rank) {
    const GalleryRule& rule = rules[rank];
    char score[32];
    // The page sorts by the score as printed, so scores that agree to six decimals fall back on
    // rank.
    std::snprintf(score, sizeof score, "%.6f", rule.score);
    const std::string name = escaped(rule.name), text = escaped(rule.rule_text);
    // The objects value is the length of the list, not the sum of its counts: two kinds seen 10
    // and 5 times sort as 2.
    html += "<tr data-rank=\"" + std::to_string(rank + 1) + "\" data-name=\"" + name + "\" data-text=\"" + text +
            "\" data-class=\"" + rule.rule_class + "\" data-score=\"" + score + "\" data-objects=\"" +
            std::to_string(rule.objects.size()) + "\">";
    html += "<td>" + std::to_string(rank + 1) + "</td>";
    // The name also leads to the files in rules, gifs and soups, so it must be the one they were
    // written under.
    html += "<td><a href=\"rules/" + name + "\">" + name + "</a></td>";
    html += "<td><img src=\"gifs/" + name + ".gif\" alt=\"" + name + "'s first soup\"><br><a href=\"soups/" + name +
            ".LIF\">the soup as a pattern file</a></td>";
    html += "<td class=\"text\"><code>" + text + "</code><br><a class=\"web\" href=\"tessora.html#rule=" +
            escaped(percent_encoded(rule.rule_text)) + "\">open in the web edition</a></td>";
    html += "<td>" + std::string(rule.rule_class) + "</td><td>" + score + "</td><td>";
    if (!rule.objects.empty()) {
      std::vector<ObjectSighting> objects = rule.objects;
      // The sort works on a copy, as the rules are const, and keeps kinds with equal counts in the
      // order given.
      std::stable_sort(objects.begin(), objects.end(),
                       [](const ObjectSighting& a, const ObjectSighting& b) { return a.count > b.count; });
      html += "<details><summary>" + std::to_string(objects.size()) + " kinds</summary><ul>";
      for (const ObjectSighting& object : objects) {
        // A code that cannot be read is still listed with its count, only without a kind name.
        const std::optional<ObjectCode> code = object_code_read(object.code);
        html += "<li><code>" + escaped(object.code) + "</code> " + (code ? object_kind_name(code->kind) : "") +
                ", " + std::to_string(object.count) + "</li>";
      }
      html += "</ul></details>";
    }
    html += "</td></tr>\n";
  }
  html += "</tbody>\n</table>\n";
  // The script runs as soon as it is parsed and looks up the table body at once, so it must follow
  // the table.
  html += SCRIPT;
  html += "</body>\n</html>\n";
  return html;
}

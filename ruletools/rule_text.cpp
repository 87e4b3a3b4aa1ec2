/*
 * Converts rules between text and genes, with a pair of neighbourhood sets, births and survivals,
 * as the middle step in both directions. Reading trims the text, drops a grid suffix, then parses
 * either a MAP table or birth/survival notation into the two sets and builds the genes from them.
 * Writing takes the sets from the genes and spells them with letters if both are isotropic,
 * otherwise as a MAP table. The parsers consume a string_view from the front, so what is left
 * after one step is what the next step sees. Genes are assigned only after the last check has
 * passed.
 */
#include "ruletools/rule_text.h"

#include <cctype>

#include "ruletools/hensel_letters.h"
#include "ruletools/neighbours.h"

namespace {

constexpr std::string_view MAP_PREFIX = "MAP";
// 512 one-bit entries in base64, six bits a character, the last holding two.
constexpr std::size_t MAP_CHARACTERS = 86;
// A character's place in this string is its six-bit value.
constexpr std::string_view BASE64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

bool is_blank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

// A MAP entry's index: the nine cells NW, N, NE, W, centre, E, SW, S, SE as
// bits from the highest down.
int map_index(int gene, bool alive) {
  // The centre adds 16, so a live cell with live NW and E neighbours has index 256 + 16 + 8 = 280,
  // and the same gene with a dead centre has 264.
  const auto bit = [gene](int weight) { return (gene & weight) != 0 ? 1 : 0; };
  return bit(NEIGHBOUR_NW) << 8 | bit(NEIGHBOUR_N) << 7 | bit(NEIGHBOUR_NE) << 6 | bit(NEIGHBOUR_W) << 5 |
         int{alive} << 4 | bit(NEIGHBOUR_E) << 3 | bit(NEIGHBOUR_SW) << 2 | bit(NEIGHBOUR_S) << 1 | bit(NEIGHBOUR_SE);
}

bool read_map(std::string_view table, RuleGenes& genes, std::string& problem) {
  // The table may carry the "==" padding of standard base64, which makes it 88 characters long;
  // the padding is not decoded.
  if (table.size() != MAP_CHARACTERS && !(table.size() == MAP_CHARACTERS + 2 && table.substr(MAP_CHARACTERS) == "==")) {
    problem = "MAP not 86 long";
    return false;
  }
  bool entries[512] = {};
  for (std::size_t c = 0; c < MAP_CHARACTERS; ++c) {
    const std::size_t value = BASE64.find(table[c]);
    if (value == std::string_view::npos) {
      problem = "MAP not base64";
      return false;
    }
    for (std::size_t b = 0; b < 6; ++b) {
      const std::size_t entry = c * 6 + b;
      // The highest bit of a character is its first entry. The 86 characters hold 516 bits, so the
      // last four, entries 512 to 515, are dropped here to stay inside the array.
      if (entry < 512)
        entries[entry] = (value >> (5 - b)) & 1;
    }
  }
  // Entry 0 is a dead cell with no live neighbour.
  if (entries[map_index(0, false)]) {
    problem = "B0 cannot be held";
    return false;
  }
  NeighbourhoodSet born;
  NeighbourhoodSet survives;
  for (int gene = 0; gene < GENE_COUNT; ++gene) {
    born[static_cast<std::size_t>(gene)] = entries[map_index(gene, false)];
    survives[static_cast<std::size_t>(gene)] = entries[map_index(gene, true)];
  }
  genes = rule_birth_survival_genes(born, survives);
  return true;
}

// One half of a birth/survival rule, "3" or "2-a4ce": each digit with its
// letters, or a minus and the letters it leaves out, or alone for every
// arrangement. Reads up to the first character that cannot continue it.
bool read_counts(std::string_view& text, NeighbourhoodSet& set, std::string& problem) {
  // A 9 is no neighbour count, so it ends the half and the caller reports it as unexpected.
  while (!text.empty() && text.front() >= '0' && text.front() <= '8') {
    const int count = text.front() - '0';
    text.remove_prefix(1);
    const bool leaving_out = !text.empty() && text.front() == '-';
    if (leaving_out)
      text.remove_prefix(1);
    NeighbourhoodSet named;
    // The letters of count 4 serve as the alphabet for every count. A letter from it that has no
    // arrangement for the digit at hand is refused by name just below.
    while (!text.empty() && hensel_letters(4).find(text.front()) != std::string_view::npos) {
      const NeighbourhoodSet arrangements = hensel_arrangements(count, text.front());
      if (arrangements.none()) {
        problem = std::string("no such ") + char('0' + count) + text.front();
        return false;
      }
      named |= arrangements;
      text.remove_prefix(1);
    }
    if (leaving_out && named.none()) {
      problem = "- needs letters";
      return false;
    }
    const NeighbourhoodSet all = rule_counts(std::string(1, char('0' + count)).c_str());
    // No letters here means a bare digit, since a minus without letters has already been refused.
    // "2-a" adds all arrangements of two except those of a, and a repeated digit merely adds to
    // the set.
    set |= named.none() ? all : leaving_out ? all & ~named : named;
  }
  return true;
}

// Consumes the front character only when it matches, in either case; `upper` must be a capital or
// a character without case, such as the slash.
bool take(std::string_view& text, char upper) {
  if (text.empty() || std::toupper(static_cast<unsigned char>(text.front())) != upper)
    return false;
  text.remove_prefix(1);
  return true;
}

// What stops the reading at `ch`.
std::string unexpected(char ch) {
  if (ch == ' ')
    return "unexpected blank";
  // Only visible ASCII is quoted; control characters and bytes above 126 get the general wording.
  return ch > ' ' && ch < 127 ? std::string("unexpected ") + ch : "unexpected character";
}

bool read_birth_survival(std::string_view text, NeighbourhoodSet& born, NeighbourhoodSet& survives,
                         std::string& problem) {
  // "B..S.." or "S..B..", a slash (or Golly's underscore) between the
  // halves or not; or the older form, survival, a slash and birth.
  const bool birth_first = take(text, 'B');
  const bool lettered = birth_first || take(text, 'S');
  // With no leading letter birth_first is false, so the first half is survival: "23/3" survives on
  // 2 and 3 and is born on 3.
  NeighbourhoodSet& first = birth_first ? born : survives;
  NeighbourhoodSet& second = birth_first ? survives : born;
  if (!read_counts(text, first, problem))
    return false;
  const bool slash = take(text, '/') || (lettered && take(text, '_'));
  // The second letter must be the one not yet used. "b36s23" reaches this point with "s23" left
  // and no slash taken.
  if (lettered && !take(text, birth_first ? 'S' : 'B')) {
    problem = !text.empty() ? unexpected(text.front()) : birth_first ? "no S part" : "no B part";
    return false;
  }
  // Without letters only the slash shows where survival ends, so bare digits such as "23" are
  // refused.
  if (!lettered && !slash) {
    problem = "not rule text";
    return false;
  }
  if (!read_counts(text, second, problem))
    return false;
  if (!text.empty()) {
    problem = unexpected(text.front());
    return false;
  }
  return true;
}

// Letters for the arrangements of `count` live neighbours that `set` holds:
// none for all of them, the listed ones or a minus and the missing ones,
// whichever is shorter; nullopt when `set` holds none.
std::optional<std::string> count_text(const NeighbourhoodSet& set, int count) {
  std::string listed;
  std::string missing;
  bool any = false;
  for (const char letter : hensel_letters(count)) {
    const NeighbourhoodSet arrangements = hensel_arrangements(count, letter);
    // A letter counts only with all its arrangements. half_text is reached for isotropic sets
    // alone, so a letter is never partly in.
    const bool in = (set & arrangements) == arrangements;
    any = any || in;
    (in ? listed : missing) += letter;
  }
  const std::string digit(1, char('0' + count));
  // Counts 0 and 8 have one arrangement each, gene 0 and gene 255, and so no letters to choose
  // from.
  if (hensel_letters(count).empty())
    return set[count == 0 ? 0 : GENE_COUNT - 1] ? std::optional(digit) : std::nullopt;
  if (!any)
    return std::nullopt;
  if (missing.empty())
    return digit;
  // A tie goes to the listed letters. With five of the six letters of two present and a missing,
  // the result is "2-a".
  return listed.size() <= missing.size() ? digit + listed : digit + "-" + missing;
}

// Whether the set is the same under every turn and mirror image.
bool isotropic(const NeighbourhoodSet& set) {
  // One turn and one mirror image are enough: as every gene is compared, equality carries on
  // through repeated turns and their mirror images.
  for (int gene = 0; gene < GENE_COUNT; ++gene) {
    const bool in = set[static_cast<std::size_t>(gene)];
    if (in != set[static_cast<std::size_t>(neighbourhood_turned(gene))] ||
        in != set[static_cast<std::size_t>(neighbourhood_mirrored(gene))])
      return false;
  }
  return true;
}

// One gene of a count in the set requires all genes of that count; a count with none in the set
// passes.
bool totalistic(const NeighbourhoodSet& set) {
  for (int gene = 0; gene < GENE_COUNT; ++gene) {
    const auto count = static_cast<char>('0' + rule_live_neighbours(gene));
    const char digits[2] = {count, '\0'};
    if (set[static_cast<std::size_t>(gene)] && (set & rule_counts(digits)) != rule_counts(digits))
      return false;
  }
  return true;
}

// The genes whose code is one of the two.
NeighbourhoodSet genes_with(const RuleGenes& genes, int16_t code, int16_t other) {
  NeighbourhoodSet set;
  for (std::size_t gene = 0; gene < GENE_COUNT; ++gene) set[gene] = genes[gene] == code || genes[gene] == other;
  return set;
}

// A count the set does not hold adds nothing, so a rule without survivals ends in a bare "S".
std::string half_text(const NeighbourhoodSet& set) {
  std::string text;
  for (int count = 0; count <= 8; ++count)
    if (const auto part = count_text(set, count))
      text += *part;
  return text;
}

} // namespace

// Looks at the beginning only, so a text that passes, one starting with 9 for instance, may still
// be refused by rule_text_read, which then gives the reason.
bool rule_text_recognised(std::string_view text) {
  text = trimmed(text);
  if (text.substr(0, MAP_PREFIX.size()) == MAP_PREFIX)
    return true;
  if (text.empty())
    return false;
  const char first = text.front();
  return first == 'B' || first == 'b' || first == 'S' || first == 's' || first == '/' || (first >= '0' && first <= '9');
}

bool rule_text_read(std::string_view text, RuleGenes& genes, std::string& problem) {
  text = trimmed(text);
  // Trimmed again because a blank may stand before the colon. Without a colon, find gives npos and
  // substr keeps the whole text.
  text = trimmed(text.substr(0, text.find(':')));
  if (text.substr(0, MAP_PREFIX.size()) == MAP_PREFIX)
    return read_map(text.substr(MAP_PREFIX.size()), genes, problem);
  NeighbourhoodSet born;
  NeighbourhoodSet survives;
  if (!read_birth_survival(text, born, survives, problem))
    return false;
  if (born[0]) {
    problem = "B0 cannot be held";
    return false;
  }
  genes = rule_birth_survival_genes(born, survives);
  return true;
}

NeighbourhoodSet rule_births(const RuleGenes& genes) {
  NeighbourhoodSet set = genes_with(genes, BEHAVIOUR_ON, BEHAVIOUR_FLIP);
  // Keeps the written text free of B0, which rule_text_read would refuse.
  set[0] = false;
  return set;
}

NeighbourhoodSet rule_survivals(const RuleGenes& genes) { return genes_with(genes, BEHAVIOUR_ON, BEHAVIOUR_KEEP); }

bool rule_is_totalistic(const RuleGenes& genes) {
  // Gene 0 never gives birth, so it cannot break the count of nought.
  NeighbourhoodSet born = rule_births(genes);
  born[0] = born[1];
  return totalistic(born) && totalistic(rule_survivals(genes));
}

std::optional<std::string> rule_text_isotropic(const RuleGenes& genes) {
  const NeighbourhoodSet born = rule_births(genes);
  const NeighbourhoodSet survives = rule_survivals(genes);
  if (!isotropic(born) || !isotropic(survives))
    return std::nullopt;
  return "B" + half_text(born) + "/S" + half_text(survives);
}

std::string rule_text_map(const RuleGenes& genes) {
  const NeighbourhoodSet born = rule_births(genes);
  const NeighbourhoodSet survives = rule_survivals(genes);
  // Entries 512 to 515 stay false and fill up the last character; no "==" is written.
  bool entries[MAP_CHARACTERS * 6] = {};
  for (int gene = 0; gene < GENE_COUNT; ++gene) {
    entries[map_index(gene, false)] = born[static_cast<std::size_t>(gene)];
    entries[map_index(gene, true)] = survives[static_cast<std::size_t>(gene)];
  }
  std::string text(MAP_PREFIX);
  for (std::size_t c = 0; c < MAP_CHARACTERS; ++c) {
    std::size_t value = 0;
    // The first entry ends up as the highest bit, the order read_map expects.
    for (std::size_t b = 0; b < 6; ++b) value = value << 1 | std::size_t{entries[c * 6 + b]};
    text += BASE64[value];
  }
  return text;
}

std::string rule_text(const RuleGenes& genes) {
  if (auto text = rule_text_isotropic(genes))
    return *std::move(text);
  return rule_text_map(genes);
}

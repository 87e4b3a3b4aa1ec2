// Seeds of an exploration: every random choice made for rule number i (its
// genes, its soups) comes from a stream named by (run seed, i, purpose), so
// any rule can be computed alone, in any order, on any machine, and a slice
// of a run is exactly that slice of the whole.
#pragma once

#include <cstdint>

// The SplitMix64 finaliser: a bijection of 64-bit words that spreads every
// input bit over the whole output.
constexpr uint64_t seed_mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15u;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
  return x ^ (x >> 31);
}

// The seed of rule `index` of a run, and of one of its streams.
constexpr uint64_t seed_of_rule(uint64_t run_seed, uint64_t index) { return seed_mix(seed_mix(run_seed) ^ index); }
constexpr uint64_t seed_of_stream(uint64_t rule_seed, uint64_t stream) { return seed_mix(rule_seed ^ seed_mix(stream)); }

// The streams of a rule: its genes, then soup k as SEED_STREAM_SOUP + k.
constexpr uint64_t SEED_STREAM_GENES = 0;
constexpr uint64_t SEED_STREAM_SOUP = 1;

// A SplitMix64 generator on one stream.
class SeedRandom {
public:
  explicit constexpr SeedRandom(uint64_t seed) : state_(seed) {}
  constexpr uint64_t next() {
    const uint64_t x = state_;
    state_ += 0x9E3779B97F4A7C15u;
    return seed_mix(x);
  }
  // 0 to n - 1, n at most 2^32 (a multiply-shift: every value is within
  // 2^-32 of equally likely).
  constexpr uint32_t below(uint32_t n) { return static_cast<uint32_t>(((next() >> 32) * n) >> 32); }
  // True with probability p, resolved to 2^-53.
  constexpr bool chance(double p) { return static_cast<double>(next() >> 11) * 0x1p-53 < p; }

private:
  uint64_t state_;
};

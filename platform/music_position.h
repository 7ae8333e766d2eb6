// music_position.h — where the music stands: an order and a row.
//
// One type from the player to the timeline: the module player reports it,
// the position ring keeps it, MusicGetPosition returns it, the timeline
// compares it with its tables, and the QM7_STATS report and qm7-capture's
// trace and progress print it.
//
//   MusicPosition p = MusicGetPosition(MusicHandle);
//   if (p >= MusicPosition{28, 0}) ...          // playing order
//   uint32_t word = p.Encode();                 // one word: the ring, the page
//   MusicPosition back = MusicPosition::Decode(word);
//
// Positions compare in playing order: the higher order is later, and within
// one order the higher row. Order and row keep 16 bits each, the whole range
// a module's orders and rows take; Encode packs them into one word
// (order | row << 16) without loss, so the ring and the page's calls carry
// every position exactly.
#pragma once
#include <compare>
#include <cstdint>

struct MusicPosition {
  uint16_t order = 0;
  uint16_t row = 0;

  // Playing order: order first, then row.
  friend constexpr auto operator<=>(const MusicPosition& a, const MusicPosition& b) {
    return a.order != b.order ? a.order <=> b.order : a.row <=> b.row;
  }
  friend constexpr bool operator==(const MusicPosition& a, const MusicPosition& b) = default;

  constexpr uint32_t Encode() const { return uint32_t{order} | uint32_t{row} << 16; }
  static constexpr MusicPosition Decode(uint32_t word) {
    return {static_cast<uint16_t>(word & 0xFFFF), static_cast<uint16_t>(word >> 16)};
  }
};

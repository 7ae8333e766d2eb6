// PositionRing (platform/shared/position_ring.h), the table every music twin looks
// the heard position up in: empty ring, lookups between and beyond entries,
// wrap-around with the slots left to the writer, whole positions, frame
// counts past 32 bits, and Reset; the MusicPosition they carry.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>

#include "platform/music_position.h"
#include "platform/shared/position_ring.h"

namespace {

// Entry k of a test ring: rendered up to frame 10 * (k + 1), at a position
// whose order and row both change from entry to entry.
uint64_t FramesOf(int k) { return 10 * static_cast<uint64_t>(k + 1); }
MusicPosition PositionOf(int k) {
  return {static_cast<uint16_t>(k % 1024), static_cast<uint16_t>((k * 7) % 1024)};
}

TEST(PositionRing, LooksUpTheNewestEntryAtOrBeforeTheHeardFrame) {
  struct Case {
    const char* what;
    int entries;          // published entries 0 .. entries - 1
    uint64_t heardFrame;
    int expected;         // entry whose position At returns; -1: 0
  } cases[] = {
      {"empty ring", 0, 0, -1},
      {"empty ring, far frame", 0, uint64_t{1} << 40, -1},
      {"heard before the only entry: that entry", 1, 0, 0},
      {"between two entries: the earlier", 3, 25, 1},
      {"exactly on an entry", 3, 30, 2},
      {"after the newest", 3, 1000, 2},
      {"full but for the writer's slots: nothing dropped", 504, 0, 0},
      // Past 504 entries the reader keeps clear of the 8 slots the writer
      // may be rewriting: the oldest it reads is count - 504.
      {"one ring's worth: the oldest kept is entry 8", 512, 0, 8},
      {"wrapped: older than anything kept", 1000, 0, 496},
      {"wrapped: the oldest kept, exactly", 1000, FramesOf(496), 496},
      {"wrapped: between entries", 1000, FramesOf(700) + 5, 700},
      {"wrapped: the newest", 1000, FramesOf(999), 999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    static PositionRing ring;   // 4 KiB: kept off the stack
    ring.Reset();
    for (int k = 0; k < c.entries; ++k) ring.Publish(FramesOf(k), PositionOf(k));
    EXPECT_EQ(ring.At(c.heardFrame), c.expected < 0 ? MusicPosition{} : PositionOf(c.expected));
    EXPECT_EQ(ring.Newest(), c.entries == 0 ? MusicPosition{} : PositionOf(c.entries - 1));
  }
}

TEST(PositionRing, KeepsEveryPositionWholeAndLongRuns) {
  static PositionRing ring;
  const uint64_t longRun = uint64_t{1} << 43;
  const MusicPosition last{0xFFFF, 0xFFFF};
  ring.Publish(longRun, last);
  EXPECT_EQ(ring.At(longRun), last);
  EXPECT_EQ(ring.At(longRun - 1), last) << "the only entry, though later";
  EXPECT_EQ(ring.Newest(), last);

  // Frame counts on either side of 2^32: the lookup goes by their distance.
  ring.Reset();
  const uint64_t edge = uint64_t{1} << 32;
  const MusicPosition before{1023, 1024}, after{1024, 63};
  ring.Publish(edge - 10, before);
  ring.Publish(edge + 10, after);
  EXPECT_EQ(ring.At(edge), before);
  EXPECT_EQ(ring.At(edge + 10), after);
  EXPECT_EQ(ring.At(edge - 100), before) << "older than anything kept: the oldest";

  ring.Reset();
  EXPECT_EQ(ring.At(longRun), MusicPosition{});
  EXPECT_EQ(ring.Newest(), MusicPosition{});
}

TEST(MusicPosition, EncodesWholeAndComparesInPlayingOrder) {
  const MusicPosition positions[] = {{0, 0}, {0, 1}, {0, 63}, {1, 0}, {28, 8}, {1023, 1024}, {0xFFFF, 0xFFFF}};
  for (size_t i = 0; i < std::size(positions); ++i) {
    const MusicPosition p = positions[i];
    SCOPED_TRACE(testing::Message() << p.order << ":" << p.row);
    EXPECT_EQ(MusicPosition::Decode(p.Encode()), p);
    EXPECT_EQ(p.Encode(), uint32_t{p.order} | uint32_t{p.row} << 16) << "the page's word";
    for (size_t j = 0; j < std::size(positions); ++j) {
      EXPECT_EQ(p < positions[j], i < j);
      EXPECT_EQ(p == positions[j], i == j);
    }
  }
}

}  // namespace

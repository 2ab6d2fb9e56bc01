// A lane's positions count cells modulo 2^42: a long-lived ring passes that point, and its
// writers and reader must carry on across it as across any lap, losing nothing.
#include <OS.h>
#include <gtest/gtest.h>
#include <string.h>

#include <atomic>
#include <memory>
#include <vector>

#include "kernel/PortRingLane.h"

namespace {

using wisp_kernel::RingLane;
using wisp_kernel::RingLaneHeader;
using wisp_kernel::RingNext;
using wisp_kernel::RingReaderTally;

constexpr uint64 kPositionRange = uint64{1} << 42;
constexpr uint32 kCells = 64;  // a power of two, as every lane's
constexpr int kLengthBits = 22;
constexpr int kLapShift = 24;
constexpr uint32 kCellShift = 6;

// A lane in this process's memory whose writers and reader have both come to `position`:
// every cell free at the lap it has when the writers next reach it.
struct LaneAt {
    explicit LaneAt(uint64 position) : words(kCells), cells(size_t{kCells} * 64) {
        header->reserved.store(position << kLengthBits);
        header->dropped.store(0);
        header->released.store(position);
        for (uint64 i = 0; i < kCells; i++) {
            uint64 at = (position + i) % kPositionRange;
            words[at % kCells].store((at >> kCellShift) << kLapShift);
        }
        lane.Init(header.get(), words.data(), cells.data(), kCells, 1, 0);
        lane.StartReading();
        tally.shownAbandoned = &shownAbandoned;
    }

    std::unique_ptr<RingLaneHeader> header = std::make_unique<RingLaneHeader>();
    std::vector<std::atomic<uint64>> words;
    std::vector<char> cells;
    RingLane lane;
    RingReaderTally tally;
    std::atomic<uint64> shownAbandoned{0};
    std::atomic<uint32> wake{0};
};

// Messages of one to three cells written and read one at a time, and in runs that fill the lane,
// from a few laps before the wrap to a few laps after it.
TEST(RingWrapTest, WritersAndReaderCarryOnAcrossTheEndOfThePositionRange) {
    for (uint64 before : {uint64{5}, uint64{kCells} * 3 + 17}) {
        SCOPED_TRACE(before);
        LaneAt ring(kPositionRange - before);
        int32 written = 0, read = 0;
        for (int round = 0; round < 60; round++) {
            int run = round % 2 ? 1 : 12;
            for (int i = 0; i < run; i++, written++) {
                std::vector<char> bytes(static_cast<size_t>(8 + (written % 3) * 64), 'w');
                memcpy(bytes.data(), &written, sizeof(written));
                wisp_port_piece piece = {bytes.data(), bytes.size()};
                ASSERT_EQ(ring.lane.Write('wrap', &piece, 1, bytes.size(), &ring.wake, nullptr),
                          B_OK)
                    << "message " << written;
            }
            while (read < written) {
                ASSERT_EQ(ring.lane.Look(&system_time, &ring.tally), RingNext::kMessage)
                    << "message " << read;
                ASSERT_EQ(ring.lane.LookedCode(), 'wrap');
                ASSERT_EQ(ring.lane.LookedSize(), static_cast<size_t>(8 + (read % 3) * 64));
                int32 index = -1;
                ring.lane.TakeBytes(&index, sizeof(index));
                ASSERT_EQ(index, read);
                read++;
            }
            ring.lane.ShareReleased();
        }
        EXPECT_EQ(ring.lane.Look(&system_time, &ring.tally), RingNext::kEmpty);
        EXPECT_EQ(ring.tally.abandoned, 0);
        EXPECT_EQ(ring.header->dropped.load(), 0u);
        EXPECT_LT(ring.header->released.load(), before + 4096) << "the positions wrapped";
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "library/sound.h"
#include "tests/library/library_rig.h"

namespace library::testing {
namespace {

TEST(Delay, WaitsTheTimeAndLeavesKeysWaiting) {
    Rig rig({.graphics = false});
    rig.host.pressAfter(0.5, kKeyA);
    DELAY(rig.lib, 2);
    EXPECT_GE(rig.host.elapsedSeconds(), 1.9);
    EXPECT_LT(rig.host.elapsedSeconds(), 2.2);
    EXPECT_EQ(rig.rt.keyboard().inkey(), 'a');
}

TEST(Delay, NothingToWaitReturnsAtOnce) {
    Rig rig({.graphics = false});
    for (double s : {0.0, -1.0, std::nan("")}) DELAY(rig.lib, s);
    EXPECT_LT(rig.host.elapsedSeconds(), 0.01);
}

TEST(Delay, AcrossMidnightEndsWhenItsTimeHasPassed) {
    Rig rig({.graphics = false});
    rig.host.setTime(86400ull * 1000000 - 300'000);  // 23:59:59.7
    DELAY(rig.lib, 1);
    EXPECT_GE(rig.host.elapsedSeconds(), 0.9);
    EXPECT_LT(rig.host.elapsedSeconds(), 1.4);
}

TEST(Pitido, FollowsTheSoundSwitch) {
    Rig rig;
    rig.gt.ISSOUND(false);
    PITIDO(rig.lib);
    EXPECT_TRUE(rig.host.tones.empty() || rig.host.tones.back() == 0);
    for (unsigned hz : rig.host.tones) EXPECT_EQ(hz, 0u);
    rig.gt.ISSOUND(true);
    PITIDO(rig.lib);
    ASSERT_FALSE(rig.host.tones.empty());
    EXPECT_NE(std::find(rig.host.tones.begin(), rig.host.tones.end(), 300u), rig.host.tones.end());
    EXPECT_EQ(rig.host.tones.back(), 0u) << "silent again";
}

}  // namespace
}  // namespace library::testing

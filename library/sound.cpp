#include "library/sound.h"

#include <cmath>

#include "library/library.h"

namespace library {

namespace {
constexpr double kBeepHertz = 300;
constexpr double kHalfDay = 43200;
}  // namespace

void PITIDO(Library& lib) {
    if (lib.terminal().ISSOUND()) lib.runtime().clock().tone(kBeepHertz, 0);
}

void DELAY(Library& lib, double nSeconds) {
    if (!(nSeconds > 0)) return;
    platform::Clock& clock = lib.runtime().clock();
    // Elapsed time is summed poll by poll, so the wait survives midnight
    // (and any length) instead of comparing against a time of day. Polls
    // come close together: a step of more than half a day is the clock
    // stepping back, and counts as no time.
    double last = clock.seconds(), waited = 0;
    while (waited < nSeconds) {
        const double now = clock.seconds();
        const double step = platform::Clock::elapsed(last, now);
        if (step < kHalfDay) waited += step;
        last = now;
    }
}

}  // namespace library

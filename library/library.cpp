#include "library/library.h"

#include "library/screensaver.h"

namespace library {

Library::~Library() {
    if (idleRegistered_) rt_.idle().remove(kIdleRoutineName);
}

void Library::startUp() {
    gt_.VINITVIDEO(gt_.VIDEOMODE());
    messages_.SETENGLISH();
    rt_.idle().add(kIdleRoutineName, kIdleRoutineSeconds, [this](int event) { VELKDEF(*this, event); });
    idleRegistered_ = true;
}

}  // namespace library

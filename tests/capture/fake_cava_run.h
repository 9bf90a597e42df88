#pragma once

#include "capture_recorder.h"
#include "fake_cava.h"

// A capture of the fake analyser with a recorder on it, as most capture tests
// begin: set the fake up, then start the capture. With `name`, the program is
// that path in the fake's folder (see FakeCava::options).
template <class Capture>
struct FakeCavaRun {
    explicit FakeCavaRun(const QString &name = {}) : capture(fake.options(name)), recorder(capture) {}

    FakeCava fake;
    Capture capture;
    CaptureRecorder recorder;
};

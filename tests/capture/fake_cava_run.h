#pragma once

#include "capture_recorder.h"
#include "fake_cava.h"

// A capture of the fake analyser with a recorder on it, as most capture tests
// begin: set the fake up, then start the capture. With `name`, the program is
// that path in the fake's folder (see FakeCava::options).
template <class Capture>
struct FakeCavaRun {
    explicit FakeCavaRun(const QString &name = {}) : capture(fake.options(name)), recorder(capture) {}
    // With options of the test's own on top of the fake's.
    template <class Adjust>
    FakeCavaRun(const QString &name, Adjust adjust)
        : capture(adjusted(fake.options(name), adjust)), recorder(capture) {}

    FakeCava fake;
    Capture capture;
    CaptureRecorder recorder;

private:
    template <class Adjust>
    static BaseAudioCapture::Options adjusted(BaseAudioCapture::Options options, Adjust adjust) {
        adjust(options);
        return options;
    }
};

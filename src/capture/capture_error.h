#pragma once

#include "capture/capture_problem.h"

#include <QString>

#include <stdexcept>

// A step before the frame loop failed; the run ends with a diagnostic.
class CaptureError : public std::runtime_error {
public:
    explicit CaptureError(const QString &what,
                          CaptureProblem::Kind problem = CaptureProblem::FAILED)
        : std::runtime_error(what.toStdString()), kind(problem) {}

    // What the user is told.
    CaptureProblem::Kind kind;
};

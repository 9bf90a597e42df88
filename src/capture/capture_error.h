#pragma once

#include <QString>

#include <stdexcept>

// A step before the frame loop failed; the run ends with a diagnostic.
class CaptureError : public std::runtime_error {
public:
    explicit CaptureError(const QString &what) : std::runtime_error(what.toStdString()) {}
};

#pragma once

#include <QVariant>

#include <optional>

// Lenient integer conversion: integers pass unchanged, floating-point numbers
// are truncated toward zero, texts must be an optionally signed decimal integer
// (surrounding blanks allowed). Anything else yields `fallback`.
std::optional<int> toInt(const QVariant &value, std::optional<int> fallback = 0);

#pragma once

// Registers the built-in icon collection (":/icons/assets/icons/..."). Called
// once at start, before any window is built; later calls do nothing.
void register_resources();

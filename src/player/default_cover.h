#pragma once

#include <QImage>

// The placeholder cover shown while nothing better is known. Decoding the
// 512-pixel picture takes several milliseconds, so the application starts it
// on a thread of its own as early as it can, and the first player to show it
// finds it ready instead of decoding on the GUI thread while the window is
// being built. Any thread.
namespace default_cover {

// Starts the decoding once per process; later calls do nothing.
void preload();
// The decoded picture, a null image when the file is missing or unreadable.
// Waits for a decoding that is still running (and starts one if nobody did).
QImage image();

} // namespace default_cover

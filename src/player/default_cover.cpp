#include "player/default_cover.h"

#include "player/cover_loader.h"
#include "prefs/definitions.h"

#include <QDir>

#include <future>
#include <mutex>

namespace default_cover {
namespace {

std::once_flag started;
// The worker is joined when the last copy of its future goes, at exit at the
// latest; reading one small file cannot keep the process from ending.
std::shared_future<QImage> decoding;

// Larger than any cover side the players show, so one picture serves all.
constexpr int MAX_SIDE = 1024;

} // namespace

void preload() {
    std::call_once(started, [] {
        const QString path = QDir(ASSETS_DIR()).filePath(QStringLiteral("icons/cover.png"));
        decoding = std::async(std::launch::async, [path] {
                       return CoverLoader::read_image(path, {}, MAX_SIDE);
                   }).share();
    });
}

QImage image() {
    preload();
    return decoding.get();
}

} // namespace default_cover

/*
 * Turns a player's art address into a web address or a local file path, chosen by the address's
 * prefix. Web addresses pass through untouched, and file addresses are only converted to a path.
 * An embedded image is decoded, checked and stored in the options' folder, where older embedded
 * covers are then pruned. Any refusal along the way comes back as an empty optional.
 */
#include "media/linux/cover_address.h"

#include "media/core/media_log.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace {

// Embedded covers written by this program; the newest few are kept, so a
// cover still being sent (or asked for again) is never deleted under it.
const QString EMBEDDED_PREFIX = QStringLiteral("embedded-");
constexpr int EMBEDDED_KEPT = 16;

std::optional<QString> local_file(const QString &art) {
    QUrl url(art);
    if (!url.isValid() || !url.isLocalFile())
        return std::nullopt;
    // "localhost" is this machine; any other host is somebody else's disk.
    if (url.host() == QLatin1String("localhost"))
        url.setHost(QString());
    if (!url.host().isEmpty())
        return std::nullopt;
    const QString path = url.toLocalFile();
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

// The listing is newest first, so with 18 embedded covers indexes 16 and 17, the two oldest, go.
// The name filter spares other files in the folder.
void prune_embedded(const QDir &folder) {
    const QFileInfoList files =
        folder.entryInfoList({EMBEDDED_PREFIX + u'*'}, QDir::Files, QDir::Time);
    for (qsizetype i = EMBEDDED_KEPT; i < files.size(); ++i)
        QFile::remove(files[i].filePath());
}

std::optional<QString> embedded_file(const QString &art, const CoverOptions &options) {
    if (options.folder.isEmpty())
        return std::nullopt;
    // data:[<type>][;<parameter>]*;base64,<data>
    const qsizetype comma = art.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    // 5 skips "data:". Only the first and last parts are checked, so parameters between them are
    // ignored.
    const QStringList header = art.mid(5, comma - 5).split(u';');
    const QString type = header.first().trimmed().toLower();
    static const QRegularExpression IMAGE_TYPE(QStringLiteral("^image/([a-z0-9.+-]+)$"));
    const QRegularExpressionMatch image = IMAGE_TYPE.match(type);
    if (!image.hasMatch() || header.last().trimmed().toLower() != QLatin1String("base64"))
        return std::nullopt;
    // Checked before decoding: base64 is 4 characters for 3 bytes.
    const qsizetype encoded = art.size() - comma - 1;
    // The slack of 3 covers padding: with a limit of 10, a 10-byte image takes 16 characters, and
    // 12 is not over 13; 20 characters give 15 and are refused.
    if (encoded / 4 * 3 > options.max_bytes + 3)
        return std::nullopt;
    const QByteArray::FromBase64Result result = QByteArray::fromBase64Encoding(
        QStringView(art).mid(comma + 1).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    const QByteArray *decoded = &result.decoded;
    if (decoded->isEmpty() || decoded->size() > options.max_bytes || !is_cover_image(*decoded))
        return std::nullopt;

    // Named by content: the same picture is the same file, so it is not sent
    // twice, and a new one is a new file.
    QString extension = image.captured(1);
    if (extension == QLatin1String("jpeg"))
        extension = QStringLiteral("jpg");
    // Type names may hold dots, plus and minus signs: "svg+xml" becomes "svgxml".
    extension.remove(QRegularExpression(QStringLiteral("[^a-z0-9]")));
    const QDir folder(options.folder);
    const QString name =
        EMBEDDED_PREFIX +
        QString::fromLatin1(QCryptographicHash::hash(*decoded, QCryptographicHash::Md5).toHex()) +
        u'.' + extension;
    const QString path = folder.filePath(name);
    // A missing file has size 0 and the image is not empty, so a match means the file is already
    // there.
    if (QFileInfo(path).size() == decoded->size())
        return path;
    if (!folder.mkpath(QStringLiteral("."))) {
        qCWarning(lcMedia) << "cannot create the cover folder" << options.folder;
        return std::nullopt;
    }
    // The file takes its final name only on commit, so a failed write leaves no partial cover
    // under it.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*decoded) != decoded->size() ||
        !file.commit()) {
        qCWarning(lcMedia) << "cannot write the embedded cover" << path << file.errorString();
        return std::nullopt;
    }
    // After the commit, so that the new cover counts among those kept.
    prune_embedded(folder);
    return path;
}

} // namespace

// The prefixes are case-sensitive, and at most one of the two fields is set.
CoverAddress cover_from_art_url(const QString &art, const CoverOptions &options) {
    CoverAddress out;
    if (art.startsWith(QLatin1String("http://")) || art.startsWith(QLatin1String("https://")))
        out.cover_url = art;
    else if (art.startsWith(QLatin1String("file://")))
        out.cover_file = local_file(art);
    else if (art.startsWith(QLatin1String("data:")))
        out.cover_file = embedded_file(art, options);
    return out;
}

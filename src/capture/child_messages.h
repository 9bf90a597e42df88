#pragma once

#include <QString>
#include <QTemporaryFile>

#include <memory>

// A file the analyser's complaints go to (ChildSpec::messages_path), so that a
// run that ends early can say why in the analyser's own words. Removed with
// this object.
class ChildMessages {
public:
    // A new empty file in `folder`, named after `pattern` (with "XXXXXX").
    // Throws CaptureError.
    ChildMessages(const QString &folder, const QString &pattern);

    QString path() const { return _file->fileName(); }

    // The last message or two, on one line: terminal escapes (cava sets the
    // window title) and line breaks would garble a one-line diagnostic.
    QString last_words() const;

private:
    std::unique_ptr<QTemporaryFile> _file;
};

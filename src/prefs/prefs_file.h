#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// In-memory form of an INI file: sections in order of first appearance, each
// an ordered list of (lower-case key, value).
struct PrefsSection {
    QString name;
    QList<QPair<QString, QString>> entries;

    const QString *find(const QString &key) const;
    void put(const QString &key, const QString &value);
};

class PrefsFile {
public:
    // Never fails: whatever cannot be understood is skipped. Lines before the
    // first section header and lines without "=" or ":" are dropped; a key
    // given twice keeps its first position and its last value; bytes that are
    // not UTF-8 become U+FFFD.
    static PrefsFile parse(const QByteArray &data);

    QByteArray serialize() const;

    const PrefsSection *section(const QString &name) const;
    PrefsSection &ensure_section(const QString &name);

    QList<PrefsSection> sections;
};

/*
 * Turns INI text into ordered sections of key and value pairs and back again. Parsing feeds each
 * accepted line through the same lookup-or-append methods that callers use, so repeated headers
 * merge and repeated keys overwrite in place. Comments and skipped lines are not stored, so text
 * written back from a parsed file no longer has them.
 */
#include "prefs/prefs_file.h"

// The comparison is exact, while parsing stores keys in lower case, so callers must pass
// lower-case names.
const QString *PrefsSection::find(const QString &key) const {
    for (const auto &entry : entries) {
        if (entry.first == key)
            return &entry.second;
    }
    return nullptr;
}

void PrefsSection::put(const QString &key, const QString &value) {
    for (auto &entry : entries) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    entries.append({key, value});
}

const PrefsSection *PrefsFile::section(const QString &name) const {
    for (const auto &s : sections) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

// The reference points into the list, so a later call that appends a section may invalidate it.
PrefsSection &PrefsFile::ensure_section(const QString &name) {
    for (auto &s : sections) {
        if (s.name == name)
            return s;
    }
    sections.append(PrefsSection{name, {}});
    return sections.last();
}

PrefsFile PrefsFile::parse(const QByteArray &data) {
    PrefsFile file;
    QString text = QString::fromUtf8(data);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    PrefsSection *current = nullptr;
    const auto lines = QStringView(text).split(u'\n');
    for (QStringView raw : lines) {
        const QStringView line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';'))
            continue;
        // A header without a closing bracket falls through and is tried as a key line.
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            if (close > 0) {
                current = &file.ensure_section(line.mid(1, close - 1).toString());
                continue;
            }
        }
        if (!current)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        const qsizetype colon = line.indexOf(u':');
        // The earlier separator wins: "a:b=c" gives key "a" and value "b=c".
        qsizetype sep = eq < 0 ? colon : (colon < 0 ? eq : qMin(eq, colon));
        if (sep < 0)
            continue;
        const QString key = line.left(sep).trimmed().toString().toLower();
        if (key.isEmpty())
            continue;
        current->put(key, line.mid(sep + 1).trimmed().toString());
    }
    return file;
}

QByteArray PrefsFile::serialize() const {
    QString out;
    for (const auto &s : sections) {
        out += u'[' + s.name + u"]\n";
        for (const auto &entry : s.entries) {
            // A line break inside a value would start a new line of the file
            // and could forge other keys; it is written as a blank instead.
            QString value = entry.second;
            value.replace(u'\r', u' ').replace(u'\n', u' ');
            out += entry.first + u" = " + value + u'\n';
        }
        out += u'\n';
    }
    return out.toUtf8();
}

// The IIDs of the generic instantiations the media-sessions adapter uses,
// derived again from their parts by the Windows Runtime's rule: the IID of
// an instantiation is the name-based (version 5, SHA-1) UUID of its type
// signature in the Windows Runtime's namespace, where the signature is
// "pinterface({generic iid};argument;...)" and an argument's signature is
// "rc(Class.Name;{default interface iid})" for a runtime class, "{iid}" for
// an interface, "b1" for Boolean and "u4" for UInt32. A declared IID that
// was typed wrong, or an argument declared with the wrong class, fails here
// rather than as E_NOINTERFACE on a user's Windows.
#include "media/win/winrt_abi.h"

#include <QCryptographicHash>
#include <QString>
#include <QTest>

#include <cstdint>
#include <type_traits>

using namespace winrt_abi;

namespace {

QString guid_text(const Guid &g) {
    QString text = QStringLiteral("{%1-%2-%3-")
                       .arg(g.data1, 8, 16, QLatin1Char('0'))
                       .arg(g.data2, 4, 16, QLatin1Char('0'))
                       .arg(g.data3, 4, 16, QLatin1Char('0'));
    for (int i = 0; i < 8; ++i) {
        if (i == 2)
            text += QLatin1Char('-');
        text += QStringLiteral("%1").arg(g.data4[i], 2, 16, QLatin1Char('0'));
    }
    return text + QLatin1Char('}');
}

QByteArray guid_bytes_big_endian(const Guid &g) {
    QByteArray bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += char((g.data1 >> shift) & 0xff);
    bytes += char(g.data2 >> 8);
    bytes += char(g.data2 & 0xff);
    bytes += char(g.data3 >> 8);
    bytes += char(g.data3 & 0xff);
    for (std::uint8_t b : g.data4)
        bytes += char(b);
    return bytes;
}

Guid guid_from_big_endian(const QByteArray &b) {
    auto at = [&](int i) { return std::uint32_t(std::uint8_t(b[i])); };
    Guid g{};
    g.data1 = (at(0) << 24) | (at(1) << 16) | (at(2) << 8) | at(3);
    g.data2 = std::uint16_t((at(4) << 8) | at(5));
    g.data3 = std::uint16_t((at(6) << 8) | at(7));
    for (int i = 0; i < 8; ++i)
        g.data4[i] = std::uint8_t(at(8 + i));
    return g;
}

// The Windows Runtime's namespace for parameterized type IIDs.
constexpr Guid winrt_pinterface_namespace = {
    0x11f47ad5, 0x7b73, 0x42c0, {0xab, 0xae, 0x87, 0x8b, 0x1e, 0x16, 0xad, 0xee}};

Guid iid_from_signature(const QByteArray &signature) {
    const QByteArray named = guid_bytes_big_endian(winrt_pinterface_namespace) + signature;
    QByteArray hash = QCryptographicHash::hash(named, QCryptographicHash::Sha1);
    hash.truncate(16);
    hash[6] = char((std::uint8_t(hash[6]) & 0x0f) | 0x50);
    hash[8] = char((std::uint8_t(hash[8]) & 0x3f) | 0x80);
    return guid_from_big_endian(hash);
}

template <typename T> QString argument_signature() {
    if constexpr (std::is_same_v<T, Boolean>) {
        return QStringLiteral("b1");
    } else if constexpr (std::is_same_v<T, unsigned>) {
        return QStringLiteral("u4");
    } else {
        static_assert(std::is_pointer_v<T>, "an argument is a value type or an interface");
        using Interface = std::remove_pointer_t<T>;
        const QString iid = guid_text(Interface::iid);
        if (Interface::runtime_class)
            return QStringLiteral("rc(%1;%2)").arg(QLatin1String(Interface::runtime_class), iid);
        return iid;
    }
}

template <typename... Arguments> QString arguments_signature(TypeList<Arguments...>) {
    QStringList parts{argument_signature<Arguments>()...};
    return parts.join(QLatin1Char(';'));
}

template <typename Instance> QString signature() {
    return QStringLiteral("pinterface(%1;%2)")
        .arg(guid_text(Instance::generic_iid),
             arguments_signature(typename Instance::Arguments{}));
}

struct Row {
    QString signature;
    Guid declared;
};

template <typename... Instances> QList<Row> rows(TypeList<Instances...>) {
    return {Row{signature<Instances>(), iid_of<Instances>}...};
}

} // namespace

class TestWinrtAbi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rule itself, on two instantiations of the Windows SDK's own whose
    // IIDs are quoted widely, IVectorView<String> and IAsyncOperation<Boolean>
    // (docs/windows-runtime-interfaces.md says how a real Windows confirms them).
    void derivation_rule_data() {
        QTest::addColumn<QString>("signature");
        QTest::addColumn<QString>("iid");
        QTest::newRow("IVectorView<String>")
            << QStringLiteral("pinterface({bbe1fa4c-b0e3-4583-baef-1f1b2e483e56};string)")
            << QStringLiteral("{2f13c006-a03a-5f69-b090-75a43e33423e}");
        QTest::newRow("IAsyncOperation<Boolean>")
            << QStringLiteral("pinterface({9fc2b0bb-e446-44e2-aa61-9cab8f636af2};b1)")
            << QStringLiteral("{cdb5efb3-5788-509d-9be1-71ccb8a3362a}");
    }
    void derivation_rule() {
        QFETCH(QString, signature);
        QFETCH(QString, iid);
        QCOMPARE(guid_text(iid_from_signature(signature.toUtf8())), iid);
    }

    void declared_instantiations_data() {
        QTest::addColumn<QString>("signature");
        QTest::addColumn<QString>("declared");
        for (const Row &row : rows(Instantiations{}))
            QTest::newRow(qPrintable(row.signature)) << row.signature << guid_text(row.declared);
    }
    void declared_instantiations() {
        QFETCH(QString, signature);
        QFETCH(QString, declared);
        QCOMPARE(declared, guid_text(iid_from_signature(signature.toUtf8())));
    }

    // The runtime classes' names as the signatures spell them.
    void argument_signatures() {
        QCOMPARE(argument_signature<ISession *>(),
                 QStringLiteral("rc(Windows.Media.Control.GlobalSystemMediaTransportControlsSession;"
                                "{7148c835-9b14-5ae2-ab85-dc9b1c14e1a8})"));
        QCOMPARE(argument_signature<IBuffer *>(),
                 QStringLiteral("{905a0fe0-bc53-11df-8c49-001e4fc686da}"));
    }
};

QTEST_GUILESS_MAIN(TestWinrtAbi)
#include "tst_winrt_abi.moc"

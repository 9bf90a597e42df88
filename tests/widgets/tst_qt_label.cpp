/*
 * Checks that QtLabel shows its text cut with an ellipsis when the width is too small, and keeps
 * the whole text apart from what it shows. set_full_text() and a change of width both work out
 * text() again from the full text, so a cut is undone as soon as there is room. Lengths are
 * measured with the label's own font metrics, so they follow whatever font is in use.
 */
#include "widgets/qt_label.h"

#include <QHBoxLayout>
#include <QTest>

namespace {

// Adds whole phrases until the text is at least width pixels wide, so it may run over by up to one
// phrase.
QString text_of_width(const QFontMetrics &metrics, int width) {
    QString text = QStringLiteral("Artist");
    while (metrics.horizontalAdvance(text) < width)
        text += QStringLiteral(" and another long word");
    return text;
}

const QChar ELLIPSIS(0x2026);

} // namespace

class TestQtLabel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void elides_and_unelides_with_the_width();
    void shrinks_in_a_layout_below_its_text();
    void empty_text_shows_nothing();
    void new_text_is_shortened_for_the_current_width();
    void markup_is_shown_as_typed();
};

void TestQtLabel::elides_and_unelides_with_the_width() {
    QtLabel label;
    const QString text = text_of_width(label.fontMetrics(), 300);
    label.set_full_text(text);
    label.resize(100, 30);
    label.show();

    QVERIFY(label.text().endsWith(ELLIPSIS));
    QVERIFY(label.text().length() < text.length());
    QVERIFY(label.fontMetrics().horizontalAdvance(label.text()) <= 100);
    QCOMPARE(label.full_text(), text);

    label.resize(400, 30);
    QCOMPARE(label.text(), text);
    label.resize(100, 30);
    QVERIFY(label.text().endsWith(ELLIPSIS));
}

void TestQtLabel::shrinks_in_a_layout_below_its_text() {
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *label = new QtLabel;
    const QString text = text_of_width(label->fontMetrics(), 300);
    label->set_full_text(text);
    layout->addWidget(label);
    window.resize(500, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(label->text(), text);

    window.resize(120, 40);
    // The layout's margins take part of the 120 px, so the label ends up narrower than the window.
    QTRY_VERIFY(label->width() < 120);
    QVERIFY(label->text().endsWith(ELLIPSIS));
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());

    window.resize(500, 40);
    QTRY_COMPARE(label->text(), text);
}

void TestQtLabel::empty_text_shows_nothing() {
    QtLabel label(QStringLiteral("Something"));
    label.resize(200, 30);
    label.show();
    QCOMPARE(label.text(), QStringLiteral("Something"));

    label.set_full_text(QString());
    QCOMPARE(label.text(), QString());
    // Narrowing and widening an empty label must not produce an ellipsis or bring back the earlier
    // text.
    label.resize(20, 30);
    label.resize(200, 30);
    QCOMPARE(label.text(), QString());
    QVERIFY(label.sizeHint().height() > 0); // keeps its line even when empty
}

void TestQtLabel::new_text_is_shortened_for_the_current_width() {
    QtLabel label;
    label.resize(80, 30);
    label.show();
    const QString text = text_of_width(label.fontMetrics(), 300);
    // No resize follows, so this call itself has to shorten the text for the 80 px already set.
    label.set_full_text(text);
    QVERIFY(label.text().endsWith(ELLIPSIS));
    label.resize(1000, 30);
    QCOMPARE(label.text(), text);
}

void TestQtLabel::markup_is_shown_as_typed() {
    // A track title is outside text: tags in it must neither style the label nor
    // throw off the measure of what fits.
    const QString title = QStringLiteral("<b>Loud</b> & <i>clear</i>");
    QtLabel label(title);
    // Wide enough for the tags as typed, plus 4 px of slack, so nothing is cut and text() can be
    // compared whole.
    label.resize(label.fontMetrics().horizontalAdvance(title) + 4, 30);
    label.show();
    QCOMPARE(label.text(), title);
    QCOMPARE(label.textFormat(), Qt::PlainText);
}

QTEST_MAIN(TestQtLabel)
#include "tst_qt_label.moc"

/*
 * Builds a window that shows the widgets in two columns and lets the whole application switch
 * between a light and a dark look. The constructor builds both columns first and applies the look
 * last, because the builders fill the member pointers that the later calls dereference. Flipping
 * the dark row leads back into apply_look, which restyles the application, brings the row in line
 * with the look and reports where the style came from. Widgets are created without a parent and
 * get their owner when a layout or container takes them.
 */
#include "gallery_window.h"

#include "widgets/widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The dynamic "class" property gives style sheets something to select on, so the frame's
// appearance comes from the active sheet and not from this code. The frame has no parent until the
// caller adds it to a layout.
QFrame *card() {
    auto *frame = new QFrame;
    frame->setProperty("class", QStringLiteral("group"));
    return frame;
}

QPushButton *flat_button(const QString &text) {
    auto *button = new QPushButton(text);
    button->setProperty("class", QStringLiteral("btn-flat"));
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedHeight(34);
    return button;
}

QLabel *caption(const QString &text) {
    auto *label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: #777;"));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A wide picture with a clear centre, for the contained and rounded view.
QPixmap wide_picture() {
    // A new QPixmap holds undefined pixels, so the gradient has to cover the whole rectangle
    // before the disc is drawn over it.
    QPixmap pixmap(480, 270);
    QPainter painter(&pixmap);
    QLinearGradient gradient(0, 0, 480, 270);
    gradient.setColorAt(0, QColor(QStringLiteral("#f45568")));
    gradient.setColorAt(1, QColor(QStringLiteral("#9e37f3")));
    painter.fillRect(pixmap.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    // Alpha 200 of 255 leaves the disc slightly see-through, so some of the gradient still shows
    // in the centre.
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(240, 135), 60, 60);
    return pixmap;
}

} // namespace

GalleryWindow::GalleryWindow(GalleryLook look, const QString &styles_dir, const QString &assets_dir)
    : _styles_dir(styles_dir), _assets_dir(assets_dir) {
    setWindowTitle(QStringLiteral("Widget gallery"));
    auto *central = new QWidget;
    auto *columns = new QHBoxLayout(central);
    columns->setContentsMargins(24, 20, 24, 24);
    columns->setSpacing(24);
    // Stretch 0 here against 1 for the controls means that extra window width goes to the controls
    // column.
    columns->addWidget(build_image_column(), 0);
    columns->addWidget(build_controls_column(), 1);
    setCentralWidget(central);
    resize(940, 760);
    // Has to come after both builders: it dereferences _dark_row and _look_report, which
    // build_controls_column creates.
    apply_look(look);
}

// Runs once from the constructor and again each time the user flips the dark row. It can be called
// from elsewhere too, since it moves the switch to match the look it is given.
void GalleryWindow::apply_look(GalleryLook look) {
    bool from_files = false;
    // Set on qApp, so it restyles every window of the application, not just this one.
    qApp->setStyleSheet(gallery_style_sheet(look, _styles_dir, &from_files));
    // setChecked emits toggled when the state changes, and that signal is connected to apply_look.
    // Without the block, starting in the dark look with the switch off would run this method a
    // second time from inside itself.
    _dark_row->switch_->blockSignals(true);
    _dark_row->switch_->setChecked(look == GalleryLook::DARK);
    // Nothing connected to the switch's signals hears of the change while they are blocked, so the
    // circle is put directly at the end that matches the look.
    _dark_row->switch_->set_circle_position(look == GalleryLook::DARK
                                                ? _dark_row->switch_->circle_end()
                                                : _dark_row->switch_->circle_start());
    // Left blocked, the switch would still flip under the mouse but no longer change the look.
    _dark_row->switch_->blockSignals(false);
    _look_report->setText(
        from_files ? QStringLiteral("Style sheets: %1").arg(QDir::toNativeSeparators(_styles_dir))
                   : QStringLiteral("Style sheets not found: built-in fallback look"));
}

void GalleryWindow::focus_demo_switch() {
    _focus_switch->setFocus(Qt::OtherFocusReason);
}

QPixmap GalleryWindow::cover_picture() const {
    // A missing or unreadable file gives a null pixmap instead of an error, which is what the
    // check below relies on.
    QPixmap cover(QDir(_assets_dir).filePath(QStringLiteral("icons/cover.png")));
    if (!cover.isNull())
        return cover;
    // Without the built assets: a stand-in with enough detail to see the crop.
    QPixmap pixmap(512, 512);
    QPainter painter(&pixmap);
    QLinearGradient gradient(0, 0, 0, 512);
    gradient.setColorAt(0, QColor(QStringLiteral("#2b1f4a")));
    gradient.setColorAt(1, QColor(QStringLiteral("#9e37f3")));
    painter.fillRect(pixmap.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Concentric discs, each smaller and more opaque than the last: i = 0 gives alpha 30 and
    // radius 220, i = 5 gives alpha 180 and radius 40. The radius stays positive only while i is
    // at most 6, so more rings need a smaller step.
    for (int i = 0; i < 6; ++i) {
        painter.setBrush(QColor(255, 255, 255, 30 + 30 * i));
        painter.drawEllipse(QPointF(256, 256), 220 - 36 * i, 220 - 36 * i);
    }
    return pixmap;
}

// Fills _cover and _click_report, which the click handlers below read through this when they run.
QWidget *GalleryWindow::build_image_column() {
    auto *group = new QtGroup(nullptr, QStringLiteral("Image, overlay and labels"));
    // The label names the mode a click will switch to, not the current one. The cover starts in
    // "cover", so the button starts with "Contain".
    auto *mode_button = flat_button(QStringLiteral("Contain"));
    group->add_title_button(mode_button);

    auto *body = card();
    auto *body_layout = new QVBoxLayout(body);
    body_layout->setContentsMargins(16, 16, 16, 16);
    body_layout->setSpacing(12);

    // A picture with a spinner laid over it, and an eliding label below.
    auto *overlay = new QtOverlay;
    overlay->setFixedSize(280, 280);
    _cover = new QtImage(QStringLiteral("cover"));
    _cover->radius = 12;
    _cover->setAlignment(Qt::AlignCenter);
    overlay->set_base_widget(_cover);
    _cover->set_source(cover_picture());
    auto *spinner = new QtSpinnerDots(nullptr, 5, Qt::white);
    overlay->add_overlay(spinner);
    spinner->toggle(true);
    body_layout->addWidget(overlay, 0, Qt::AlignHCenter);

    QFont label_font(QStringLiteral("Manrope"), 16);
    label_font.setWeight(QFont::Medium);
    auto *eliding = new QtLabel(QStringLiteral("A text far too long for the width it is given"));
    eliding->setFont(label_font);
    eliding->setAlignment(Qt::AlignCenter);
    // Same width as the overlay above, and too narrow for the text at this font size, so the label
    // has to elide.
    eliding->setFixedWidth(280);
    body_layout->addWidget(eliding, 0, Qt::AlignHCenter);

    _click_report = caption(QStringLiteral("Click or drag on the cover"));
    body_layout->addWidget(_click_report);
    connect(_cover, &QtImage::clicked, this, [this](const QtImageMouseEvent &event) {
        const QString button = event.button() == Qt::LeftButton    ? QStringLiteral("left")
                               : event.button() == Qt::RightButton ? QStringLiteral("right")
                                                                   : QStringLiteral("other");
        // The arguments fill the markers in order: the left button with a diff of 7 reads
        // "Released left button, travel 7 px".
        _click_report->setText(
            QStringLiteral("Released %1 button, travel %2 px").arg(button).arg(event.diff));
    });
    connect(mode_button, &QPushButton::clicked, this, [this, mode_button] {
        // Holds the mode being switched to, taken before the field changes. On the first click
        // mode is "cover", so contain is true, mode becomes "contain" and the button then offers
        // "Cover".
        const bool contain = _cover->mode == QLatin1String("cover");
        _cover->mode = contain ? QStringLiteral("contain") : QStringLiteral("cover");
        // mode is a plain field, so assigning it triggers nothing by itself; this call makes the
        // picture follow the new value.
        _cover->updateScaled();
        mode_button->setText(contain ? QStringLiteral("Cover") : QStringLiteral("Contain"));
    });

    // Contained with rounded corners: the rounding follows the picture, not the view.
    auto *contained_row = new QHBoxLayout;
    contained_row->setSpacing(12);
    auto *contained = new QtImage(QStringLiteral("contain"));
    contained->radius = 12;
    contained->setAlignment(Qt::AlignCenter);
    contained->setFixedSize(160, 120);
    // A 480 by 270 picture fitted whole into 160 by 120 takes 160 by 90, leaving bands of 15
    // pixels above and below. The translucent grey makes the view's own area visible there.
    contained->setStyleSheet(
        QStringLiteral("background: rgba(127,127,127,40); border-radius: 6px;"));
    contained->set_source(wide_picture());
    auto *contained_caption = caption(QStringLiteral("\"contain\" in 160 × 120,\nradius 12"));
    // Overrides the centring from caption(), as this text sits beside its picture and not beneath
    // it.
    contained_caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    contained_row->addWidget(contained);
    contained_row->addWidget(contained_caption, 1);
    body_layout->addLayout(contained_row);

    group->layout->addWidget(body);
    group->layout->addStretch();
    return group;
}

// Fills _focus_switch, _dark_row and _look_report, so it must have run before apply_look or
// focus_demo_switch is called.
QWidget *GalleryWindow::build_controls_column() {
    auto *column = new QWidget;
    auto *column_layout = new QVBoxLayout(column);
    column_layout->setContentsMargins(0, 0, 0, 0);
    column_layout->setSpacing(16);

    // Spinner beside a status, and an eliding label in a narrow box.
    auto *status_group = new QtGroup(nullptr, QStringLiteral("Spinner and eliding label"));
    auto *status_card = card();
    auto *status_layout = new QVBoxLayout(status_card);
    status_layout->setContentsMargins(16, 10, 16, 12);
    auto *status_row = new QHBoxLayout;
    auto *status_text = new QLabel(QStringLiteral("Searching for device..."));
    status_text->setStyleSheet(QStringLiteral("font-weight: 600;"));
    auto *spinner = new QtSpinnerDots;
    spinner->toggle(true);
    status_row->addWidget(status_text);
    status_row->addWidget(spinner);
    status_row->addStretch();
    status_layout->addLayout(status_row);
    auto *elided = new QtLabel(
        QStringLiteral("An eliding label shortens a long line to fit its width with an ellipsis"));
    elided->setFixedWidth(260);
    status_layout->addWidget(elided);
    status_group->layout->addWidget(status_card);
    column_layout->addWidget(status_group);

    // Every switch state side by side.
    auto *switch_group = new QtGroup(nullptr, QStringLiteral("Switches"));
    auto *switch_card = card();
    auto *switch_layout = new QHBoxLayout(switch_card);
    switch_layout->setContentsMargins(16, 12, 16, 12);
    // The name serves both as the caption under the switch and as the key that picks the one to
    // focus.
    struct Demo {
        const char *name;
        bool checked;
        bool enabled;
    };
    const Demo demos[] = {{"off", false, true},
                          {"on", true, true},
                          {"focused", true, true},
                          {"disabled", false, false},
                          {"disabled on", true, false}};
    for (const Demo &demo : demos) {
        auto *cell = new QVBoxLayout;
        auto *toggle = new QtSwitch(demo.checked);
        toggle->setEnabled(demo.enabled);
        // Compares the text, not the pointers. If no entry in the table is named "focused",
        // _focus_switch stays null and focus_demo_switch dereferences it.
        if (QLatin1String(demo.name) == QLatin1String("focused"))
            _focus_switch = toggle;
        else
            toggle->setFocusPolicy(Qt::NoFocus); // keep the focused look on one switch only
        cell->addWidget(toggle, 0, Qt::AlignHCenter);
        cell->addWidget(caption(QString::fromLatin1(demo.name)));
        switch_layout->addLayout(cell);
    }
    switch_group->layout->addWidget(switch_card);
    column_layout->addWidget(switch_group);

    // Option rows between dividers, as in the settings dialogs.
    auto *options_group = new QtGroup(nullptr, QStringLiteral("Option rows"));
    options_group->add_title_button(flat_button(QStringLiteral("Button")));
    options_group->add_title_button(flat_button(QStringLiteral("Another")));
    auto *options_card = card();
    auto *options_layout = new QVBoxLayout(options_card);
    options_layout->setContentsMargins(0, 4, 0, 4);
    options_layout->setSpacing(0);

    _dark_row = new QtSwitchOption(QStringLiteral("Dark <i>look</i>"));
    // The new state alone decides the look: on is dark, off is light. The starting state is set by
    // apply_look at the end of the constructor.
    connect(_dark_row->switch_, &QAbstractButton::toggled, this,
            [this](bool on) { apply_look(on ? GalleryLook::DARK : GalleryLook::LIGHT); });
    auto *controls_row =
        new QtSwitchOption(QStringLiteral("Show Previous/Next <i>controls</i>"), true);
    auto *long_row = new QtSwitchOption(
        QStringLiteral("A long title wraps onto further lines and leaves the switch at the right "
                       "end <i>of the row</i>"));
    auto *disabled_row = new QtSwitchOption(QStringLiteral("Disabled <i>row</i>"), true);
    // Qt passes the disabled state on to child widgets, so disabling the row covers its contents
    // as well.
    disabled_row->setEnabled(false);
    auto *select_row = new QtSelectOption(QStringLiteral("Language"));
    select_row->combobox->addItems(
        {QStringLiteral("English"), QStringLiteral("Deutsch"), QStringLiteral("Français")});
    const QList<QWidget *> rows = {_dark_row, controls_row, long_row, disabled_row, select_row};
    // A divider goes before each row except the first, so five rows get four dividers and none
    // sits at the card's edges.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0)
            options_layout->addWidget(new QtDivider);
        options_layout->addWidget(rows.at(i));
    }
    options_group->layout->addWidget(options_card);
    column_layout->addWidget(options_group);

    // Stays empty until apply_look writes the style sheet source into it. Word wrap keeps a long
    // folder path from forcing the column wider where the text can break.
    _look_report = caption(QString());
    _look_report->setAlignment(Qt::AlignLeft);
    _look_report->setWordWrap(true);
    column_layout->addWidget(_look_report);
    // Takes up the spare height, so the groups stay at the top instead of spreading out.
    column_layout->addStretch();
    return column;
}

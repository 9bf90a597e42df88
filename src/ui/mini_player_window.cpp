/*
 * Runs a frameless player window that has to supply its own moving, resizing, toolbar display and
 * geometry storage. A left press picks one of two gestures by position: a resize when
 * resize_direction() finds a band there, otherwise a drag. Each is offered to the window manager
 * first and carried out in mouseMoveEvent only if that is declined, and mouseReleaseEvent clears
 * the state they share. An application-wide event filter watches keys and pointer moves over the
 * child widgets too, for the toolbar and the pointer shape. The see-through state decides the ring
 * width that layout, minimum size and hit testing must agree on.
 */
#include "ui/mini_player_window.h"

#include "player/audio_player.h"
#include "prefs/prefs.h"
#include "shell/icon_manager.h"
#include "shell/translucency.h"
#include "ui/control_names.h"
#include "ui/player_settings_dialog.h"
#include "ui/window_keys.h"
#include "widgets/effects.h"
#include "widgets/qt_overlay.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QVBoxLayout>
#include <QWindow>

#include <limits>

// Indexed directly by Direction, so the order here must match the enum: BOTTOM_LEFT is 2 and picks
// the third entry.
const std::array<Qt::CursorShape, 8> MiniPlayerWindow::CURSOR_MAP = {
    Qt::SizeFDiagCursor, // top-left
    Qt::SizeBDiagCursor, // top-right
    Qt::SizeBDiagCursor, // bottom-left
    Qt::SizeFDiagCursor, // bottom-right
    Qt::SizeVerCursor,   // top
    Qt::SizeVerCursor,   // bottom
    Qt::SizeHorCursor,   // left
    Qt::SizeHorCursor,   // right
};

// The order of steps matters. The toolbar must exist before set_see_through() adjusts its margins
// and before the tab order and _retranslate() use its buttons. set_see_through() in turn comes
// before restore_geometry(), which raises a stored size to the minimum set there.
MiniPlayerWindow::MiniPlayerWindow(AudioPlayer *player_, CloseCallback on_close_)
    : player(player_), on_close(std::move(on_close_)) {
    setWindowModality(Qt::WindowModal);
    // Managed like any window: bypassing the window manager would keep the
    // keyboard out and, on Wayland, make it an ordinary titled window.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // The see-through surface is chosen when the window is created; what is
    // painted on it follows the compositor as it comes and goes.
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);

    central = new QWidget;
    auto *central_layout = new QVBoxLayout(central);
    central_layout->setContentsMargins(BORDER_WIDTH, BORDER_WIDTH, BORDER_WIDTH, BORDER_WIDTH);

    overlay = new QtOverlay;
    overlay->set_base_widget(player);
    overlay->base_layout->setContentsMargins(SHADOW_OFFSET, SHADOW_OFFSET, SHADOW_OFFSET,
                                             SHADOW_OFFSET);
    toolbar = create_toolbar();
    overlay->add_overlay(toolbar, Qt::AlignTop, QPoint(), true, false,
                         QMargins(SHADOW_OFFSET, SHADOW_OFFSET, SHADOW_OFFSET, 0));
    toolbar->hide();

    central_layout->addWidget(overlay);
    setCentralWidget(central);
    // Back to front as they are seen: the toolbar over the cover, then the
    // controls below it.
    QWidget::setTabOrder(btn_quit, btn_settings);
    QWidget::setTabOrder(btn_settings, btn_expand);
    if (player) {
        QWidget::setTabOrder(btn_expand, player->ui.btn_prev);
        QWidget::setTabOrder(player->ui.btn_prev, player->ui.btn_toggle);
        QWidget::setTabOrder(player->ui.btn_toggle, player->ui.btn_next);
    }

    set_see_through(translucency().available());
    connect(&translucency(), &Translucency::changed, this,
            [this](bool available) { set_see_through(available); });
    restore_geometry();

    // No single key ends the app from here: Escape and Ctrl+W go back to the
    // main window, as its button does; Ctrl+Q quits.
    add_window_keys(
        this, [this] { close_to_main_window(); }, true, [] { QCoreApplication::quit(); });
    _retranslate();

    // Moves without a button pressed reach only widgets that track the
    // mouse; the pointer shape must follow the bands over every child too.
    setMouseTracking(true);
    // Installed on the application, so it receives the events of every window; eventFilter() has
    // to pick out this window's own.
    qApp->installEventFilter(this);
}

// The player is held by a QPointer, so it reads as null here if it was destroyed first. Its shadow
// may have been switched off by set_see_through(false) and would otherwise stay off.
MiniPlayerWindow::~MiniPlayerWindow() {
    qApp->removeEventFilter(this);
    // The player may go on in the main window, where its shadow belongs.
    if (player && player->graphicsEffect())
        player->graphicsEffect()->setEnabled(true);
}

// The button is made without a parent; adding it to the toolbar's layout gives it one, and with
// that an owner.
QPushButton *MiniPlayerWindow::create_button(const QString &icon_name, QSize icon_size) {
    auto *button = new QPushButton;
    button->setFixedSize(32, 32);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(true); // Enter presses it, as Space does
    button->setIcon(QIcon(IconManager::shared_icon_path(icon_name)));
    button->setIconSize(icon_size);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: none; border: none; border-radius: 10px; }"
                       "QPushButton:hover { background: rgba(255,255,255,25); }"
                       "QPushButton:pressed { background: rgba(255,255,255,50); }"
                       "QPushButton:focus { border: 2px solid white; }"));
    return button;
}

// Also fills btn_quit, btn_settings and btn_expand, which the constructor and _retranslate() rely
// on. The buttons get their names later, in _retranslate(). The stretch keeps the first two at the
// left and the expand button at the right.
QFrame *MiniPlayerWindow::create_toolbar() {
    auto *bar = new QFrame;
    bar->setFixedHeight(48);
    bar->setStyleSheet(
        QStringLiteral("QFrame { background: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, "
                       "stop:0 rgba(17,17,17,200), stop:1 transparent); border-radius: 12px; }"));
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(10, 0, 10, 0);

    btn_quit = create_button(QStringLiteral("icon-shutdown"));
    connect(btn_quit, &QPushButton::clicked, qApp, &QCoreApplication::quit);
    btn_settings = create_button(QStringLiteral("icon-settings"), QSize(22, 22));
    connect(btn_settings, &QPushButton::clicked, this, &MiniPlayerWindow::open_settings);
    btn_expand = create_button(QStringLiteral("icon-maxi"));
    connect(btn_expand, &QPushButton::clicked, this, &MiniPlayerWindow::close_to_main_window);

    layout->addWidget(btn_quit);
    layout->addWidget(btn_settings);
    layout->addStretch(1);
    layout->addWidget(btn_expand);
    return bar;
}

bool MiniPlayerWindow::close_to_main_window() {
    // Set before closing, because close() runs closeEvent() before it returns and the callback is
    // given this flag there.
    _window_close_only = true;
    return QMainWindow::close();
}

// Writes the format parse_geometry() reads: a 400 by 540 window at 100, 50 is stored as
// "100,50,400,540". The callback comes last, when the geometry is stored and the close accepted.
void MiniPlayerWindow::closeEvent(QCloseEvent *event) {
    const QRect g = geometry();
    prefs().set(PrefsKey::MINI_PLAYER_GEOMETRY,
                QStringList{QString::number(g.x()), QString::number(g.y()),
                            QString::number(g.width()), QString::number(g.height())}
                    .join(u','));
    event->accept();
    if (on_close)
        on_close(_window_close_only);
}

void MiniPlayerWindow::open_settings() {
    // Owned by nobody but itself: it lives until it closes.
    auto *dialog = new PlayerSettingsDialog(player);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    // Comes after show(), which settles the dialog's size; the placement is computed from that
    // size.
    dialog->move_beside(geometry());
}

// Gives nothing unless there are exactly four parts and each is a decimal integer, with spaces
// around it allowed. An empty text splits into one empty part and so counts as nothing stored.
// Negative positions are valid, as on a monitor left of the primary one. The size is not checked
// here; restore_geometry() raises it to the minimum.
std::optional<QRect> MiniPlayerWindow::parse_geometry(const QString &text) {
    const QStringList parts = text.split(u',');
    if (parts.size() != 4)
        return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok, 10);
        if (!ok)
            return std::nullopt;
    }
    return QRect(values[0], values[1], values[2], values[3]);
}

namespace {

QList<QRect> screen_geometries() {
    QList<QRect> rects;
    for (const QScreen *screen : QGuiApplication::screens())
        rects << screen->geometry();
    return rects;
}

// Translates a band into the edges startSystemResize() expects. The caller dereferences the result
// unchecked, so a new Direction needs a case here as well as an entry in CURSOR_MAP.
std::optional<Qt::Edges> edges_of(MiniPlayerWindow::Direction dir) {
    switch (dir) {
    case MiniPlayerWindow::TOP_LEFT:
        return Qt::TopEdge | Qt::LeftEdge;
    case MiniPlayerWindow::TOP_RIGHT:
        return Qt::TopEdge | Qt::RightEdge;
    case MiniPlayerWindow::BOTTOM_LEFT:
        return Qt::BottomEdge | Qt::LeftEdge;
    case MiniPlayerWindow::BOTTOM_RIGHT:
        return Qt::BottomEdge | Qt::RightEdge;
    case MiniPlayerWindow::TOP:
        return Qt::TopEdge;
    case MiniPlayerWindow::BOTTOM:
        return Qt::BottomEdge;
    case MiniPlayerWindow::LEFT:
        return Qt::LeftEdge;
    case MiniPlayerWindow::RIGHT:
        return Qt::RightEdge;
    }
    return std::nullopt;
}

// The player's own dark surface, for the card where nothing shows through.
const QColor OPAQUE_CARD(0x14, 0x14, 0x19);

} // namespace

// Needs the minimum size to be set already. Missing or unreadable text leads to the default size,
// with the position left open for place_beside() or the window manager.
void MiniPlayerWindow::restore_geometry() {
    const std::optional<QRect> stored =
        parse_geometry(prefs().get_raw(PrefsKey::MINI_PLAYER_GEOMETRY).value_or(QString()));
    if (stored) {
        // Never smaller than shows the controls, and on a screen that is there.
        const QRect fitted = fit_to_screens(
            QRect(stored->topLeft(), stored->size().expandedTo(minimumSize())),
            screen_geometries());
        setGeometry(fitted);
    } else {
        resize(DEFAULT_SIZE);
    }
}

// Uses the same parse test as restore_geometry(), so it moves the window exactly when that found
// no usable position. The size must be final by then, since the placement depends on it. An anchor
// whose centre lies on no screen falls back to the primary one.
void MiniPlayerWindow::place_beside(const QRect &anchor) {
    if (anchor.isEmpty() || parse_geometry(prefs().get_raw(PrefsKey::MINI_PLAYER_GEOMETRY)
                                               .value_or(QString())))
        return;
    const QScreen *on = QGuiApplication::screenAt(anchor.center());
    if (!on)
        on = QGuiApplication::primaryScreen();
    if (!on)
        return;
    move(PlayerSettingsDialog::position_beside(anchor, size(), on->availableGeometry()));
}

QSize MiniPlayerWindow::minimum_for(bool see_through) {
    // The ring and the border count on both sides: 2 * (20 + 8) = 56, so a see-through window is
    // at least 240 by 292 and an opaque one 184 by 236.
    const int margin = see_through ? 2 * (SHADOW_OFFSET + BORDER_WIDTH) : 0;
    return MIN_CARD + QSize(margin, margin);
}

// Half the window may hang over on each side. For a 400 by 540 window on a 1920 by 1080 desktop, x
// runs from -200 to 1720 and y from -270 to 810. QRect::right() and bottom() are the last pixel
// inside, hence the + 1.
QPoint MiniPlayerWindow::clamp_to_desktop(QPoint top_left, QSize window,
                                          const QList<QRect> &screens) {
    if (screens.isEmpty())
        return top_left;
    QRect desktop;
    for (const QRect &screen : screens)
        desktop |= screen;
    const int half_w = window.width() / 2;
    const int half_h = window.height() / 2;
    return {std::clamp(top_left.x(), desktop.left() - half_w, desktop.right() + 1 - half_w),
            std::clamp(top_left.y(), desktop.top() - half_h, desktop.bottom() + 1 - half_h)};
}

// Example: a 400 by 540 window stored at 2500, 100 has its centre at 2699, 369. With only a 1920
// by 1080 screen at the origin left, that centre is outside, so x is clamped to 1920 - 400 = 1520
// while y stays 100.
QRect MiniPlayerWindow::fit_to_screens(const QRect &stored, const QList<QRect> &screens) {
    if (screens.isEmpty())
        return stored;
    const QPoint centre = stored.center();
    const QRect *nearest = nullptr;
    long long best = std::numeric_limits<long long>::max();
    for (const QRect &screen : screens) {
        if (screen.contains(centre))
            return stored;
        // Distance from the centre to the screen along one axis, zero while the centre lies within
        // the screen's span. Squares are compared, in long long so that large coordinates do not
        // overflow.
        const long long dx = std::max({screen.left() - centre.x(), 0, centre.x() - screen.right()});
        const long long dy = std::max({screen.top() - centre.y(), 0, centre.y() - screen.bottom()});
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = &screen;
        }
    }
    // Shrinking to the screen first keeps the upper bounds below from falling under the lower
    // ones, which std::clamp does not allow.
    const QSize size = stored.size().boundedTo(nearest->size());
    const int x = std::clamp(stored.x(), nearest->left(), nearest->right() + 1 - size.width());
    const int y = std::clamp(stored.y(), nearest->top(), nearest->bottom() + 1 - size.height());
    return {QPoint(x, y), size};
}

void MiniPlayerWindow::set_see_through(bool on) {
    // Must be set before _ring() is called, as that reads it: 20 when see-through, 0 when opaque.
    _see_through = on;
    const int ring = _ring();
    const int border = on ? BORDER_WIDTH : 0;
    central->layout()->setContentsMargins(border, border, border, border);
    overlay->base_layout->setContentsMargins(ring, ring, ring, ring);
    // The same margins as add_overlay() was given, with none at the bottom because the toolbar is
    // aligned to the top.
    if (toolbar)
        overlay->set_overlay_margins(toolbar, QMargins(ring, ring, ring, 0));
    // The shadow would be drawn onto the opaque card as a dark smudge.
    if (player && player->graphicsEffect())
        player->graphicsEffect()->setEnabled(on);
    // Qt enlarges a window that is below a new minimum, so an opaque window at its smallest grows
    // when compositing comes back.
    setMinimumSize(minimum_for(on));
    update();
}

void MiniPlayerWindow::paintEvent(QPaintEvent *event) {
    // With a translucent background Qt clears nothing to a solid colour, so the card has to be
    // filled here. The painter ends with this block, before the base class may paint on the same
    // window.
    if (!_see_through) {
        QPainter painter(this);
        painter.fillRect(rect(), OPAQUE_CARD);
    }
    QMainWindow::paintEvent(event);
}

void MiniPlayerWindow::showEvent(QShowEvent *event) {
    // The window itself holds the focus at first, so Space plays and pauses
    // and no button shows a focus ring before the keyboard is used.
    setFocus(Qt::OtherFocusReason);
    QMainWindow::showEvent(event);
}

void MiniPlayerWindow::_show_toolbar() {
    // Keeps every further key press from starting the fade again while the toolbar is up.
    if (!toolbar->isVisible())
        fade(toolbar, true);
}

void MiniPlayerWindow::keyPressEvent(QKeyEvent *event) {
    // Reaches the window when no button has the focus: Space is play/pause,
    // as on most players.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && player) {
        player->ui.btn_toggle->click();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MiniPlayerWindow::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        _retranslate();
    // Hides a toolbar brought up by the keyboard once the window loses the focus. With the pointer
    // still over the window it stays, and leaveEvent() hides it later.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && !underMouse() &&
        toolbar->isVisible())
        fade(toolbar, false);
    QMainWindow::changeEvent(event);
}

void MiniPlayerWindow::_retranslate() {
    setWindowTitle(tr("Mini player"));
    setAccessibleName(tr("Mini player"));
    name_icon_control(btn_quit, tr("Quit Tavelorium Connect"));
    name_icon_control(btn_settings, tr("Player settings"));
    name_icon_control(btn_expand, tr("Back to the main window"));
}

// Both ends of a band count. In a 400 by 540 window with a ring of 20, the left band is x 20 to
// 28, the right 372 to 380, the top y 20 to 28 and the bottom 512 to 520. So 24, 24 is TOP_LEFT
// and 24, 200 is LEFT. Corners are tested first, because a point in a corner also meets the test
// for a single edge.
std::optional<MiniPlayerWindow::Direction>
MiniPlayerWindow::resize_direction(QPoint pos, QSize window, int ring) {
    const int x = pos.x();
    const int y = pos.y();
    const int w = window.width();
    const int h = window.height();
    const int inner = ring + BORDER_WIDTH;
    const bool left = ring <= x && x <= inner;
    const bool top = ring <= y && y <= inner;
    const bool bottom = h - inner <= y && y <= h - ring;
    const bool right = w - inner <= x && x <= w - ring;
    if (left && top)
        return TOP_LEFT;
    if (right && top)
        return TOP_RIGHT;
    if (left && bottom)
        return BOTTOM_LEFT;
    if (right && bottom)
        return BOTTOM_RIGHT;
    if (top)
        return TOP;
    if (bottom)
        return BOTTOM;
    if (left)
        return LEFT;
    if (right)
        return RIGHT;
    return std::nullopt;
}

void MiniPlayerWindow::_update_cursor(QPoint pos) {
    const std::optional<Direction> dir = resize_direction(pos, size(), _ring());
    // Children without a cursor of their own take on the window's; the toolbar buttons keep their
    // pointing hand.
    setCursor(dir ? CURSOR_MAP[*dir] : Qt::ArrowCursor);
}

// Only observes: the event goes on to its target as the base class decides. The isWidgetType()
// test must come before the cast, since the application also delivers key and mouse events to
// QWindow objects.
bool MiniPlayerWindow::eventFilter(QObject *watched, QEvent *event) {
    // The toolbar comes up at the first key, before Tab looks for its buttons.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this)
        _show_toolbar();
    // The shape is left alone during a resize by hand, when the pointer can run ahead of the band.
    // Positions go through global coordinates because the event's own are relative to the watched
    // child.
    if (event->type() == QEvent::MouseMove && !_resizing && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this) {
        const auto *move = static_cast<QMouseEvent *>(event);
        _update_cursor(mapFromGlobal(move->globalPosition().toPoint()));
    }
    return QMainWindow::eventFilter(watched, event);
}

void MiniPlayerWindow::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint global = event->globalPosition().toPoint();
        if (const std::optional<Direction> dir =
                resize_direction(mapFromGlobal(global), size(), _ring())) {
            // The window manager resizes where it can (on Wayland it alone can).
            QWindow *handle = windowHandle();
            // If the window manager takes over, no resize state is recorded, so mouseMoveEvent()
            // does not resize as well.
            if (handle && handle->startSystemResize(*edges_of(*dir))) {
                event->accept();
                return;
            }
            _resizing = true;
            _resize_dir = dir;
            _drag_pos_global = global;
            _start_geometry = geometry();
        } else {
            // The pointer's offset within the window: a press at 350, 260 on a window at 300, 200
            // gives 50, 60. Subtracting it from a later pointer position gives the new top-left
            // corner.
            _drag_pos = global - frameGeometry().topLeft();
        }
    }
    event->accept();
}

void MiniPlayerWindow::mouseMoveEvent(QMouseEvent *event) {
    const QPoint global = event->globalPosition().toPoint();
    if (_resizing && _resize_dir && _drag_pos_global) {
        // Measured from the press and applied to the geometry at that moment, not to the last
        // step, so clamping at the least size does not add up over many moves.
        const QPoint delta = global - *_drag_pos_global;
        int x = _start_geometry.x();
        int y = _start_geometry.y();
        int w = _start_geometry.width();
        int h = _start_geometry.height();
        const Direction dir = *_resize_dir;
        if (dir == LEFT || dir == TOP_LEFT || dir == BOTTOM_LEFT) {
            x += delta.x();
            w -= delta.x();
        }
        if (dir == RIGHT || dir == TOP_RIGHT || dir == BOTTOM_RIGHT)
            w += delta.x();
        if (dir == TOP || dir == TOP_LEFT || dir == TOP_RIGHT) {
            y += delta.y();
            h -= delta.y();
        }
        if (dir == BOTTOM || dir == BOTTOM_LEFT || dir == BOTTOM_RIGHT)
            h += delta.y();
        // Stops at the window's least size, with the edge held by the
        // pointer stopping there too: the opposite edge never moves.
        const QSize least = minimumSize().expandedTo(QSize(MIN_SIZE, MIN_SIZE));
        // The upper bound is raised to the least width so that std::clamp gets its bounds in
        // order.
        const int width = std::clamp(w, least.width(), std::max(least.width(), maximumWidth()));
        const int height =
            std::clamp(h, least.height(), std::max(least.height(), maximumHeight()));
        // Recomputed from the fixed right edge. A see-through window 400 wide at x 300, with its
        // left edge dragged 300 to the right, would be 100 wide; it stops at 240 and x becomes 700
        // - 240 = 460.
        if (dir == LEFT || dir == TOP_LEFT || dir == BOTTOM_LEFT)
            x = _start_geometry.x() + _start_geometry.width() - width;
        if (dir == TOP || dir == TOP_LEFT || dir == TOP_RIGHT)
            y = _start_geometry.y() + _start_geometry.height() - height;
        setGeometry(x, y, width, height);
        event->accept();
        return;
    }
    if ((event->buttons() & Qt::LeftButton) && _drag_pos) {
        // Handed over only once the press has become a drag, so a click on
        // the cover still reaches the player.
        if (!_drag_by_hand &&
            (global - (*_drag_pos + frameGeometry().topLeft())).manhattanLength() <
                QApplication::startDragDistance()) {
            event->accept();
            return;
        }
        QWindow *handle = windowHandle();
        if (!_drag_by_hand && handle && handle->startSystemMove()) {
            // The window manager now moves the window; with the offset gone, later move events
            // cannot move it a second time.
            _drag_pos.reset();
            event->accept();
            return;
        }
        // Remembered until the release, so the window manager is not asked again on each move of
        // this drag.
        _drag_by_hand = true;
        move(clamp_to_desktop(global - *_drag_pos, size(), screen_geometries()));
        event->accept();
        return;
    }
    QMainWindow::mouseMoveEvent(event);
}

// Ends whichever gesture the press began. Clearing _drag_by_hand makes the next drag pass the
// threshold and ask the window manager again.
void MiniPlayerWindow::mouseReleaseEvent(QMouseEvent *event) {
    _drag_pos.reset();
    _drag_by_hand = false;
    _drag_pos_global.reset();
    _resizing = false;
    _resize_dir.reset();
    event->accept();
}

void MiniPlayerWindow::enterEvent(QEnterEvent *event) {
    fade(toolbar, true);
    QMainWindow::enterEvent(event);
}

void MiniPlayerWindow::leaveEvent(QEvent *event) {
    fade(toolbar, false);
    QMainWindow::leaveEvent(event);
}

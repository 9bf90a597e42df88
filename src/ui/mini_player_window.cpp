#include "ui/mini_player_window.h"

#include "shell/icon_manager.h"
#include "player/audio_player.h"
#include "prefs/prefs.h"
#include "ui/player_settings_dialog.h"
#include "widgets/effects.h"
#include "widgets/qt_overlay.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QVBoxLayout>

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

MiniPlayerWindow::MiniPlayerWindow(AudioPlayer *player_, CloseCallback on_close_)
    : player(player_), on_close(std::move(on_close_)) {
    setWindowModality(Qt::WindowModal);
    setWindowFlags(Qt::Window | Qt::BypassWindowManagerHint | Qt::FramelessWindowHint |
                   Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    restore_geometry();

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

    // Moves without a button pressed reach only widgets that track the
    // mouse; the pointer shape must follow the bands over every child too.
    setMouseTracking(true);
    qApp->installEventFilter(this);
}

MiniPlayerWindow::~MiniPlayerWindow() {
    qApp->removeEventFilter(this);
}

QPushButton *MiniPlayerWindow::create_button(const QString &icon_name, QSize icon_size) {
    auto *button = new QPushButton;
    button->setFixedSize(32, 32);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(QIcon(IconManager::shared_icon_path(icon_name)));
    button->setIconSize(icon_size);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: none; border: none; border-radius: 10px; }"
                       "QPushButton:hover { background: rgba(255,255,255,25); }"
                       "QPushButton:pressed { background: rgba(255,255,255,50); }"));
    return button;
}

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
    connect(btn_expand, &QPushButton::clicked, this, &MiniPlayerWindow::close);

    layout->addWidget(btn_quit);
    layout->addWidget(btn_settings);
    layout->addStretch(1);
    layout->addWidget(btn_expand);
    return bar;
}

bool MiniPlayerWindow::close() {
    _window_close_only = true;
    return QMainWindow::close();
}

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
    dialog->move_beside(geometry());
}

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

void MiniPlayerWindow::restore_geometry() {
    const std::optional<QRect> stored =
        parse_geometry(prefs().get_raw(PrefsKey::MINI_PLAYER_GEOMETRY).value_or(QString()));
    if (stored)
        setGeometry(*stored);
    else
        resize(DEFAULT_SIZE);
}

std::optional<MiniPlayerWindow::Direction> MiniPlayerWindow::resize_direction(QPoint pos,
                                                                              QSize window) {
    const int x = pos.x();
    const int y = pos.y();
    const int w = window.width();
    const int h = window.height();
    const int inner = SHADOW_OFFSET + BORDER_WIDTH;
    const bool left = SHADOW_OFFSET <= x && x <= inner;
    const bool top = SHADOW_OFFSET <= y && y <= inner;
    const bool bottom = h - inner <= y && y <= h - SHADOW_OFFSET;
    const bool right = w - inner <= x && x <= w - SHADOW_OFFSET;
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

QPoint MiniPlayerWindow::clamp_to_screen(QPoint top_left, QSize window, QSize screen) {
    const int half_w = window.width() / 2;
    const int half_h = window.height() / 2;
    return {std::clamp(top_left.x(), -half_w, screen.width() - half_w),
            std::clamp(top_left.y(), -half_h, screen.height() - half_h)};
}

void MiniPlayerWindow::_update_cursor(QPoint pos) {
    const std::optional<Direction> dir = resize_direction(pos, size());
    setCursor(dir ? CURSOR_MAP[*dir] : Qt::ArrowCursor);
}

bool MiniPlayerWindow::eventFilter(QObject *watched, QEvent *event) {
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
        if (const std::optional<Direction> dir = resize_direction(mapFromGlobal(global), size())) {
            _resizing = true;
            _resize_dir = dir;
            _drag_pos_global = global;
            _start_geometry = geometry();
        } else {
            _drag_pos = global - frameGeometry().topLeft();
        }
    }
    event->accept();
}

void MiniPlayerWindow::mouseMoveEvent(QMouseEvent *event) {
    const QPoint global = event->globalPosition().toPoint();
    if (_resizing && _resize_dir && _drag_pos_global) {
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
        setGeometry(x, y, std::max(w, MIN_SIZE), std::max(h, MIN_SIZE));
        event->accept();
        return;
    }
    if ((event->buttons() & Qt::LeftButton) && _drag_pos) {
        const QScreen *on = screen();
        const QSize screen_size = on ? on->size() : QSize(INT_MAX / 2, INT_MAX / 2);
        move(clamp_to_screen(global - *_drag_pos, size(), screen_size));
        event->accept();
        return;
    }
    QMainWindow::mouseMoveEvent(event);
}

void MiniPlayerWindow::mouseReleaseEvent(QMouseEvent *event) {
    _drag_pos.reset();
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

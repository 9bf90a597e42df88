#pragma once

#include <QList>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <optional>

class AudioPlayer;
class QFrame;
class QPushButton;
class QtOverlay;

// The mini player: a small frameless window that stays on top and holds
// nothing but the player. Where the desktop composites, it is see-through
// around the player, whose shadow falls on the desktop; elsewhere it is an
// opaque card without that ring. It is dragged from anywhere that is not a
// button, resized from a thin band at the card's edge, and shows a toolbar
// (quit, player settings, back to the main window) while the pointer is over
// it or the keyboard is used in it. Moves and resizes are handed to the
// window manager where it offers them (the only way on Wayland); the window
// moves itself only where it does not. Its geometry is stored at every close
// and restored when it is next created.
class MiniPlayerWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int BORDER_WIDTH = 8;
    static constexpr int SHADOW_OFFSET = 20;
    static constexpr int MIN_SIZE = 52;
    // The player's smallest card that still shows its cover, title and all
    // three buttons of the toolbar and of the controls.
    static constexpr QSize MIN_CARD{184, 236};
    static constexpr QSize DEFAULT_SIZE{400, 540};

    enum Direction { TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT, TOP, BOTTOM, LEFT, RIGHT };
    static const std::array<Qt::CursorShape, 8> CURSOR_MAP;

    // Told at every close whether it came through close_to_main_window()
    // (true) or any other way, e.g. the window system or the application
    // quitting (false).
    using CloseCallback = std::function<void(bool window_close_only)>;

    MiniPlayerWindow(AudioPlayer *player, CloseCallback on_close);
    ~MiniPlayerWindow() override;

    // Closes the window as its own close operation (expand, or the main
    // window taking over): the window director then releases it. Any other close
    // (QWidget::close, the window system, quitting) keeps the window.
    bool close_to_main_window();
    // QWidget::close is not virtual, so it is not hidden under its own name:
    // the window's own close is asked for by name, any other through
    // QWidget::close() itself.
    bool close() = delete;
    void open_settings();
    void restore_geometry();

    // Opens it beside `anchor` (the main window's frame) when no position is
    // stored: left of it where that fits on `anchor`'s screen, else right.
    void place_beside(const QRect &anchor);

    // The band under a point in window coordinates, if any; `ring` is the
    // see-through margin around the card (none on an opaque window).
    static std::optional<Direction> resize_direction(QPoint pos, QSize window,
                                                     int ring = SHADOW_OFFSET);
    // Where a drag may put the window's top-left corner: at least half the
    // window stays within the desktop spanned by `screens` (their bounding
    // box, so a window can straddle two monitors).
    static QPoint clamp_to_desktop(QPoint top_left, QSize window, const QList<QRect> &screens);
    // Where a stored geometry opens: unchanged while its centre lies on one of
    // `screens`, else moved wholly onto the screen nearest to that centre
    // (a monitor that has gone). No screens: unchanged.
    static QRect fit_to_screens(const QRect &stored, const QList<QRect> &screens);
    // The window's minimum size around a card of MIN_CARD.
    static QSize minimum_for(bool see_through);

    bool see_through() const { return _see_through; }
    // Shadow ring and see-through background, or an opaque card; follows the
    // compositor as it comes and goes.
    void set_see_through(bool on);
    // Four comma-separated integers: left, top, width, height.
    static std::optional<QRect> parse_geometry(const QString &text);

    QPointer<AudioPlayer> player;
    CloseCallback on_close;
    QWidget *central;
    QtOverlay *overlay;
    QFrame *toolbar;
    QPushButton *btn_quit;
    QPushButton *btn_settings;
    QPushButton *btn_expand;

protected:
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPushButton *create_button(const QString &icon_name, QSize icon_size = QSize(24, 24));
    QFrame *create_toolbar();
    void _update_cursor(QPoint pos);
    int _ring() const { return _see_through ? SHADOW_OFFSET : 0; }
    void _show_toolbar();
    void _retranslate();

    bool _see_through = true;
    // The window manager declined the move: this drag moves by hand.
    bool _drag_by_hand = false;
    bool _window_close_only = false;
    std::optional<QPoint> _drag_pos;
    std::optional<QPoint> _drag_pos_global;
    bool _resizing = false;
    std::optional<Direction> _resize_dir;
    QRect _start_geometry;
};

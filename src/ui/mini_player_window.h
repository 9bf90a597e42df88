#pragma once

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

// The mini player: a small frameless, translucent window that stays on top
// and holds nothing but the player. It is dragged from anywhere that is not
// a button, resized from a thin band in the shadow ring around the player,
// and shows a toolbar (quit, player settings, back to the main window) while
// the pointer is over it. Its geometry is stored at every close and restored
// when it is next created.
class MiniPlayerWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int BORDER_WIDTH = 8;
    static constexpr int SHADOW_OFFSET = 20;
    static constexpr int MIN_SIZE = 52;
    static constexpr QSize DEFAULT_SIZE{400, 540};

    enum Direction { TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT, TOP, BOTTOM, LEFT, RIGHT };
    static const std::array<Qt::CursorShape, 8> CURSOR_MAP;

    // Told at every close whether it came through close() (true) or any
    // other way, e.g. the window system or the application quitting (false).
    using CloseCallback = std::function<void(bool window_close_only)>;

    MiniPlayerWindow(AudioPlayer *player, CloseCallback on_close);
    ~MiniPlayerWindow() override;

    // Closes the window as its own close operation (expand, or the main
    // window taking over): the application then releases it.
    bool close();
    void open_settings();
    void restore_geometry();

    // The band under a point in window coordinates, if any.
    static std::optional<Direction> resize_direction(QPoint pos, QSize window);
    // Where a drag may put the window's top-left corner: at least half the
    // window stays within a screen of size `screen`.
    static QPoint clamp_to_screen(QPoint top_left, QSize window, QSize screen);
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
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPushButton *create_button(const QString &icon_name, QSize icon_size = QSize(24, 24));
    QFrame *create_toolbar();
    void _update_cursor(QPoint pos);

    bool _window_close_only = false;
    std::optional<QPoint> _drag_pos;
    std::optional<QPoint> _drag_pos_global;
    bool _resizing = false;
    std::optional<Direction> _resize_dir;
    QRect _start_geometry;
};

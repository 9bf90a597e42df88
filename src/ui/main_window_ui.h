#pragma once

#include <QCoreApplication>
#include <QList>
#include <QSize>
#include <QString>

#include <optional>

class AudioSourceItem;
class QAction;
class QActionGroup;
class QBoxLayout;
class QButtonGroup;
class QFrame;
class QLabel;
class QLayout;
class QLineEdit;
class QMainWindow;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QVBoxLayout;
class QWidget;
class QtGroup;
class QtSpinnerDots;
struct AudioSource;

// Builds the main window's widgets and menus and sets their texts; keeps the
// source list's rows, dividers and height right. Holds no application state:
// MainWindow drives the widgets.
class MainWindowUi {
    Q_DECLARE_TR_FUNCTIONS(MainWindowUi)
public:
    // The list shows the placeholder at a row's height when empty.
    static constexpr int SOURCE_PLACEHOLDER_HEIGHT = 52;
    static constexpr int SOURCES_MAX_HEIGHT = 224;
    // The capture card's height while it has no reason to show.
    static constexpr int CAPTURE_GROUP_HEIGHT = 120;

    void setupUi(QMainWindow *window);
    void retranslateUi(QMainWindow *window);

    // No style: the default look; "cancel": the look of a button that stops.
    void set_device_btn_style(const std::optional<QString> &style = std::nullopt);

    static QPushButton *create_button(QWidget *parent = nullptr,
                                      const QSize &icon_size = QSize(20, 20));
    static QBoxLayout *create_base_layout(QWidget *parent, bool vertical, int margin = 0,
                                          int spacing = 0);
    static QFrame *create_divider();
    static void remove_widget_from_layout(QLayout *layout, QWidget *widget);

    int get_sources_count() const;
    AudioSourceItem *find_source_item(const QString &name) const;
    void add_source_widget(AudioSourceItem *item);
    void remove_source_widget(const AudioSource &source);
    void refresh_sources_scroll_height();
    void recalc_layout();
    void modify_port(int delta);
    // Shows the reason in the capture card, which grows to hold it; an empty
    // text hides it and gives the card back its height.
    void show_capture_problem(const QString &text);
    // Marks the phone's address as one that cannot be used.
    void mark_phone_address_invalid(bool invalid);
    // Tab runs as the window reads: the left column top to bottom, then the
    // right one (the player's controls, the switching mode, each source row's
    // radio button and then its Disallow button). Called again whenever the
    // player or a row comes or goes, since a new widget joins the chain last.
    void refresh_tab_order();
    // The widgets Tab visits, in order (hidden ones included).
    QList<QWidget *> tab_chain() const;

    QWidget *centralwidget = nullptr;
    QFrame *body_parent = nullptr;
    QFrame *body = nullptr;

    QtGroup *connector_group = nullptr;
    QFrame *connector_body_group = nullptr;
    QFrame *socket_group_child = nullptr;
    QLabel *port_label = nullptr;
    QFrame *port_group = nullptr;
    QSpinBox *input_port = nullptr;
    QPushButton *btn_port_dec = nullptr;
    QPushButton *btn_port_inc = nullptr;
    QLabel *phone_address_label = nullptr;
    // The phone's address, for networks that do not pass broadcasts on.
    QLineEdit *input_phone_address = nullptr;
    QLabel *socket_device_heading = nullptr;
    QLabel *socket_device_value = nullptr;
    QFrame *socket_status_group = nullptr;
    QLabel *socket_status_heading = nullptr;
    QLabel *socket_status_value = nullptr;
    QtSpinnerDots *socket_status_spinner = nullptr;
    // What to check when no phone answers the search; hidden until then.
    QLabel *socket_search_hint = nullptr;
    QLabel *socket_error_message = nullptr;
    QPushButton *connect_device_btn = nullptr;

    QtGroup *capture_group = nullptr;
    QLabel *audio_capture_status = nullptr;
    QLabel *capture_description = nullptr;
    // Why the capture is not running; hidden while there is no such reason.
    QLabel *capture_problem = nullptr;

    QFrame *player_container_frame = nullptr;
    QtGroup *player_group = nullptr;
    QPushButton *btn_open_player = nullptr;
    QVBoxLayout *player_container = nullptr;

    QtGroup *sources_group = nullptr;
    QPushButton *sources_menu_btn = nullptr;
    QMenu *sources_menu = nullptr;
    QActionGroup *sources_menu_group = nullptr;
    QAction *source_mode_auto = nullptr;
    QAction *source_mode_active_choose = nullptr;
    QAction *source_mode_active_wait = nullptr;
    QScrollArea *sources_scroll = nullptr;
    QFrame *sources_frame = nullptr;
    QVBoxLayout *sources_frame_layout = nullptr;
    QLabel *source_placeholder = nullptr;
    QButtonGroup *sources_radio_group = nullptr;

    QMenuBar *menuBar = nullptr;
    QAction *menu_btn_mini_player = nullptr;
    QAction *menu_btn_settings = nullptr;
    QMenu *menuLegal = nullptr;
    QAction *menu_btn_licence = nullptr;
    QAction *menu_btn_about = nullptr;
    QAction *menu_btn_help = nullptr;
    QAction *menu_separator = nullptr;
    QAction *menu_btn_quit = nullptr;

private:
    void _build_left_column(QBoxLayout *columns);
    void _build_right_column(QBoxLayout *columns);
    void _build_menus(QMainWindow *window);
};

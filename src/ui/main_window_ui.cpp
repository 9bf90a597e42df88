/*
 * Builds the main window's widget tree and carries out the changes that touch several widgets at
 * once. setupUi makes the centred body, its two columns and the menus, then fills in the texts;
 * the widgets stay reachable through members, which the window connects and updates. The direct
 * children of sources_frame are the record of which player rows exist: adding, removing, counting
 * and sizing the list all work from them. Much of the look hangs on dynamic properties that the
 * style sheet can match, so changing one on a polished widget needs a fresh polish. The tab order
 * is rebuilt from tab_chain when a row is added or the player is put in place.
 */
#include "ui/main_window_ui.h"

#include "link/link_types.h"
#include "media/core/audio_source.h"
#include "shell/icon_manager.h"
#include "shell/theme_manager.h"
#include "ui/audio_source_item.h"
#include "ui/control_names.h"
#include "widgets/effects.h"
#include "widgets/qt_group.h"
#include "widgets/qt_spinner_dots.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QFont heading_font() {
    QFont font(QStringLiteral("Segoe UI"));
    font.setPixelSize(16);
    return font;
}

QFont connect_button_font() {
    QFont font(QStringLiteral("Manrope"));
    font.setPointSize(14);
    font.setWeight(QFont::Medium);
    return font;
}

QFrame *plain_frame(QWidget *parent = nullptr) {
    auto *frame = new QFrame(parent);
    frame->setFrameShape(QFrame::NoFrame);
    return frame;
}

QLabel *heading_label(const QString &style, QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setFont(heading_font());
    label->setStyleSheet(style);
    return label;
}

// Steps the port only while the box can be edited, and looks so.
class PortStepsFollowBox : public QObject {
public:
    // The box is the parent, so the filter is created without keeping a pointer and goes away with
    // the box. It reacts to changes only, so box and steps have to start out in the same state.
    PortStepsFollowBox(QWidget *box, QList<QWidget *> steps)
        : QObject(box), _steps(std::move(steps)) {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Qt sends this event after the state has changed, so isEnabled already gives the new
        // value. It also comes when a parent of the box is enabled or disabled.
        if (event->type() == QEvent::EnabledChange) {
            const bool enabled = static_cast<QWidget *>(watched)->isEnabled();
            for (QWidget *step : std::as_const(_steps))
                step->setEnabled(enabled);
        }
        // The event is watched, not consumed: the box still needs it to redraw itself.
        return QObject::eventFilter(watched, event);
    }

private:
    QList<QWidget *> _steps;
};

// The menu bar's separator before "Close App": a real separator, so a screen
// reader does not read out a "|" item; the bar sets what follows it apart at
// its right end.
class MenuBarStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *ret) const override {
        // QMenuBar asks for this hint when it lays out its items. With 0 it would pass over the
        // separator and leave the item after it next to the others.
        if (hint == SH_DrawMenuBarSeparator)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

QSpacerItem *expanding_spacer(int w, int h) {
    return new QSpacerItem(w, h, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

QSpacerItem *fixed_spacer(int h) {
    return new QSpacerItem(20, h, QSizePolicy::Minimum, QSizePolicy::Fixed);
}

const QString PADDING_0 = QStringLiteral("padding:0;");
const QString MUTED = QStringLiteral("padding:0;");

// Captions and hints: a quieter grey from the look's style sheet.
QLabel *muted_label(QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setProperty("class", QStringLiteral("muted"));
    label->setStyleSheet(MUTED);
    return label;
}

} // namespace

void MainWindowUi::setupUi(QMainWindow *window) {
    window->resize(920, 680);
    window->setMinimumSize(0, 0);

    centralwidget = new QWidget(window);
    auto *central_layout = create_base_layout(centralwidget, false);
    auto *vertical = new QVBoxLayout;
    vertical->setSpacing(0);
    vertical->setContentsMargins(0, 0, 0, 0);
    central_layout->addLayout(vertical);

    body_parent = plain_frame(centralwidget);
    auto *body_parent_layout = create_base_layout(body_parent, false);
    body = plain_frame(body_parent);
    // The body has stretch 1 and the spacers beside it have none, so it takes the full width up to
    // this limit; the rest is then split evenly and centres it. A window 1600 wide leaves 200 on
    // each side, one of 1000 leaves nothing.
    body->setMaximumWidth(1200);
    body_parent_layout->addItem(
        new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    body_parent_layout->addWidget(body, 1);
    body_parent_layout->addItem(
        new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    // The same spacer above and below the body gives both sides an equal part of the spare height.
    vertical->addItem(expanding_spacer(20, 40));
    vertical->addWidget(body_parent);
    vertical->addItem(expanding_spacer(20, 40));

    auto *columns = create_base_layout(body, false);
    _build_left_column(columns);
    _build_right_column(columns);

    window->setCentralWidget(centralwidget);
    _build_menus(window);

    // Comes last because it writes to widgets from both columns and the menus.
    retranslateUi(window);
}

void MainWindowUi::_build_left_column(QBoxLayout *columns) {
    auto *left = new QVBoxLayout;
    left->setSpacing(0);
    left->setContentsMargins(20, 20, 20, 20);
    // Both columns have stretch 1 and share the width evenly. When the player frame is hidden the
    // layout leaves it out, and this column takes the whole width.
    columns->addLayout(left, 1);

    left->addItem(expanding_spacer(20, 32));

    connector_group = new QtGroup(body);
    connector_body_group = plain_frame(connector_group);
    // Set before the widget is first shown, so the style sheet sees it at the first polish and
    // nothing has to be polished again.
    connector_body_group->setProperty("class", QStringLiteral("group"));
    auto *connector_layout = create_base_layout(connector_body_group, true);
    connector_group->layout->addWidget(connector_body_group);

    // Port, and the phone's address below it: labels on the left, the
    // fields in one column on the right.
    socket_group_child = new QFrame(connector_body_group);
    auto *fields = new QGridLayout(socket_group_child);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setHorizontalSpacing(6);
    fields->setVerticalSpacing(6);
    // Room to spare goes to the labels; the fields keep a compact column.
    fields->setColumnStretch(0, 1);
    auto *port_label_frame = new QFrame(socket_group_child);
    auto *port_label_layout = create_base_layout(port_label_frame, true, 0, 2);
    port_label = heading_label(PADDING_0, port_label_frame);
    port_label_layout->addWidget(port_label);
    fields->addWidget(port_label_frame, 0, 0);

    port_group = plain_frame(socket_group_child);
    auto *port_layout = create_base_layout(port_group, false, 0, 4);
    input_port = new QSpinBox(port_group);
    input_port->setMinimumSize(100, 34);
    // Must come before setValue: a new QSpinBox ends at 99 and would cut a larger port down to
    // that. The range starts above the ports reserved for privileged programs on Unix-like systems
    // and ends at the largest 16-bit number. A value outside it is pulled to the nearer end, so 80
    // becomes 1024.
    input_port->setRange(1024, 65535);
    input_port->setValue(LinkTypes::DEFAULT_PORT);
    input_port->setWrapping(false);
    input_port->setFrame(true);
    // The box's own arrows are off; the two buttons made next do the stepping through modify_port.
    input_port->setButtonSymbols(QAbstractSpinBox::NoButtons);
    input_port->setGroupSeparatorShown(false);
    btn_port_dec = create_button(port_group);
    btn_port_dec->setFixedWidth(34);
    icon_manager().register_button(btn_port_dec, QStringLiteral("icon-sub"));
    btn_port_inc = create_button(port_group);
    btn_port_inc->setFixedWidth(34);
    icon_manager().register_button(btn_port_inc, QStringLiteral("icon-plus"));
    // The button is also the context object of the connection, so the connection ends when the
    // button is destroyed.
    QObject::connect(btn_port_dec, &QPushButton::clicked, btn_port_dec,
                     [this] { modify_port(-1); });
    QObject::connect(btn_port_inc, &QPushButton::clicked, btn_port_inc, [this] { modify_port(1); });
    port_layout->addWidget(input_port);
    port_layout->addWidget(btn_port_dec);
    port_layout->addWidget(btn_port_inc);
    new PortStepsFollowBox(input_port, {btn_port_dec, btn_port_inc});
    fields->addWidget(port_group, 0, 1);

    phone_address_label = heading_label(PADDING_0, socket_group_child);
    fields->addWidget(phone_address_label, 1, 0);
    input_phone_address = new QLineEdit(socket_group_child);
    input_phone_address->setProperty("class", QStringLiteral("input"));
    input_phone_address->setMinimumHeight(34);
    // The longest dotted address.
    input_phone_address->setMaxLength(15);
    fields->addWidget(input_phone_address, 1, 1);
    connector_layout->addWidget(socket_group_child);

    // Paired device.
    auto *device_frame = new QFrame(connector_body_group);
    auto *device_layout = create_base_layout(device_frame, true, 1, 2);
    socket_device_heading = muted_label(device_frame);
    socket_device_value = heading_label(PADDING_0, device_frame);
    device_layout->addWidget(socket_device_heading);
    device_layout->addWidget(socket_device_value);
    connector_layout->addWidget(device_frame);

    // Link status with its spinner.
    socket_status_group = new QFrame(connector_body_group);
    auto *status_row = create_base_layout(socket_status_group, false, 0, 6);
    status_row->setContentsMargins(0, 0, 10, 0);
    auto *status_texts = new QVBoxLayout;
    status_texts->setSpacing(2);
    status_texts->setContentsMargins(0, 0, 0, 0);
    socket_status_heading = muted_label(socket_status_group);
    socket_status_value = heading_label(PADDING_0, socket_status_group);
    status_texts->addWidget(socket_status_heading);
    status_texts->addWidget(socket_status_value);
    status_row->addLayout(status_texts);
    socket_status_spinner = new QtSpinnerDots(socket_status_group);
    socket_status_spinner->hide();
    status_row->addWidget(socket_status_spinner);
    connector_layout->addWidget(socket_status_group);

    socket_search_hint = new QLabel(connector_body_group);
    socket_search_hint->setWordWrap(true);
    socket_search_hint->setStyleSheet(
        QStringLiteral("padding:10px 12px; margin-top:8px; background:rgba(158, 55, 243, 0.12); "
                       "border-radius:12px;"));
    socket_search_hint->hide();
    connector_layout->addWidget(socket_search_hint);

    left->addWidget(connector_group);
    left->addItem(fixed_spacer(10));

    socket_error_message = new QLabel(body);
    socket_error_message->setWordWrap(true);
    socket_error_message->setStyleSheet(
        QStringLiteral("padding:18px 18px; margin-bottom:7px; background:rgba(222, 85, 65, 0.1); "
                       "border-radius:22px; color:rgba(222, 85, 65, 1);"));
    socket_error_message->hide();
    left->addWidget(socket_error_message);

    connect_device_btn = new QPushButton(body);
    connect_device_btn->setFont(connect_button_font());
    connect_device_btn->setCursor(Qt::PointingHandCursor);
    connect_device_btn->setAutoDefault(true);
    set_device_btn_style();
    left->addWidget(connect_device_btn);

    left->addItem(fixed_spacer(32));

    capture_group = new QtGroup(body);
    // The fixed height holds while there is no problem to tell. show_capture_problem lifts the
    // upper limit so that a long message can wrap.
    capture_group->setFixedHeight(CAPTURE_GROUP_HEIGHT);
    capture_group->setStyleSheet(QStringLiteral("padding-top:0; padding-bottom:0;"));
    auto *capture_body = new QFrame(capture_group);
    capture_body->setProperty("class", QStringLiteral("group"));
    auto *capture_body_layout = create_base_layout(capture_body, true);
    auto *capture_row_frame = new QFrame(capture_body);
    auto *capture_row = create_base_layout(capture_row_frame, false, 1, 2);
    audio_capture_status = heading_label(PADDING_0, capture_row_frame);
    audio_capture_status->setWordWrap(true);
    capture_description = muted_label(capture_row_frame);
    capture_description->setWordWrap(true);
    // Stretch 1 against 2: the state gets about a third of the row and the description the rest.
    capture_row->addWidget(audio_capture_status, 1);
    capture_row->addWidget(capture_description, 2);
    capture_body_layout->addWidget(capture_row_frame);
    capture_problem = new QLabel(capture_body);
    capture_problem->setWordWrap(true);
    capture_problem->setStyleSheet(
        QStringLiteral("padding:10px 12px; margin-top:8px; background:rgba(222, 85, 65, 0.1); "
                       "border-radius:12px; color:rgba(222, 85, 65, 1);"));
    capture_problem->hide();
    capture_body_layout->addWidget(capture_problem);
    capture_group->layout->addWidget(capture_body);
    left->addWidget(capture_group);

    left->addItem(expanding_spacer(20, 32));
}

void MainWindowUi::_build_right_column(QBoxLayout *columns) {
    player_container_frame = new QFrame(body);
    auto *right = create_base_layout(player_container_frame, true, 20);
    columns->addWidget(player_container_frame, 1);

    player_group = new QtGroup(player_container_frame);
    btn_open_player = create_button(nullptr, QSize(22, 22));
    btn_open_player->setProperty("class", QStringLiteral("btn-flat"));
    icon_manager().register_button(btn_open_player, QStringLiteral("icon-mini"));
    player_group->add_title_button(btn_open_player);
    right->addWidget(player_group);

    // Stays empty until MainWindow::append_audio_player puts the player in as the first item,
    // which is where tab_chain looks for it.
    player_container = new QVBoxLayout;
    player_container->setSpacing(0);
    player_container->setContentsMargins(0, 0, 0, 0);
    right->addLayout(player_container, 1);

    right->addItem(fixed_spacer(40));

    sources_group = new QtGroup(player_container_frame);
    // Extra height goes to the player above, never into the list's title.
    sources_group->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    sources_menu_btn = create_button();
    sources_menu_btn->setStyleSheet(QStringLiteral("font-weight: 500; padding: 0 10px;"));
    sources_menu_btn->setProperty("class", QStringLiteral("btn-flat"));
    sources_group->add_title_button(sources_menu_btn);

    sources_menu = new QMenu(sources_menu_btn);
    sources_menu_group = new QActionGroup(sources_menu);
    // Checking one mode unchecks the others, so at most one is on. Each switch therefore sends a
    // toggled signal from two actions.
    sources_menu_group->setExclusive(true);
    // Goes over the addresses of the members, so each new action is stored in its own member. The
    // order here is the order in the menu.
    for (QAction **action :
         {&source_mode_auto, &source_mode_active_choose, &source_mode_active_wait}) {
        *action = new QAction(sources_menu);
        (*action)->setCheckable(true);
        sources_menu_group->addAction(*action);
        sources_menu->addAction(*action);
    }
    sources_menu_btn->setMenu(sources_menu);

    sources_scroll = new QScrollArea(sources_group);
    sources_scroll->setFrameShape(QFrame::NoFrame);
    sources_scroll->setWidgetResizable(true);
    // A starting value for the empty list; refresh_sources_scroll_height replaces it as rows come
    // and go.
    sources_scroll->setFixedHeight(SOURCE_PLACEHOLDER_HEIGHT);
    // Its rows take the focus; the area itself would be a stop that shows nothing.
    sources_scroll->setFocusPolicy(Qt::NoFocus);
    sources_frame = new QFrame;
    sources_frame->setProperty("class", QStringLiteral("group"));
    sources_frame_layout = new QVBoxLayout(sources_frame);
    sources_frame_layout->setSpacing(0);
    sources_frame_layout->setContentsMargins(0, 0, 0, 0);
    sources_frame_layout->setAlignment(Qt::AlignTop);
    source_placeholder = muted_label(sources_frame);
    source_placeholder->setMinimumHeight(SOURCE_PLACEHOLDER_HEIGHT);
    // The placeholder is hidden when rows exist but never taken out, so it keeps index 0 and the
    // first row sits at index 1.
    sources_frame_layout->addWidget(source_placeholder);
    // The frame was made without a parent; the scroll area takes ownership of it here.
    sources_scroll->setWidget(sources_frame);
    // The scroll area turns on its widget's background fill, which paints the
    // card's rounded corners as a square.
    sources_frame->setAutoFillBackground(false);
    sources_group->layout->addWidget(sources_scroll);
    right->addWidget(sources_group);

    // Radio buttons exclude each other by themselves only among children of one parent. The group
    // makes the choice exclusive across the separate rows.
    sources_radio_group = new QButtonGroup(sources_frame);
    sources_radio_group->setExclusive(true);
}

void MainWindowUi::_build_menus(QMainWindow *window) {
    menuBar = new QMenuBar(window);
    menuBar->setNativeMenuBar(true);
    // The items are made with empty texts, which retranslateUi fills in.
    menu_btn_mini_player = menuBar->addAction(QString());
    menu_btn_settings = menuBar->addAction(QString());
    menuLegal = new QMenu(menuBar);
    menu_btn_licence = menuLegal->addAction(QString());
    menu_btn_about = menuLegal->addAction(QString());
    menu_btn_help = menuLegal->addAction(QString());
    menuBar->addMenu(menuLegal);
    auto *bar_style = new MenuBarStyle;
    // setStyle does not take ownership, so the bar is made the parent and the style is destroyed
    // along with it.
    bar_style->setParent(menuBar);
    menuBar->setStyle(bar_style);
    menu_separator = menuBar->addSeparator();
    menu_btn_quit = menuBar->addAction(QString());
    window->setMenuBar(menuBar);
}

void MainWindowUi::retranslateUi(QMainWindow *window) {
    window->setWindowTitle(QStringLiteral("Tavelorium Connect"));
    menu_btn_licence->setText(tr("Legal Information"));
    menu_btn_about->setText(tr("About"));
    menu_btn_help->setText(tr("Help") + QStringLiteral("..."));
    connector_group->title->setText(tr("Connecting an Android Device"));
    socket_device_heading->setText(tr("Paired Device IP Address"));
    socket_device_value->setText(tr("No device connected"));
    socket_status_heading->setText(tr("Connection status"));
    socket_status_value->setText(tr("Disconnected"));
    port_label->setText(tr("Connection port"));
    phone_address_label->setText(tr("Phone address"));
    input_phone_address->setPlaceholderText(tr("optional"));
    input_phone_address->setToolTip(
        tr("Only needed when the phone does not find this computer by itself: the search then "
           "also calls the phone at this address (shown in the phone's Wi-Fi details, for "
           "example 192.168.1.20)."));
    connect_device_btn->setText(tr("Connect Device"));
    capture_group->title->setText(tr("Capturing Audio"));
    audio_capture_status->setText(tr("Disabled"));
    capture_description->setText(tr("Captures sound from your system’s active output.\n"
                                    "Active only when an Android device is connected."));
    player_group->title->setText(tr("Audio Controller"));
    sources_group->title->setText(tr("Sources"));
    menu_btn_mini_player->setText(tr("Mini Player Mode"));
    menuLegal->setTitle(tr("Help"));
    menu_btn_settings->setText(tr("Settings"));
    menu_btn_quit->setText(tr("Close App  ×"));
    source_placeholder->setText(tr("No active audio player found to control"));
    sources_menu_btn->setText(tr("Switching Mode"));
    source_mode_auto->setText(tr("Auto select"));
    source_mode_active_choose->setText(
        tr("After closing the active - switch to the first one in the list"));
    source_mode_active_wait->setText(tr("Don't switch to another player after closing active"));

    // Icon-only controls: what a screen reader says, and a tooltip.
    input_port->setAccessibleName(tr("Connection port"));
    input_phone_address->setAccessibleName(tr("Phone address"));
    name_icon_control(btn_port_dec, tr("Lower port number"));
    name_icon_control(btn_port_inc, tr("Higher port number"));
    name_icon_control(btn_open_player, tr("Mini Player Mode"));
}

QList<QWidget *> MainWindowUi::tab_chain() const {
    QList<QWidget *> chain{input_port,          btn_port_dec,       btn_port_inc,
                           input_phone_address, connect_device_btn, btn_open_player};
    // The container may be empty, when the player is switched off, or hold an item that is no
    // widget; either way the chain just goes on with the sources.
    if (QLayoutItem *item = player_container->count() > 0 ? player_container->itemAt(0) : nullptr;
        item && item->widget()) {
        // The search covers the whole depth of the player and returns the buttons in the order of
        // the child lists, not by their place on the screen.
        for (QPushButton *button : item->widget()->findChildren<QPushButton *>())
            chain << button;
    }
    chain << sources_menu_btn;
    for (int i = 0; i < sources_frame_layout->count(); ++i) {
        // The layout also holds the placeholder and the dividers. The cast gives null for them,
        // which leaves just the rows.
        auto *row = qobject_cast<AudioSourceItem *>(sources_frame_layout->itemAt(i)->widget());
        if (row)
            chain << row->radio << row->btn_disallow;
    }
    return chain;
}

void MainWindowUi::refresh_tab_order() {
    const QList<QWidget *> chain = tab_chain();
    // Links each widget to the one before it, from front to back, as setTabOrder expects. With no
    // player and no rows the chain has seven widgets and takes six calls. The widgets must already
    // be in the same window, or Qt refuses the pair.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
}

void MainWindowUi::set_device_btn_style(const std::optional<QString> &style) {
    // Without a style the class is "main-button " alone; with "cancel" it becomes "main-button
    // main-button_cancel".
    QString klass = QStringLiteral("main-button ");
    if (style)
        klass += QStringLiteral("main-button_") + *style;
    connect_device_btn->setProperty("class", klass);
    // Style sheet rules are matched when a widget is polished. Without this pair the button would
    // keep the look of its former class.
    connect_device_btn->style()->unpolish(connect_device_btn);
    connect_device_btn->style()->polish(connect_device_btn);
    connect_device_btn->update();

    // An empty optional is not equal to any string, so a call without a style takes the second
    // branch and gets the coloured shadow.
    if (style == QStringLiteral("cancel")) {
        // This colour is picked here and not in the style sheet, so it fits the theme in use at
        // the time of the call.
        const QColor color =
            theme_manager().is_dark() ? QColor(200, 200, 200, 40) : QColor(0, 0, 0, 80);
        drop_shadow(connect_device_btn, 32, color, 0, 4);
    } else {
        drop_shadow(connect_device_btn, 44, QColor(244, 85, 104, 100), 0, 6);
    }
}

QPushButton *MainWindowUi::create_button(QWidget *parent, const QSize &icon_size) {
    auto *button = new QPushButton(parent);
    // Height is fixed but width only has a lower bound: a button with just an icon can be square
    // at 34 by 34, and one with text can grow sideways.
    button->setFixedHeight(34);
    button->setMinimumWidth(34);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(icon_size);
    // Enter presses it, as Space does (outside dialogs only when asked).
    button->setAutoDefault(true);
    return button;
}

QBoxLayout *MainWindowUi::create_base_layout(QWidget *parent, bool vertical, int margin,
                                             int spacing) {
    // The casts give both branches one type, since the two layout pointers do not convert to each
    // other. Passing the parent also installs the layout on it.
    QBoxLayout *layout = vertical ? static_cast<QBoxLayout *>(new QVBoxLayout(parent))
                                  : static_cast<QBoxLayout *>(new QHBoxLayout(parent));
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    return layout;
}

QFrame *MainWindowUi::create_divider() {
    auto *divider = new QFrame;
    // remove_source_widget recognises dividers by this value, so the two must stay the same.
    divider->setProperty("class", QStringLiteral("divider"));
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    // The list height counts one pixel for each divider and depends on this limit.
    divider->setMaximumHeight(1);
    return divider;
}

void MainWindowUi::remove_widget_from_layout(QLayout *layout, QWidget *widget) {
    layout->removeWidget(widget);
    // Detached at once because deleteLater waits for the event loop. If the widget stayed a child
    // until then, get_sources_count would still count a removed row, and the height and the
    // placeholder would come out wrong.
    widget->setParent(nullptr);
    widget->deleteLater();
}

int MainWindowUi::get_sources_count() const {
    // Dividers and the placeholder are children of the frame as well; searching by type leaves
    // them out.
    return int(sources_frame->findChildren<AudioSourceItem *>(Qt::FindDirectChildrenOnly).size());
}

AudioSourceItem *MainWindowUi::find_source_item(const QString &name) const {
    // Rows are found by object name, a fixed prefix and the source's name, so a row must carry
    // exactly that name to be updated or removed.
    return sources_frame->findChild<AudioSourceItem *>(QStringLiteral("source_item_") + name,
                                                       Qt::FindDirectChildrenOnly);
}

void MainWindowUi::add_source_widget(AudioSourceItem *item) {
    // Asked before the new item joins the frame, so the first row gets no divider and each later
    // one gets a divider above it: n rows have n - 1.
    if (get_sources_count() > 0)
        sources_frame_layout->addWidget(create_divider());
    item->setParent(sources_frame);
    source_placeholder->hide();
    sources_radio_group->addButton(item->radio);
    sources_frame_layout->addWidget(item);
    // setParent leaves a widget hidden, so it has to be shown explicitly.
    item->show();
    refresh_sources_scroll_height();
    recalc_layout();
    // Must follow the reparenting, as the row's controls can join the tab chain only inside this
    // window.
    refresh_tab_order();
}

void MainWindowUi::remove_source_widget(const AudioSource &source) {
    AudioSourceItem *item = find_source_item(source.name);
    if (!item)
        return;
    sources_radio_group->removeButton(item->radio);

    const int index = sources_frame_layout->indexOf(item);
    // itemAt gives null for an index outside the layout, so the helper can be asked about
    // neighbours that do not exist.
    auto divider_at = [this](int i) -> QWidget * {
        QLayoutItem *at = sources_frame_layout->itemAt(i);
        QWidget *widget = at ? at->widget() : nullptr;
        return widget && widget->property("class").toString() == QStringLiteral("divider")
                   ? widget
                   : nullptr;
    };
    // One divider goes with the row: the one below, or the one above for the last row. With
    // placeholder, A, divider, B at 0 to 3, removing A takes the divider at 2; removing B finds
    // nothing at 4 and also takes 2. A row that stands alone has the placeholder above it, which
    // is no divider, so nothing more goes. The search comes before the removal, which shifts the
    // indexes.
    QWidget *divider = divider_at(index + 1);
    if (!divider)
        divider = divider_at(index - 1);
    remove_widget_from_layout(sources_frame_layout, item);
    if (divider)
        remove_widget_from_layout(sources_frame_layout, divider);

    refresh_sources_scroll_height();
    recalc_layout();
    // The row has already left the frame, so the count is 0 right after the last one goes and the
    // placeholder returns.
    source_placeholder->setVisible(get_sources_count() == 0);
}

void MainWindowUi::refresh_sources_scroll_height() {
    const int n = get_sources_count();
    // Rows plus one pixel for each divider between them: three rows need three row heights and 2
    // pixels. An empty list takes the placeholder's height, as the formula would give -1.
    const int height =
        n == 0 ? SOURCE_PLACEHOLDER_HEIGHT : n * AudioSourceItem::SOURCE_ITEM_HEIGHT + (n - 1);
    // The card's border and padding come from the style sheet on top of the
    // rows; counted in, the rows show whole without a scroll bar.
    sources_frame->ensurePolished();
    const QMargins chrome = sources_frame->contentsMargins();
    // The limit applies to the rows alone and the margins are added after it. A longer list
    // scrolls inside that height.
    sources_scroll->setFixedHeight(std::min(height, SOURCES_MAX_HEIGHT) + chrome.top() +
                                   chrome.bottom());
}

void MainWindowUi::recalc_layout() {
    // Drops the cached sizes of the list, the connector card and the body, so that the next layout
    // pass measures them again with the new number of rows.
    sources_frame_layout->invalidate();
    if (connector_body_group && connector_body_group->layout())
        connector_body_group->layout()->invalidate();
    if (body && body->layout())
        body->layout()->invalidate();
}

void MainWindowUi::show_capture_problem(const QString &text) {
    capture_problem->setText(text);
    capture_problem->setVisible(!text.isEmpty());
    if (text.isEmpty()) {
        // setFixedHeight sets the lower and the upper limit together. The other branch therefore
        // has to open the upper one again, or a wrapped message would be cut off; QWIDGETSIZE_MAX
        // is Qt's value for no limit.
        capture_group->setFixedHeight(CAPTURE_GROUP_HEIGHT);
    } else {
        capture_group->setMinimumHeight(CAPTURE_GROUP_HEIGHT);
        capture_group->setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

void MainWindowUi::mark_phone_address_invalid(bool invalid) {
    // Called for each edit of the field, so the costly polish is done only when the mark changes.
    // A property not set yet reads as false, so valid text does nothing on the first call.
    if (input_phone_address->property("invalid").toBool() == invalid)
        return;
    input_phone_address->setProperty("invalid", invalid);
    input_phone_address->style()->unpolish(input_phone_address);
    input_phone_address->style()->polish(input_phone_address);
    input_phone_address->update();
}

void MainWindowUi::modify_port(int delta) {
    // The spin box keeps the sum within its range: a step up from 65535 or down from 1024 changes
    // nothing and sends no signal. A real step sends valueChanged, through which the window stores
    // the new port.
    if (input_port->isEnabled())
        input_port->setValue(input_port->value() + delta);
}

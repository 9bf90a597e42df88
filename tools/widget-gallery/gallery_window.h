#pragma once

#include "gallery_look.h"

#include <QMainWindow>

class QLabel;
class QtImage;
class QtSwitch;
class QtSwitchOption;

// One window with every widget of the kit, in the states worth seeing.
class GalleryWindow : public QMainWindow {
    Q_OBJECT

public:
    GalleryWindow(GalleryLook look, const QString &styles_dir, const QString &assets_dir);

    void apply_look(GalleryLook look);
    // Gives the keyboard focus to the switch that shows the focused colours.
    void focus_demo_switch();

private:
    QWidget *build_image_column();
    QWidget *build_controls_column();
    QPixmap cover_picture() const;

    QString _styles_dir;
    QString _assets_dir;
    QtImage *_cover = nullptr;
    QLabel *_click_report = nullptr;
    QtSwitch *_focus_switch = nullptr;
    QtSwitchOption *_dark_row = nullptr;
    QLabel *_look_report = nullptr;
};

// The floor of the start-up benchmark: the least a Qt Widgets program does to
// put one empty window on screen.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tavelorium Connect"));
    window.resize(920, 680);
    window.show();
    return QApplication::exec();
}

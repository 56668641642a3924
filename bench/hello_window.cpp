// The yardstick of bench/startup.sh: a bare QMainWindow program of ours that shows an empty
// window titled "hello_window" and runs until it is closed or killed.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("hello_window"));
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}

/*
 * The floor of the start-up benchmark (bench_startup): the least a Qt Widgets
 * window like the program's can cost. A main window with a menu bar, a text
 * box, a button and a label that a one-second timer rewrites, and nothing
 * else. It is built with the program's own compiler flags.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTime>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Floor"));
    QMenu *file = window.menuBar()->addMenu(QStringLiteral("&File"));
    QObject::connect(file->addAction(QStringLiteral("E&xit")), &QAction::triggered, &app,
                     &QApplication::quit);

    auto *central = new QWidget(&window);
    central->setMinimumSize(296, 367);
    auto *label = new QLabel(central);
    label->setGeometry(8, 8, 137, 25);
    auto *field = new QLineEdit(central);
    field->setGeometry(64, 72, 145, 25);
    auto *button = new QPushButton(QStringLiteral("&Dial"), central);
    button->setGeometry(8, 72, 49, 25);
    window.setCentralWidget(central);

    const auto showTime = [label] { label->setText(QTime::currentTime().toString()); };
    showTime();
    QTimer second;
    QObject::connect(&second, &QTimer::timeout, label, showTime);
    second.start(1000);

    window.show();
    return app.exec();
}

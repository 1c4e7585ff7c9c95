// The yardstick for start-up: a bare Qt window with a menu bar and a status bar.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&Jogo"))->addAction(QStringLiteral("&Novo"));
    window.statusBar()->showMessage(QStringLiteral("Pressione F2 para começar um novo jogo."));
    window.resize(300, 300);
    window.show();
    return app.exec();
}

// The minimal window of MinimalWindow.cpp with one line of text: the peer that
// pays, like any real window, for setting up fonts and shaping text before its
// first paint.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Minimal Window");
    window.resize(560, 420);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel("Empower Your PDFs with the Ultimate AI PDF Editor."), 0,
                      Qt::AlignCenter);
    window.show();
    return QApplication::exec();
}

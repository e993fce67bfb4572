#pragma once

class AppDelegate;
class QMainWindow;
class QMenuBar;

// Builds the window's menu bar: the application menu (About, Hide, Quit), Edit
// with the standard editing actions for the focused text field, and Window. The
// titles are English, the keys of the string table: AppDelegate translates them
// once launching has finished.
QMenuBar* buildMainMenu(QMainWindow& window, AppDelegate& delegate);

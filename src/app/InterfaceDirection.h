#pragma once

#include <QString>
#include <Qt>

// The direction the installer's window and dialogs read in: right to left for
// an interface language written so (Hebrew), left to right otherwise. Texts
// take it as their base direction, so that Latin names and numbers inside a
// right-to-left sentence ("PDF", "Tavo", "45%") stand where a reader of it
// expects them.
Qt::LayoutDirection interfaceDirection(const QString& language);

// Lays out every widget in the direction of the language the string tables
// are read in. Called once, before the window is made.
void applyInterfaceDirection();

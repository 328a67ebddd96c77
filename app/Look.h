#pragma once

class QApplication;
class QFont;
class QPalette;

// The program's one look, applied once at start-up before any window
// exists: the Fusion style, a light or dark palette after the desktop's,
// a small style sheet, the font of the fixed layouts and the window icon.
void ApplyLook(QApplication& application);

// The light or the dark palette of the look.
QPalette LookPalette(bool dark);

// True when the look in effect is the dark one.
bool DarkLook();

// The font the fixed pixel layouts are drawn for: a sans serif with Arial's
// widths at 11 pixels where the system has one.
QFont LayoutFont();

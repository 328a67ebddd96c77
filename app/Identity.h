#pragma once

// The names by which the desktop knows the program: the application id,
// which names the desktop entry (and the Wayland app id), and the window
// class (X11 WM_CLASS), which the desktop entry's StartupWMClass matches so
// that the window is grouped under the menu entry that started it.
inline constexpr char ApplicationId[] = "org.vantrel.Splitter";
inline constexpr char WindowClass[] = "vantrel-splitter";

// Sets both on the application; called before the first window exists.
void ApplyIdentity();

#pragma once

// Lets assistive technology see every TDSTrackBar as a slider: its
// accessible name, its position as the value, and the bar's range.
void InstallTrackBarAccessibility();

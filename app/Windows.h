#pragma once

// Creates the program's six windows in their fixed order, each completely
// before the next; they live until DestroyApplicationWindows.
void CreateApplicationWindows();
void DestroyApplicationWindows();

#pragma once

#include <QString>

// The encoder helper built beside the program and the exact cut it hands
// its process over to; they go together wherever the helper is copied.
extern const QString BuiltEncoder;
extern const QString BuiltExactCut;

// Copies both into folder (ending in "/"), replacing what is there; false
// when one is not built or cannot be copied.
bool CopyBuiltEncoder(const QString& folder);

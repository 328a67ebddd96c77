#pragma once

#include <QString>

class TMainForm;

// After the last section: the power-off or exit countdown, or the success
// message, with details (the clips made), and the output folder opened on
// request.
void RunCompletionActions(TMainForm& form, const QString& details);

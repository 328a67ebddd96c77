#pragma once

class TMainForm;

// After the last section: the power-off or exit countdown, or the success
// message with the output folder opened on request.
void RunCompletionActions(TMainForm& form);

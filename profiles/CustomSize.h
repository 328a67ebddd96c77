#pragma once

#include <QWidget>

#include "platform/widgets/FormSetup.h"

class TSizeForm;
extern TSizeForm* SizeForm;

// The output video size dialog.
class TSizeForm final : public QWidget {
    Q_OBJECT
public:
    TSizeForm();

private:
    TGlobalInstance<TSizeForm> instance_{SizeForm, this};
};

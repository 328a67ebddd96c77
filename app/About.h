#pragma once

#include <QWidget>

#include "platform/widgets/FormSetup.h"

class TAboutForm;
extern TAboutForm* AboutForm;

// The about box: the program's name and version.
class TAboutForm final : public QWidget {
    Q_OBJECT
public:
    TAboutForm();

private:
    TGlobalInstance<TAboutForm> instance_{AboutForm, this};
};

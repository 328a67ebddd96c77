#pragma once

#include <QWidget>

// The about box: the program's name and version.
class TAboutForm final : public QWidget {
    Q_OBJECT
public:
    TAboutForm();
    ~TAboutForm() override;
};

extern TAboutForm* AboutForm;

#pragma once

#include <QWidget>

// The output video size dialog.
class TSizeForm final : public QWidget {
    Q_OBJECT
public:
    TSizeForm();
    ~TSizeForm() override;
};

extern TSizeForm* SizeForm;

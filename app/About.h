#pragma once

#include <QWidget>

#include "platform/widgets/FormSetup.h"

class QLabel;
class QPushButton;

class TAboutForm;
extern TAboutForm* AboutForm;

// The about box: the program's name and version, what it does, the web
// link, the program's licence and the credits of the libraries it is built
// on. Modeless; the main
// window is disabled while it shows.
class TAboutForm final : public QWidget {
    Q_OBJECT
public:
    TAboutForm();

    QLabel* labName;
    QLabel* labPurpose;
    QLabel* labWebsite;
    QPushButton* btnWebsite;
    QLabel* labLicence;
    QLabel* labCredits;
    QPushButton* btnClose;

    void FormShow();
    void FormClose();
    void btnWebsiteClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TGlobalInstance<TAboutForm> instance_{AboutForm, this};
};

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>
#include <functional>

#include "app/Main.h"
#include "platform/media/FilterGraph.h"
#include "platform/widgets/DSTrackBar.h"

namespace {

// Where keys type as usual.
bool IsTextField(const QWidget* widget) {
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
        qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget))
        return true;
    const auto* combo = qobject_cast<const QComboBox*>(widget);
    return combo && combo->isEditable();
}

// A key seek shows its place at once, so that marking takes what the user
// sees rather than the last tick.
void ShowNewPosition(TMainForm& form) {
    form.tkbProgress->FollowGraph();
    form.tkbProgressTimer();
}

void SeekTo(TMainForm& form, qint32 milliseconds) {
    form.FilterGraph->SetPosition(milliseconds);
    ShowNewPosition(form);
}

void SeekBy(TMainForm& form, qint32 milliseconds) {
    const TFilterGraph& graph = *form.FilterGraph;
    SeekTo(form, static_cast<qint32>(qBound(qint64(0), qint64(graph.Position()) + milliseconds,
                                            qint64(graph.Duration()))));
}

void StepFrames(TMainForm& form, int frames) {
    form.FilterGraph->StepFrames(frames);
    ShowNewPosition(form);
}

void JumpKeyFrame(TMainForm& form, int direction) {
    form.FilterGraph->JumpKeyFrame(direction);
    ShowNewPosition(form);
}

struct TKeyBinding {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // The key acts only while this control is enabled, as the busy state
    // disables the control that does the same by mouse.
    QWidget* control;
    std::function<void()> action;
};

}  // namespace

bool TMainForm::FormKeyDown(const QKeyEvent& event, const QWidget* focus) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (event.key() == Qt::Key_O && modifiers == Qt::ControlModifier) {
        // Types nothing anywhere, and is how the first source arrives.
        if (tbtnOpen->isEnabled()) tbtnOpenClick();
        return true;
    }
    if (IsTextField(focus)) return false;
    // Until there is something to play, a picture button reached with Tab
    // takes Space as its own press; from then on Space plays and pauses.
    const auto* image = qobject_cast<const TImage*>(focus);
    if (!SourceLoaded && image && image->ActsAsButton() && event.key() == Qt::Key_Space &&
        modifiers == Qt::NoModifier)
        return false;
    const TKeyBinding bindings[] = {
        {Qt::Key_Space, Qt::NoModifier, imgPlay,
         [this] {
             if (FilterGraph->State() == TFilterGraph::TState::Playing)
                 imgPauseClick();
             else
                 imgPlayClick();
         }},
        {Qt::Key_I, Qt::NoModifier, imgSelStart, [this] { imgSelStartClick(); }},
        {Qt::Key_O, Qt::NoModifier, imgSelEnd, [this] { imgSelEndClick(); }},
        {Qt::Key_Delete, Qt::NoModifier, imgErase, [this] { imgEraseClick(); }},
        {Qt::Key_Backspace, Qt::NoModifier, imgErase, [this] { imgEraseClick(); }},
        {Qt::Key_Left, Qt::NoModifier, tkbProgress, [this] { SeekBy(*this, -1000); }},
        {Qt::Key_Right, Qt::NoModifier, tkbProgress, [this] { SeekBy(*this, 1000); }},
        {Qt::Key_Left, Qt::ShiftModifier, tkbProgress, [this] { SeekBy(*this, -10000); }},
        {Qt::Key_Right, Qt::ShiftModifier, tkbProgress, [this] { SeekBy(*this, 10000); }},
        {Qt::Key_Comma, Qt::NoModifier, tkbProgress, [this] { StepFrames(*this, -1); }},
        {Qt::Key_Period, Qt::NoModifier, tkbProgress, [this] { StepFrames(*this, 1); }},
        {Qt::Key_Home, Qt::NoModifier, tkbProgress, [this] { SeekTo(*this, 0); }},
        {Qt::Key_End, Qt::NoModifier, tkbProgress,
         [this] { SeekTo(*this, FilterGraph->Duration()); }},
        {Qt::Key_Up, Qt::NoModifier, tkbProgress, [this] { JumpKeyFrame(*this, -1); }},
        {Qt::Key_Down, Qt::NoModifier, tkbProgress, [this] { JumpKeyFrame(*this, 1); }},
    };
    for (const TKeyBinding& binding : bindings) {
        if (binding.key != event.key() || binding.modifiers != modifiers) continue;
        if (SourceLoaded && binding.control->isEnabled()) binding.action();
        // Taken even when it does nothing, so that it never reaches the
        // focused button (Space on "Open" would show the open dialog).
        return true;
    }
    return false;
}

/*
 * Gives TFilterGraph a private Impl that holds only an active flag and a state. SetActive stores
 * the flag and Active returns it. Nothing here changes the state from Stopped, and Duration and
 * Position report zero.
 */
#include "platform/FilterGraph.h"

// Placeholder until the libmpv graph lands.
struct TFilterGraph::Impl {
    bool active = false;
    TState state = TState::Stopped;
};

TFilterGraph::TFilterGraph(QObject* parent) : QObject(parent), d_(new Impl) {}
TFilterGraph::~TFilterGraph() {
    delete d_;
}
bool TFilterGraph::Active() const {
    return d_->active;
}
void TFilterGraph::SetActive(bool active) {
    d_->active = active;
}
void TFilterGraph::ClearGraph() {}
// Every load and playback request reports failure, so callers always see no file in play.
bool TFilterGraph::RenderFile(const QString&) {
    return false;
}
bool TFilterGraph::Play() {
    return false;
}
bool TFilterGraph::Pause() {
    return false;
}
bool TFilterGraph::Stop() {
    return false;
}
TFilterGraph::TState TFilterGraph::State() const {
    return d_->state;
}
qint32 TFilterGraph::Duration() const {
    return 0;
}
qint32 TFilterGraph::Position() const {
    return 0;
}
void TFilterGraph::SetPosition(qint32) {}
void TFilterGraph::SetVideoWindow(TVideoWindow*) {}

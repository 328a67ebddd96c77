#pragma once

#include <QString>
#include <type_traits>
#include <utility>

#include "platform/logic/PlatformError.h"

// The standard error box: the text of an error that reached the message
// loop, captioned with the application title. The program goes on.
void ShowStandardError(const QString& text);

namespace Detail {

// Signals may carry more arguments than the handler takes. The call lives in
// a template of its own so that the branch not taken is never compiled.
template <class Handler, class... Args>
void InvokeHandler(const Handler& handler, Args&&... args) {
    if constexpr (std::is_invocable_v<const Handler&, Args...>)
        handler(std::forward<Args>(args)...);
    else
        handler();
}

}  // namespace Detail

// Wraps an event handler so that a platform error it raises is shown in the
// standard error box instead of unwinding through Qt. Every connection from
// a control to a handler goes through this one place.
template <class Handler>
auto Guarded(Handler handler) {
    return [handler = std::move(handler)](auto&&... args) {
        try {
            Detail::InvokeHandler(handler, std::forward<decltype(args)>(args)...);
        } catch (const EPlatformError& error) {
            ShowStandardError(error.message());
        }
    };
}

#pragma once

#include <QString>
#include <type_traits>
#include <utility>

#include "platform/PlatformError.h"

// The standard error box: the text of an error that reached the message
// loop, captioned with the application title. The program goes on.
void ShowStandardError(const QString& text);

// Wraps an event handler so that a platform error it raises is shown in the
// standard error box instead of unwinding through Qt. Every connection from
// a control to a handler goes through this one place.
template <class Handler>
auto Guarded(Handler handler) {
    return [handler = std::move(handler)](auto&&... args) {
        try {
            // Signals may carry more arguments than the handler takes.
            if constexpr (std::is_invocable_v<const Handler&, decltype(args)...>)
                handler(std::forward<decltype(args)>(args)...);
            else
                handler();
        } catch (const EPlatformError& error) {
            ShowStandardError(error.message());
        }
    };
}

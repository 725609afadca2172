// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/dialogs.h"

#include <exception>
#include <new>
#include <utility>

// Runs an event handler and turns a failure into the error report. The rest of the handler does
// not run, what it changed before stays changed, and the program goes on: no exception ever
// reaches Qt's event loop.
template <typename Handler> void RunGuarded(Dialogs& dialogs, Handler&& handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::bad_alloc&) {
        dialogs.showError(QStringLiteral("Out of memory"));
    } catch (const std::exception& failure) {
        dialogs.showError(QString::fromUtf8(failure.what()));
    }
}

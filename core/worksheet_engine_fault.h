// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/error.h"

#include <string>

namespace numora::worksheet {

/// The engine's counting and its drawing disagree about a problem: a fault of the engine, not of
/// the design. Thrown instead of going on with a problem that is not there; the message says
/// what disagreed, so that a report of it can be traced.
class EngineFault : public Error
{
public:
    explicit EngineFault(const std::string& what)
        : Error("The worksheet engine's counting and drawing disagree: " + what)
    { }
};

} // namespace numora::worksheet

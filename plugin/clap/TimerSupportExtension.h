#pragma once

#include <clap/ext/timer-support.h>

namespace qclap
{
/** The timer-support extension: the host's timer drives JUCE's message loop. */
const clap_plugin_timer_support_t* getTimerSupportVtable() noexcept;
} // namespace qclap

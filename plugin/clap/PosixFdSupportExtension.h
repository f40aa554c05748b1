#pragma once

#include "plugin/clap/PosixFdSupport.h"

namespace qclap
{
/** The posix-fd-support extension: the host reports JUCE's ready file descriptors. */
const clap_plugin_posix_fd_support_t* getPosixFdSupportVtable() noexcept;
} // namespace qclap

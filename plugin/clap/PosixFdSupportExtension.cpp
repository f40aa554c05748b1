/*
 * Forwards the host's file-descriptor notifications to the plug-in's message pump, only when
 * enterMainThreadCall allows it and a pump exists.
 */
#include "plugin/clap/PosixFdSupportExtension.h"

#include "plugin/clap/CallGuard.h"
#include "plugin/clap/ClapPlugin.h"

namespace qclap
{
namespace
{
void CLAP_ABI onFd (const clap_plugin_t* plugin, int fd, clap_posix_fd_flags_t)
{
    auto& instance = ClapPlugin::from (plugin);

    if (instance.enterMainThreadCall())
        if (auto* pump = instance.getMessagePump())
            guarded ([&]
                     { pump->onFd (fd); });
}

const clap_plugin_posix_fd_support_t vtable{ onFd };
} // namespace

const clap_plugin_posix_fd_support_t* getPosixFdSupportVtable() noexcept
{
    return &vtable;
}
} // namespace qclap

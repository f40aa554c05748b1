/*
 * Forwards host timer ticks, with their timer id, to the plug-in's message pump, only when
 * enterMainThreadCall allows it and a pump exists.
 */
#include "plugin/clap/TimerSupportExtension.h"

#include "plugin/clap/CallGuard.h"
#include "plugin/clap/ClapPlugin.h"

namespace qclap
{
namespace
{
void CLAP_ABI onTimer (const clap_plugin_t* plugin, clap_id timerId)
{
    auto& instance = ClapPlugin::from (plugin);

    if (instance.enterMainThreadCall())
        if (auto* pump = instance.getMessagePump())
            guarded ([&]
                     { pump->onTimer (timerId); });
}

const clap_plugin_timer_support_t vtable{ onTimer };
} // namespace

const clap_plugin_timer_support_t* getTimerSupportVtable() noexcept
{
    return &vtable;
}
} // namespace qclap

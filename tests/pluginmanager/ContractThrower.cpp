/*
 * Builds and throws contract exceptions inside a separately loaded module, so that a test can
 * catch and cast them from outside.
 */
#include "ContractThrower.h"

#include "pluginmanager/contract/Exception.h"

// C linkage keeps the plain name that dlsym looks up, and default visibility exports it even when
// the build hides symbols.
#define MODULE_ENTRY extern "C" __attribute__((visibility("default")))

MODULE_ENTRY void ThrowContractException(int kind)
{
    // A number outside the enumeration matches no case, and the function returns without throwing.
    switch (static_cast<ThrownKind>(kind)) {
    case ThrownKind::Abort:
        throw PluginManager::AbortException();
    case ThrownKind::IO: {
        PluginManager::IOException error("Not Enough Disk Space");
        error.SetAction(u"Plugin.Action.WriteDatabase");
        throw error;
    }
    case ThrownKind::BrokenConnect:
        throw PluginManager::BrokenConnect();
    case ThrownKind::Plain:
        throw PluginManager::Exception(7, u"Plugin.Error.Test", u"Plugin.Action.Test", u"Plugin.Advice.Test");
    }
}

// The caller owns the returned object and must delete it.
MODULE_ENTRY PluginManager::Exception* CreateIOException()
{
    return new PluginManager::IOException("made in the module");
}

MODULE_ENTRY int IsAbortException(const PluginManager::Exception* exception)
{
    return dynamic_cast<const PluginManager::AbortException*>(exception) != nullptr ? 1 : 0;
}

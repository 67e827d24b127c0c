/*
 * The command is offered to the window first, then, for forwarded ids only, to each owner up the
 * chain and finally to the application, stopping at the first target that handles it.
 */
#include "dialogcore/CommandRouting.h"

bool routeCommand(CommandTarget& window, int id, CommandTarget* application)
{
    if (window.handleOwnCommand(id))
        return true;
    if (!isForwardedCommand(id))
        return false;
    for (CommandTarget* owner = window.commandOwner(); owner; owner = owner->commandOwner())
        if (owner->handleOwnCommand(id))
            return true;
    return application && application->handleOwnCommand(id);
}

/*
 * Keeps the most recently constructed context as the current one. A destructor clears it only
 * while it is still that one, so destroying an older context leaves a newer one in place.
 */
#include "framework/ApplicationContext.h"

namespace {
ApplicationContext* g_current = nullptr;
}

ApplicationContext::ApplicationContext()
{
    g_current = this;
}

ApplicationContext::~ApplicationContext()
{
    if (g_current == this)
        g_current = nullptr;
}

ApplicationContext* ApplicationContext::current()
{
    return g_current;
}

QString applicationName()
{
    return g_current ? g_current->name() : QString();
}

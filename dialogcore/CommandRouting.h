#pragma once

// How a command travels: the window's own message table first; a command it does not
// handle goes on to the owner chain and then the application only when its number lies in
// the range that the framework forwards. Control numbers and system commands never do.

inline constexpr int kFirstForwardedCommand = 0x8000; // 32768
inline constexpr int kLastForwardedCommand = 0xEFFF;  // 61439

inline constexpr bool isForwardedCommand(int id)
{
    return id >= kFirstForwardedCommand && id <= kLastForwardedCommand;
}

// Anything that has a message table: windows and the application.
class CommandTarget
{
public:
    virtual ~CommandTarget() = default;
    // Runs the handler bound to `id` in this target's own table; false when there is none.
    virtual bool handleOwnCommand(int id) = 0;
    // The next target up the owner chain, or nullptr.
    virtual CommandTarget* commandOwner() const = 0;
};

// Delivers `id` arising in `window`; `application` is offered forwarded commands last.
// Returns whether anybody handled it; an unhandled command is dropped silently.
bool routeCommand(CommandTarget& window, int id, CommandTarget* application);

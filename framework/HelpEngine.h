#pragma once

#include <QString>

#include <functional>

// Shows the topic at `context` of a help file. The viewer reports whether it started.
class HelpEngine
{
public:
    using Viewer = std::function<bool(const QString& helpFile, int context)>;

    static bool showTopic(const QString& helpFile, int context);

    // Test seam: replaces the viewer; an empty function restores the real one.
    static void setViewer(Viewer viewer);

private:
    static bool openWithDesktop(const QString& helpFile, int context);
};

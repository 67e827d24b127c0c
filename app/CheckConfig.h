#pragma once

#include "site/SiteReader.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <functional>

// The name of the file, looked for in a checked file's folder and the folders above it, that
// switches rules off for a project and may name its DedeCMS site:
// {"disable": ["unknown-field", ...], "site": "../www"}.
inline constexpr char kCheckConfigFileName[] = ".quarnel-check.json";

// The project configuration of each checked folder. It is trusted only from the user's own
// tree, as git trusts a repository: the look-up stops at a repository root (a `.git`) or a
// DedeCMS site root (include/common.inc.php and data/common.inc.php), and a configuration
// owned by another user, in a folder anyone may write, or that is not a regular file is
// ignored, with a word. Each folder and each configuration is read once.
class CheckConfigs
{
public:
    // `warn` hears of each configuration ignored or unreadable, once, with the configuration's
    // path; `bad` says whether it was a configuration in error (it then switches nothing off).
    using Warn = std::function<void(const QByteArray& config, const QString& reason, bool bad)>;
    explicit CheckConfigs(Warn warn) : m_warn(std::move(warn)) {}

    // The rules switched off for the templates in `folder` (resolved: no link, no `..`).
    QSet<QByteArray> disabledIn(const QByteArray& folder);
    // The site folder the configuration of `folder` names ("site", relative to the
    // configuration's own folder), empty when it names none.
    QByteArray siteNamedIn(const QByteArray& folder);

private:
    struct Found
    {
        bool present = false;
        QSet<QByteArray> disabled;
        QByteArray site;
    };
    const Found& foundIn(const QByteArray& folder);
    Found configIn(const QByteArray& folder);

    Warn m_warn;
    QHash<QByteArray, Found> m_folders; // each folder's nearest configuration
};

// The site the configuration of `folder` (resolved) names, as a SiteLocator asks for it.
SiteLocator::Named siteNamedIn(CheckConfigs& configs, const QString& folder);

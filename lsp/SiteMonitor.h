#pragma once

#include "dedecms/SiteKnowledge.h"
#include "site/SiteReader.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <type_traits>

class QThread;

// How the language server finds the user's site and reads it.
struct SiteReading
{
    using Read = std::function<SiteKnowledge(const QString& root)>;
    using RootOf = std::function<QString(const QString& path)>;

    SiteReading() = default;
    // Not explicit: a reading function alone reads the site found above each path.
    template <typename ReadSite,
              typename = std::enable_if_t<std::is_invocable_r_v<SiteKnowledge, ReadSite, QString>>>
    SiteReading(ReadSite readSite, RootOf rootOfPath = findSiteRoot)
        : read(std::move(readSite)), rootOf(std::move(rootOfPath))
    {
    }

    explicit operator bool() const { return bool(read); }

    // Reads the site whose root it is given; runs on a worker thread.
    Read read;
    // The root of the site a document or a workspace folder belongs to, empty for none; runs
    // on the main thread.
    RootOf rootOf = findSiteRoot;
};

// The user's own site as the language server knows it. Read on a worker thread, so a slow
// database never holds up typing, and read again when a file it was read from changes.
class SiteMonitor : public QObject
{
    Q_OBJECT
public:
    explicit SiteMonitor(SiteReading read, QObject* parent = nullptr);
    // Waits for a reading under way: its thread cannot be left running.
    ~SiteMonitor() override;
    SiteMonitor(const SiteMonitor&) = delete;
    SiteMonitor& operator=(const SiteMonitor&) = delete;

    // Starts reading the site of `path` (a document or a workspace folder), if it has one.
    // One site for the whole run: later calls are ignored once one is found.
    void watch(const QString& path);
    bool watching() const { return !m_root.isEmpty(); }

    // The site as last read; null until the first reading ends.
    std::shared_ptr<const SiteKnowledge> site() const { return m_site; }

signals:
    // A reading ended and site() holds what it found.
    void siteRead();

private:
    void startReading();
    void readingEnded(const std::shared_ptr<const SiteKnowledge>& site);
    void watchFilesOf(const SiteKnowledge& site);

    SiteReading m_read;
    QString m_root;
    std::shared_ptr<const SiteKnowledge> m_site;
    QThread* m_reading = nullptr;
    bool m_readAgain = false;
    QFileSystemWatcher m_watcher;
    // Saving a file is often several writes, and DedeCMS rewrites its caches together.
    QTimer m_settle;
};

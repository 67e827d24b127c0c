/*
 * Keeps a reading of the user's site made in the background and reads it again when its source
 * files change. watch fixes the site root once and starts the first reading. Each reading runs
 * `read` on a QThread; readingEnded then runs on the monitor's thread, stores the result,
 * re-watches the files and folders it came from, and emits siteRead. Watcher events restart a
 * single-shot timer, so a burst of changes gives one reading after the quiet period. A change
 * during a reading starts exactly one more reading when it ends.
 */
#include "lsp/SiteMonitor.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

namespace {

// Quiet time after the last file or folder event before the site is read again.
constexpr int kSettleMilliseconds = 300;

} // namespace

SiteMonitor::SiteMonitor(SiteReading read, QObject* parent)
    : QObject(parent), m_read(std::move(read))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMilliseconds);
    connect(&m_settle, &QTimer::timeout, this, &SiteMonitor::startReading);
    // Each event restarts the timer, pushing the reading back until events stop.
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_settle, qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_settle,
            qOverload<>(&QTimer::start));
}

SiteMonitor::~SiteMonitor()
{
    if (m_reading) {
        m_reading->wait();
        delete m_reading;
    }
}

void SiteMonitor::watch(const QString& path)
{
    // Returns early when a root was already found, the path is empty, or there is no read
    // function. A path outside any site leaves m_root empty, so a later call can still find one.
    if (watching() || path.isEmpty() || !m_read)
        return;
    m_root = m_read.rootOf(path);
    // Checked again because rootOf returns empty for a path that belongs to no site.
    if (watching())
        startReading();
}

void SiteMonitor::startReading()
{
    // Only one reading runs at a time; any number of requests during it collapse into one
    // follow-up through m_readAgain.
    if (m_reading) {
        m_readAgain = true;
        return;
    }
    auto result = std::make_shared<SiteKnowledge>();
    // The worker gets copies of the read function and the root, not the monitor's members.
    // `result` is shared between the worker and the finished handler.
    m_reading =
        QThread::create([read = m_read.read, root = m_root, result] { *result = read(root); });
    // Queued to this object's thread: the result is handed over once the worker is done.
    connect(m_reading, &QThread::finished, this, [this, result] { readingEnded(result); });
    m_reading->start(QThread::LowPriority);
}

void SiteMonitor::readingEnded(const std::shared_ptr<const SiteKnowledge>& site)
{
    // deleteLater, because this runs from the thread's own finished signal.
    m_reading->deleteLater();
    m_reading = nullptr;
    m_site = site;
    watchFilesOf(*site);
    emit siteRead();
    // std::exchange clears the flag while testing it, so changes noted during this reading cause
    // exactly one new reading.
    if (std::exchange(m_readAgain, false))
        startReading();
}

// The files the facts came from, and their folders: an editor or DedeCMS often writes a new
// file and renames it over the old one, which a watch on the file alone stops seeing.
void SiteMonitor::watchFilesOf(const SiteKnowledge& site)
{
    // common.inc.php is watched even when no fact names it; origins that are not files add
    // nothing.
    QSet<QString> paths{QDir::cleanPath(m_root + u"/data/common.inc.php"_s)};
    for (const QList<FactOrigin>* origins :
         {&site.modelsFrom, &site.categoriesFrom, &site.flagsFrom, &site.settingsFrom,
          &site.functionsFrom, &site.tagsFrom})
        for (const FactOrigin& origin : *origins)
            if (origin.kind == FactOrigin::File)
                paths.insert(QDir::cleanPath(m_root + u'/' + origin.name));
    // Iterates a copy because inserting into `paths` during the loop would break it; each file's
    // parent folder is added.
    for (const QString& path : QSet<QString>(paths))
        paths.insert(QFileInfo(path).path());
    // All earlier watches are dropped first, so files no longer among the origins stop being
    // watched.
    if (const QStringList watched = m_watcher.files() + m_watcher.directories(); !watched.isEmpty())
        m_watcher.removePaths(watched);
    QStringList existing;
    // Paths that do not exist are left out, since QFileSystemWatcher cannot watch them.
    for (const QString& path : std::as_const(paths))
        if (QFileInfo::exists(path))
            existing.append(path);
    m_watcher.addPaths(existing);
}

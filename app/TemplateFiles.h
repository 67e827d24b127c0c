#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <sys/stat.h>

// The templates `--check` reads, found and opened as bytes: a name that is not valid in the
// locale is a name like any other, and nothing that cannot be read is passed over silently.

// The largest template read; DedeCMS's own templates are a few KiB, so a bigger file is a
// mistake (or a device behind a link) rather than a template.
inline constexpr qint64 kMaxTemplateBytes = qint64{128} * 1024 * 1024;

// Calls `visitTemplate` with the path of each .htm or .html (any case) below `folder`,
// folders and names in byte order, and `fail` with each folder that cannot be read and each
// path too long to open. Links to folders are not followed.
void walkTemplates(const QByteArray& folder,
                   const std::function<void(const QByteArray& path)>& visitTemplate,
                   const std::function<void(const QByteArray& path, const QString& reason)>& fail);

// A template read for checking, and what rewriting it needs.
class TemplateFile
{
public:
    TemplateFile() = default;
    ~TemplateFile();
    TemplateFile(const TemplateFile&) = delete;
    TemplateFile& operator=(const TemplateFile&) = delete;

    // Reads the regular file at `path`, without blocking, at most kMaxTemplateBytes. A link
    // is followed to the file it names, which is what is opened (never a link). Returns the
    // reason it was not read, empty when it was. With `mayMap` a large file is mapped
    // rather than copied (much faster), for a reader that can bear a change under it: a
    // file about to be rewritten must be copied, so that what is written is what was read.
    QString read(const QByteArray& path, bool mayMap);

    QByteArray bytes;
    QByteArray openedPath; // `path`, or where its link leads
    int descriptor = -1;   // kept open, for the rewrite
    struct stat status = {};

private:
    // Opens the file and checks that it is one to read; the reason it is not, if it is not.
    QString open(const QByteArray& path);
    // Maps the whole file; false if it cannot be mapped.
    bool map();
    // Reads the whole file into `bytes`; the reason it could not, if it could not.
    QString copy();

    static constexpr qint64 kMapFrom = qint64{1024} * 1024;
    void* m_mapped = nullptr;
    size_t m_mappedSize = 0;
};
